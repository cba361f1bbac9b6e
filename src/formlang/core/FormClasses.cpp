/*
 * Fixed tables tie each control class to its keyword, its class name and its ordered property
 * list, and each property to its name and value kind. Enumerator values serve as array indexes, so
 * the enums in the header and the tables here must change together. TDesignPropertyList is a view
 * over one of the lists: a name is searched to a position, and a position leads back to a property
 * and its name. Those positions are also the ids that scripts use, so reordering a list renumbers
 * its members.
 */
#include "formlang/core/FormClasses.h"

#include <array>

#include "base/Cp1251.h"

namespace kartolo {
namespace {

using P = TDesignProperty;

// Eight entries, matching CommonCount, stand first in every list, so a common property has the
// same position in all classes: Name is 4 everywhere. onClick must stay last in each list, since
// ClassCount() leaves it out by subtracting one.
#define ZD_COMMON P::Align, P::Enabled, P::Height, P::Left, P::Name, P::Top, P::Visible, P::Width

constexpr P LabelProps[] = {ZD_COMMON, P::Caption, P::Font, P::WordWrap, P::onClick};
constexpr P ButtonProps[] = {ZD_COMMON, P::Caption, P::Font, P::onClick};
constexpr P ComboBoxProps[] = {ZD_COMMON, P::Font, P::Items, P::ItemIndex, P::onClick};
constexpr P GroupBoxProps[] = {ZD_COMMON, P::Caption, P::onClick};
constexpr P CheckBoxProps[] = {ZD_COMMON, P::Caption, P::Checked, P::Font, P::onClick};
constexpr P EditProps[] = {ZD_COMMON, P::Font, P::Text, P::PasswordChar, P::onClick};
constexpr P MemoProps[] = {ZD_COMMON, P::Font, P::Items, P::onClick};
constexpr P ActiveXProps[] = {ZD_COMMON, P::GUID, P::Interface, P::onClick};
constexpr P SpeedButtonProps[] = {ZD_COMMON, P::AllowAllUp, P::Flat, P::GroupIndex, P::Glyph, P::Down, P::Hint,
                                  P::onClick};
constexpr P GridProps[] = {ZD_COMMON, P::ColCount, P::RowCount, P::FixedCols, P::FixedRows, P::Cells, P::Col,
                           P::Row, P::onClick};
constexpr P ImageProps[] = {ZD_COMMON, P::AutoSize, P::Center, P::Hint, P::Bitmap, P::Proportional, P::Stretch,
                            P::Transparent, P::onClick};
constexpr P NoClassProps[] = {ZD_COMMON, P::onClick};

#undef ZD_COMMON

struct TClassInfo {
    std::string_view Keyword;
    std::string_view Name;
    std::span<const P> Properties;
};

// In TZDClass order; the combo box and the list box share their list, as
// do the check box and the radio button.
const std::array<TClassInfo, ZDClassCount> Classes = {{
    {"TZDLABEL", "TZDLabel", LabelProps},
    {"TZDBUTTON", "TZDButton", ButtonProps},
    {"TZDCOMBOBOX", "TZDComboBox", ComboBoxProps},
    {"TZDGROUPBOX", "TZDGroupBox", GroupBoxProps},
    {"TZDCHECKBOX", "TZDCheckBox", CheckBoxProps},
    {"TZDRADIOBUTTON", "TZDRadioButton", CheckBoxProps},
    {"TZDEDIT", "TZDEdit", EditProps},
    {"TZDMEMO", "TZDMemo", MemoProps},
    {"TZDLISTBOX", "TZDListBox", ComboBoxProps},
    {"TZDACTIVEX", "TZDActiveX", ActiveXProps},
    {"TZDSPEEDBUTTON", "TZDSpeedButton", SpeedButtonProps},
    {"TZDGRID", "TZDGrid", GridProps},
    {"TZDIMAGE", "TZDImage", ImageProps},
}};

// Indexed by the enumerator's value. The size follows from onClick being the last enumerator; a
// surplus name does not compile, but a missing or swapped one does and gives properties a wrong or
// empty name.
constexpr std::array<std::string_view, size_t(P::onClick) + 1> PropertyNames = {
    "Align", "Enabled", "Height", "Left", "Name", "Top", "Visible", "Width",
    "Caption", "Font", "WordWrap", "Items", "ItemIndex", "Checked", "Text", "PasswordChar", "GUID", "Interface",
    "AllowAllUp", "Flat", "GroupIndex", "Glyph", "Down", "Hint", "ColCount", "RowCount", "FixedCols", "FixedRows",
    "Cells", "Col", "Row", "AutoSize", "Center", "Bitmap", "Proportional", "Stretch", "Transparent",
    "onClick",
};

}  // namespace

std::optional<TZDClass> ClassOfKeyword(std::string_view keyword)
{
    // The position in the table becomes the enum value, so "TZDIMAGE", the last entry, gives 12.
    // The comparison is exact, and blanks around the keyword must be removed beforehand.
    for (size_t i = 0; i < Classes.size(); ++i)
        if (Classes[i].Keyword == keyword) return TZDClass(i);
    return std::nullopt;
}

// This lookup and the two below index without a range check; the argument must be a declared
// enumerator.
std::string_view KeywordOf(TZDClass cls) { return Classes[size_t(cls)].Keyword; }
std::string_view ClassNameOf(TZDClass cls) { return Classes[size_t(cls)].Name; }
std::string_view PropertyName(TDesignProperty property) { return PropertyNames[size_t(property)]; }

TPropertyKind PropertyKind(TDesignProperty property)
{
    using K = TPropertyKind;
    switch (property) {
    case P::Align: return K::Alignment;
    case P::Enabled: case P::Visible: case P::WordWrap: case P::Checked: case P::AllowAllUp: case P::Flat:
    case P::Down: case P::AutoSize: case P::Center: case P::Proportional: case P::Stretch: case P::Transparent:
        return K::Flag;
    case P::Height: case P::Left: case P::Top: case P::Width: case P::ItemIndex: case P::GroupIndex:
    case P::ColCount: case P::RowCount: case P::FixedCols: case P::FixedRows: case P::Col: case P::Row:
        return K::Integer;
    case P::Name: case P::Caption: case P::Text: case P::Hint: return K::Text;
    case P::PasswordChar: return K::PasswordChar;
    case P::GUID: return K::ClassId;
    case P::Font: case P::Items: case P::Glyph: case P::Bitmap: return K::Object;
    case P::Cells: case P::Interface: return K::Ignored;
    case P::onClick: return K::OnClick;
    }
    // Reached only by a value outside the enum, since every enumerator has a case above. A new
    // property needs its own case, or it ends up here and counts as ignored.
    return K::Ignored;
}

// The span points into a constant table of static lifetime, so copies of the list stay valid and
// cost little. A label has 8 + 4 entries: Count() is 12 and ClassCount() 11.
TDesignPropertyList::TDesignPropertyList(std::optional<TZDClass> cls)
    : m_properties(cls ? Classes[size_t(*cls)].Properties : std::span<const P>(NoClassProps))
{
}

int TDesignPropertyList::IndexOf(std::string_view name) const
{
    // Both sides are lowered, so "CAPTION" on a label finds position 8, right after the common
    // ones. A miss gives -1, which At() turns into an empty result.
    const std::string wanted = Cp1251::ToLower(name);
    for (size_t i = 0; i < m_properties.size(); ++i)
        if (Cp1251::ToLower(PropertyName(m_properties[i])) == wanted) return int(i);
    return -1;
}

std::string_view TDesignPropertyList::NameAt(int index) const
{
    auto property = At(index);
    return property ? PropertyName(*property) : std::string_view();
}

std::optional<TDesignProperty> TDesignPropertyList::At(int index) const
{
    // The span's own indexing checks nothing, so this test is what keeps ids from scripts and the
    // -1 of a failed search out of the table.
    if (index < 0 || index >= Count()) return std::nullopt;
    return m_properties[size_t(index)];
}

std::optional<TDesignProperty> TDesignPropertyList::Find(std::string_view name) const
{
    return At(IndexOf(name));
}

}  // namespace kartolo
