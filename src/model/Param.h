#pragma once
// One parameter descriptor: id, name and type, shared by all elements of one
// container (all objects of a layer, all symbols of a table).

#include <cstdint>
#include <string>
#include <string_view>

#include "base/RefCounted.h"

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

class TParam : public TRefCounted {
public:
    TParam(int32_t id, int32_t type, std::string name, std::string auxText = {}, uint8_t flag = 0)
        : m_id(id), m_type(type), m_name(std::move(name)), m_flag(flag), m_auxText(std::move(auxText))
    {
    }

    int32_t Id() const { return m_id; }
    int32_t Type() const { return m_type; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Kept and written back unchanged; the system never interprets them.
    uint8_t Flag() const { return m_flag; }
    const std::string& AuxText() const { return m_auxText; }

private:
    int32_t m_id;
    int32_t m_type;
    std::string m_name;
    uint8_t m_flag;
    std::string m_auxText;
};

}  // namespace kartolo
