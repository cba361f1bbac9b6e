#pragma once
// A named map menu (chunk 0x80040001): an ordered tree of items.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "script/MapMenuItem.h"

namespace kartolo {

inline constexpr std::string_view NewMenuName = "New menu";

class TMapMenu : public TMapMenuItemOwner {
public:
    TMapMenu() = default;
    explicit TMapMenu(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // A chunk of another tag is stepped over and leaves the menu as it is.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    std::string m_name{NewMenuName};
};

}  // namespace kartolo
