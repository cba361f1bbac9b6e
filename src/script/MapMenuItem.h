#pragma once
// A map menu item (chunk 0x80030001) and the ordered item list that menus
// and items share.  An item carries text only: its `Function` says what a
// click should do, and the host decides what that means.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "script/ScriptChunks.h"

namespace kartolo {

// A 16 x 16 glyph of colours 0x00BBGGRR in file order: column by column,
// so the pixel (x, y) is at x * 16 + y.
using TMapGlyph = std::array<uint32_t, 256>;
inline constexpr int MapGlyphSide = 16;

// Items nest only this deep.  The bytes alone would allow a nesting of
// millions (an item needs 33 bytes), which no stack survives; children of an
// item at the last level are stepped over.
inline constexpr int MaxMenuDepth = 64;

class TMapMenuItem;

class TMapMenuItemList : public TRefList<TMapMenuItem> {
public:
    using TRefList::Insert;
    // A new item with these texts at `index` (0 .. Count()); none elsewhere.
    TMapMenuItem* Insert(int index, std::string name, std::string caption, std::string shortCut,
                         std::string function);

    // Empties the list, then reads a count and the item chunks from `in`'s
    // position; `depth` is the level of the items read.  False on an error.
    bool Read(ByteReader& in, int depth);
    void Write(ByteWriter& out) const { WriteCountedElements(out, *this); }
};

// A menu and an item hold their items the same way.
class TMapMenuItemOwner : public TRefCounted {
public:
    int Count() const { return m_items.Count(); }
    TMapMenuItem* Item(int index) const { return m_items.Item(index); }
    // By `Name`: exact comparison, first match.
    int IndexOf(std::string_view name) const { return m_items.IndexOf(name); }
    TMapMenuItem* Find(std::string_view name) const { return m_items.Find(name); }
    TMapMenuItem* Insert(int index, std::string name, std::string caption, std::string shortCut,
                         std::string function)
    {
        return m_items.Insert(index, std::move(name), std::move(caption), std::move(shortCut), std::move(function));
    }
    // Releases the list's reference; ignored outside the range.
    void Delete(int index) { m_items.Delete(index); }
    const TMapMenuItemList& Items() const { return m_items; }

protected:
    TMapMenuItemList m_items;
};

class TMapMenuItem : public TMapMenuItemOwner {
public:
    const std::string& Function() const { return m_function; }
    void SetFunction(std::string function) { m_function = std::move(function); }
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption) { m_caption = std::move(caption); }
    // Kept, but not applied to built entries.
    const std::string& ShortCut() const { return m_shortCut; }
    void SetShortCut(std::string shortCut) { m_shortCut = std::move(shortCut); }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Read from the file and written back; nothing uses it.
    int32_t Word() const { return m_word; }
    void SetWord(int32_t word) { m_word = word; }

    const std::optional<TMapGlyph>& Glyph() const { return m_glyph; }
    void SetGlyph(std::optional<TMapGlyph> glyph) { m_glyph = glyph; }

    // `depth` is this item's level, 1 for an item directly in a menu.  A
    // chunk of another tag is stepped over and leaves the item as it is.
    size_t Read(const ByteReader& in, size_t offset, int depth = 1);
    void Write(ByteWriter& out) const;

private:
    std::string m_function;
    std::string m_caption;
    std::string m_shortCut;
    std::string m_name;
    int32_t m_word = 0;
    std::optional<TMapGlyph> m_glyph;
};

}  // namespace kartolo
