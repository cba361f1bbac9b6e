#pragma once
// The thirteen control classes of the form description language, their
// keywords and the script-visible properties of each, in the order the
// property store lists them: the eight common ones, the class's own, then
// onClick.  Nothing here knows a widget.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kartolo {

enum class TZDClass : uint8_t {
    Label, Button, ComboBox, GroupBox, CheckBox, RadioButton, Edit, Memo, ListBox, ActiveX, SpeedButton, Grid,
    Image,
};
inline constexpr int ZDClassCount = 13;

enum class TDesignProperty : uint8_t {
    // The common ones, in store order.
    Align, Enabled, Height, Left, Name, Top, Visible, Width,
    // The classes' own.
    Caption, Font, WordWrap, Items, ItemIndex, Checked, Text, PasswordChar, GUID, Interface, AllowAllUp, Flat,
    GroupIndex, Glyph, Down, Hint, ColCount, RowCount, FixedCols, FixedRows, Cells, Col, Row, AutoSize, Center,
    Bitmap, Proportional, Stretch, Transparent,
    onClick,
};

// Alignments in the order of their names and numbers 0 to 6.
enum class TDesignAlign : int32_t { None, Top, Bottom, Left, Right, Client, Custom };

// The class a keyword names; letter case is significant ("TZDLABEL" only).
std::optional<TZDClass> ClassOfKeyword(std::string_view keyword);
std::string_view KeywordOf(TZDClass cls);
// The class name as the class library knows it ("TZDLabel").
std::string_view ClassNameOf(TZDClass cls);

std::string_view PropertyName(TDesignProperty property);

// How a property's value is written as text and as a script value.
enum class TPropertyKind : uint8_t {
    Alignment,     // a name of the list; a number
    Flag,          // "false" or not; a number's low 16 bits
    Integer,       // a decimal prefix; a number
    Text,          // the text as it stands; nothing else
    PasswordChar,  // empty, or the first character; nothing else
    ClassId,       // a class id in registry form; nothing else
    Object,        // only the parser's encoded form fills it
    Ignored,       // accepted and ignored either way
    OnClick,       // the text handed to the click handler
};
TPropertyKind PropertyKind(TDesignProperty property);

// The property list of a store: index, name and count, names compared
// without regard to letter case.  A store of no known class has the common
// properties and onClick.
class TDesignPropertyList {
public:
    static constexpr int CommonCount = 8;

    explicit TDesignPropertyList(std::optional<TZDClass> cls);

    int Count() const { return int(m_properties.size()); }
    // The count before onClick.
    int ClassCount() const { return Count() - 1; }
    int IndexOf(std::string_view name) const;
    // Empty outside the list.
    std::string_view NameAt(int index) const;
    std::optional<TDesignProperty> At(int index) const;
    std::optional<TDesignProperty> Find(std::string_view name) const;

private:
    std::span<const TDesignProperty> m_properties;
};

}  // namespace kartolo
