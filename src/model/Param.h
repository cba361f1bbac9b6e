#pragma once
// One parameter descriptor: id, name and type, shared by all elements of one
// container (all objects of a layer, all symbols of a table).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/RefCounted.h"
#include "model/ValueBytes.h"

namespace kartolo {

enum ParamType : int32_t {
    ParamInteger = 1,
    ParamDecimal = 2,
    ParamString = 3,
    ParamColor = 4,
    ParamPicture = 5,
};

inline bool IsValidParamType(int32_t type) { return type >= ParamInteger && type <= ParamPicture; }

namespace ParamTag {
inline constexpr uint32_t Descriptor = 0x00010001;
inline constexpr uint32_t DescriptorList = 0x00020001;
inline constexpr uint32_t ValueList = 0x00030001;
}  // namespace ParamTag

// One value of an element: its descriptor's id and type, and the value
// bytes, whose count is the record's size: 4 for numbers and colours, text
// length + 1 (with the NUL) for texts, the BMP image or nothing for pictures.
struct TParamValue {
    int32_t id = 0;
    int32_t type = 0;
    TValueBytes bytes;
};

// The bytes of a value made from empty text: numbers 0, an empty text (its
// NUL), no picture.
inline std::string EmptyValueBytes(int32_t type)
{
    switch (type) {
    case ParamInteger: case ParamDecimal: case ParamColor: return std::string(4, '\0');
    case ParamString: return std::string(1, '\0');
    default: return {};
    }
}

class TParam : public TRefCounted {
public:
    TParam(int32_t id, int32_t type, std::string name, std::string auxText = {}, uint8_t flag = 0)
        : m_id(id), m_type(type), m_flag(flag), m_name(std::move(name))
    {
        if (!auxText.empty()) m_auxText = std::make_unique<std::string>(std::move(auxText));
    }

    int32_t Id() const { return m_id; }
    int32_t Type() const { return m_type; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Kept and written back unchanged; the system never interprets them.
    uint8_t Flag() const { return m_flag; }
    const std::string& AuxText() const { return m_auxText ? *m_auxText : NoText(); }
    // Order of creation within its list (from 1); value lists that leave
    // their empty values unstored tell by it which descriptors they lined
    // up with.
    uint32_t Serial() const { return m_serial; }

private:
    friend class TParams;
    static const std::string& NoText()
    {
        static const std::string none;
        return none;
    }

    int32_t m_id;
    int32_t m_type;
    uint32_t m_serial = 0;
    // Position among its list's implicit values, for the first descriptor
    // of an id; -1 for any other.
    int32_t m_implicit = -1;
    uint8_t m_flag;
    std::string m_name;
    // Nearly always empty: held apart so that a wide list pays for it only
    // where it is there.
    std::unique_ptr<std::string> m_auxText;
};

}  // namespace kartolo
