/*
 * Runs the editors' small dialogs by pairing a text description with a byte block of fixed layout.
 * Texts are copied into the block, the library shows the dialog over it, and the fields are then
 * read back from the same offsets. The offsets in a description must therefore agree with those in
 * the function that uses it. Literals pass through Ansi first, while std::string arguments go in
 * unchanged.
 */
#include "editors/EditorDialogs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "base/Cp1251.h"
#include "dialogs/ZelDialogsApi.h"

namespace kartolo {
namespace {

const char* const KeyAndNameDescription =
    "{OKBUTTON(1,115,60,70,20,0,Ok) LABEL(10,10,0,0,0,Идентификатор: ) EDIT(0,100,10,170,0,0,0)"
    "LABEL(10,30,0,0,0,Имя: ) EDIT(256,100,30,170,0,0,0) }";

// COMBOBOX and EDIT start with their block offset: 0 for the item index, 4 for the name. The items
// must keep the order of ParamTypeName, because the type code is derived from the position.
const char* const NewParamDescription =
    "{OKBUTTON(1,115,60,70,20,0,Ok) LABEL(10,10,0,0,0,Тип параметра: ) "
    "COMBOBOX(0,100,10,170,0,0,0,Целое число,Десятичное число,Строка,Цвет,Картинка)"
    "LABEL(10,30,0,0,0,Имя параметра: ) EDIT(4,100,30,170,0,0,0) }";

constexpr int DialogWidth = 300;
constexpr int DialogHeight = 120;

// A text field of a data block: at most ZelDialogsTextSize - 1 bytes and
// its terminator, never past the block.
void PutText(std::span<uint8_t> block, size_t offset, const std::string& text)
{
    // The offset must lie inside the block, since a room of 0 would wrap in room - 1. A 300-byte
    // key at 0 is cut to 255 bytes with its terminator at 255, just before the name at 256.
    const size_t room = std::min(ZelDialogsTextSize, block.size() - offset);
    const size_t length = std::min(text.size(), room - 1);
    std::memcpy(block.data() + offset, text.data(), length);
    block[offset + length] = 0;
}

std::string TakeText(std::span<const uint8_t> block, size_t offset)
{
    // Bounding the scan by the field keeps a text without a terminator from running into the next
    // field.
    const size_t room = std::min(ZelDialogsTextSize, block.size() - offset);
    const auto* begin = reinterpret_cast<const char*>(block.data() + offset);
    return std::string(begin, strnlen(begin, room));
}

}  // namespace

std::string Ansi(const char* utf8) { return Cp1251::FromUtf8(utf8); }

int EditorMsgBox(const TZelDialogs& dialogs, const char* captionUtf8, const char* textUtf8,
                 const char* button1Utf8, const char* button2Utf8, const char* icon)
{
    return dialogs.MsgBox(Ansi(captionUtf8), Ansi(textUtf8), Ansi(button1Utf8), Ansi(button2Utf8), EditorTextColor,
                          EditorBackColor, icon);
}

int KeyAndNameDialog(const TZelDialogs& dialogs, const char* captionUtf8, TKeyAndName& texts)
{
    std::array<uint8_t, 2 * ZelDialogsTextSize> block{};
    PutText(block, 0, texts.Key);
    PutText(block, ZelDialogsTextSize, texts.Name);
    const int answer =
        dialogs.FreeDialog(Ansi(captionUtf8), Ansi(KeyAndNameDescription), block, DialogWidth, DialogHeight);
    texts.Key = TakeText(block, 0);
    texts.Name = TakeText(block, ZelDialogsTextSize);
    return answer;
}

bool NewParamDialog(const TZelDialogs& dialogs, int32_t& typeCode, std::string& name)
{
    std::array<uint8_t, 4 + ZelDialogsTextSize> block{};
    // 1 is the id of the OKBUTTON in the description; on any other answer typeCode and name keep
    // their values.
    if (dialogs.FreeDialog(Ansi("Добавление нового параметра"), Ansi(NewParamDescription), block, DialogWidth,
                           DialogHeight) != 1)
        return false;
    int32_t item = 0;
    std::memcpy(&item, block.data(), sizeof item);
    // Item 2, "Строка", becomes type code 3.
    typeCode = item + 1;
    name = TakeText(block, 4);
    return true;
}

const char* ParamTypeName(int32_t type)
{
    static const char* const names[] = {"Целое число", "Десятичное число", "Строка", "Цвет", "Картинка"};
    return type >= 1 && type <= 5 ? names[type - 1] : "";
}

void ParamPropertiesDialog(const TZelDialogs& dialogs, const std::string& name, int32_t id, int32_t type)
{
    // The name must already be Windows-1251, as it is joined unconverted between the converted
    // pieces. With no input fields in the description, an empty block is enough.
    const std::string description =
        Ansi("{OKBUTTON(1,115,80,70,20,0,Ok) LABELEX(10,10,0,0,Arial Black,0,8,,Имя параметра: ) "
             "LABEL(110,10,170,0,0,") +
        name + Ansi(")LABELEX(10,30,0,0,Arial Black,0,8,,ID параметра: ) LABEL(110,30,170,0,0,") +
        std::to_string(id) + Ansi(")LABELEX(10,50,0,0,Arial Black,0,8,,Тип параметра: ) LABEL(110,50,170,0,0,") +
        Ansi(ParamTypeName(type)) + ")}";
    dialogs.FreeDialog(Ansi("Свойства параметра"), description, std::span<uint8_t>(), DialogWidth, DialogHeight);
}

}  // namespace kartolo
