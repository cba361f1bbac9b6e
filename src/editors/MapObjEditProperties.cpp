// The property list of the property editor: its rows for a map object and a
// network object, and writing them back.
#include <QStringList>

#include "base/Cp1251.h"
#include "editors/MapObjEdit.h"
#include "editors/ValueListEditor.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObjects.h"
#include "networks/MapComms.h"

namespace kartolo {
namespace {

// Each text is both the visible label and the key by which the commit finds the row again, so
// filling and committing must use the same constant. KeyFill, KeyLineWidth and the caption keys
// serve both kinds of object, which works because the list shows one object at a time.
const char* const KeyColor = "Цвет";
const char* const KeyCaptionColor = "Цвет подписи";
const char* const KeyCaptionAngle = "Ориентация подписи";
const char* const KeyCaptionSize = "Размер подписи";
const char* const KeyConstSize = "Постоянный размер";
const char* const KeyMark = "Значок";
const char* const KeyFill = "Заливка";
const char* const KeyColorA = "Цвет символов";
const char* const KeyLineWidth = "Толщина линии";
const char* const KeyLineColor = "Цвет линии";
const char* const KeyCaptionNode = "Номер узла подписи";
const char* const KeyAlignH = "Выравнивание горизонтальное";
const char* const KeyAlignV = "Выравнивание вертикальное";
const char* const KeyConduction = "Проводимость";

const char* const Yes = "Да";
const char* const No = "Нет";

QString Utf8(const char* text) { return QString::fromUtf8(text); }
QString FromModel(const std::string& text) { return QString::fromStdString(Cp1251::ToUtf8(text)); }

// The cast to unsigned makes negative values print as their bit pattern: 255 gives 0x000000FF and
// -1 gives 0xFFFFFFFF. Only the digits are upper-cased, the prefix keeps its small x.
QString Hex(int32_t value) { return "0x" + QString("%1").arg(uint32_t(value), 8, 16, QChar('0')).toUpper(); }

QStringList Items(std::initializer_list<const char*> texts)
{
    QStringList items;
    for (const char* text : texts) items << Utf8(text);
    return items;
}

// Positions in these three lists are the stored codes: the alignment items match the two-bit
// halves of the caption alignment, and item 1 of the last list means one-sided. Reordering the
// texts would change what is written to the object.
QStringList AlignHItems() { return Items({"По центру", "По левому краю", "По правому краю"}); }
QStringList AlignVItems() { return Items({"По центру", "Вверх", "Вниз"}); }
QStringList ConductionItems() { return Items({"Двусторонняя", "Односторонняя"}); }

// The ObjectName of every object of the symbol library.
QStringList LibraryNames(const TMapObjects* library)
{
    // Unnamed objects still get an entry, so that a position in the list equals the index in the
    // library. A null library gives an empty list.
    QStringList names;
    for (int i = 0; library && i < library->Count(); ++i)
        names << FromModel(library->Item(i)->Params()->GetText(MapObjectParam::Name));
    return names;
}

// The name (parameter 1) of every symbol of the network symbol list.
QStringList SymbolNames(const TMapMarks* marks)
{
    QStringList names;
    for (int i = 0; marks && i < marks->Count(); ++i) names << FromModel(marks->Item(i)->Params()->GetText(1));
    return names;
}

// An index outside the list, such as -1 for no symbol, shows as an empty cell.
QString ItemAt(const QStringList& items, int index)
{
    return index >= 0 && index < items.size() ? items[index] : QString();
}

void AddPick(TValueListEditor& list, const char* key, const QStringList& items, int index, bool fixed)
{
    list.SetPickList(list.AddRow(Utf8(key), ItemAt(items, index)), items, fixed);
}

}  // namespace

// The rows depend on the object's type. CommitMapObject repeats the same type tests, so a row
// added here under a condition needs the same condition there.
void TMapObjEdit::FillMapObjectProperties(const TMapObject& object)
{
    TValueListEditor& list = *m_propertyList;
    const int32_t type = object.Type();
    list.AddRow(Utf8(KeyColor), Hex(object.Color()));
    list.AddRow(Utf8(KeyCaptionColor), Hex(object.CaptionColor()));
    // The angle is stored in tenths of the unit shown: 450 appears as 45, and the commit
    // multiplies by ten again.
    list.AddRow(Utf8(KeyCaptionAngle), QString::number(object.CaptionOrientation() / 10));
    list.AddRow(Utf8(KeyCaptionSize), QString::number(object.CaptionSize()));
    if (type == ObjectSymbolRef || type == ObjectSymbolList)
        AddPick(list, KeyConstSize, Items({No, Yes}), object.ConstSize() ? 1 : 0, false);
    const QStringList library = LibraryNames(object.Library());
    if (type == ObjectSymbolRef) AddPick(list, KeyMark, library, object.MarkIndex(), false);
    if (type == ObjectPolyline) {
        AddPick(list, KeyFill, library, object.MarkIndex(), false);
        list.AddRow(Utf8(KeyColorA), Hex(object.ColorA()));
        list.AddRow(Utf8(KeyLineWidth), QString::number(object.LineWidth()));
    }
}

void TMapObjEdit::FillCommProperties(const TMapComm& comm)
{
    TValueListEditor& list = *m_propertyList;
    list.AddRow(Utf8(KeyLineColor), Hex(comm.Color()));
    list.AddRow(Utf8(KeyLineWidth), QString::number(comm.Width()));
    list.AddRow(Utf8(KeyCaptionColor), Hex(comm.CaptionColor()));
    list.AddRow(Utf8(KeyCaptionSize), QString::number(comm.CaptionSize()));
    list.AddRow(Utf8(KeyCaptionNode), QString::number(comm.CaptionNode()));
    // The last argument is true for the alignment and conduction rows, whose items are fixed
    // texts, and false for the symbol row below, whose items come from the data.
    AddPick(list, KeyAlignH, AlignHItems(), CommCaptionAlign::Horizontal(comm.CaptionAlign()), true);
    AddPick(list, KeyAlignV, AlignVItems(), CommCaptionAlign::Vertical(comm.CaptionAlign()), true);
    AddPick(list, KeyConduction, ConductionItems(), comm.OneSided() ? 1 : 0, true);
    AddPick(list, KeyFill, SymbolNames(comm.Marks()), comm.FillMarkIndex(), false);
}

// Every number is converted where it is stored, so a cell that does not
// convert leaves the cells before it written and the ones after it not.
bool TMapObjEdit::CommitMapObject(TMapObject& object)
{
    const int32_t type = object.Type();
    // The colour's top byte carries the picture index, so only the low 24 bits of the typed number
    // are used. Typing 0x00123456 for an object with picture index 2 stores 0x02123456.
    const auto withPicture = [&](int32_t v) {
        return int32_t((uint32_t(v) & 0xFFFFFFu) | uint32_t(object.PictIndex()) << 24);
    };
    // The && chain stops at the first cell that does not convert, so the user sees one error
    // message and not one for each bad cell.
    const bool written =
        StoreInt(KeyColor, [&](int32_t v) { object.SetColor(withPicture(v)); }) &&
        StoreInt(KeyCaptionColor, [&](int32_t v) { object.SetCaptionColor(v); }) &&
        StoreInt(KeyCaptionAngle, [&](int32_t v) { object.SetCaptionOrientation(int32_t(int64_t(v) * 10)); }) &&
        StoreInt(KeyCaptionSize, [&](int32_t v) { object.SetCaptionSize(v & 0xFFFF); });
    if (!written) return false;
    if (type == ObjectSymbolRef || type == ObjectSymbolList)
        object.SetConstSize(m_propertyList->ValueOf(Utf8(KeyConstSize)) == Utf8(Yes));
    // A position of -1 is passed on as it is and means no symbol; the same holds for the fill
    // below.
    if (type == ObjectSymbolRef) object.SetMarkIndex(PickPosition(KeyMark));
    if (type != ObjectPolyline) return true;
    object.SetMarkIndex(PickPosition(KeyFill));
    // The width keeps only its low byte, so 300 is stored as 44.
    return StoreInt(KeyColorA, [&](int32_t v) { object.SetColorA(v); }) &&
           StoreInt(KeyLineWidth, [&](int32_t v) { object.SetLineWidth(uint8_t(v & 0xFF)); });
}

bool TMapObjEdit::CommitComm(TMapComm& comm)
{
    const bool written = StoreInt(KeyLineColor, [&](int32_t v) { comm.SetColor(v); }) &&
                         StoreInt(KeyLineWidth, [&](int32_t v) { comm.SetWidth(v); }) &&
                         StoreInt(KeyCaptionColor, [&](int32_t v) { comm.SetCaptionColor(v); }) &&
                         StoreInt(KeyCaptionSize, [&](int32_t v) { comm.SetCaptionSize(uint8_t(v & 0xFF)); });
    // An earlier failure and a node cell that does not convert both end up as an empty value, so
    // one test covers them. The first case skips PropertyInt and so shows no second message.
    auto node = written ? PropertyInt(KeyCaptionNode) : std::nullopt;
    if (!node) return false;
    // The caption sits on a segment, so its node is at most the last but one.
    if (*node > comm.NodesCount() - 2) {
        node = comm.NodesCount() - 2;
        m_propertyList->SetValue(m_propertyList->FindRow(Utf8(KeyCaptionNode)), QString::number(*node));
    }
    comm.SetCaptionNode(uint16_t(*node & 0xFFFF));
    // A cell that names no item (an alignment of 3 read from a file) keeps its half.
    const int alignH = PickPosition(KeyAlignH);
    const int alignV = PickPosition(KeyAlignV);
    uint8_t align = comm.CaptionAlign();
    // Bits 0-1 hold the horizontal code and bits 2-3 the vertical one; the other bits are kept.
    // Horizontal 2 with vertical 1 gives 2 | 1 << 2 = 6.
    if (alignH >= 0) align = uint8_t((align & ~0x03) | alignH);
    if (alignV >= 0) align = uint8_t((align & ~0x0C) | alignV << 2);
    comm.SetCaptionAlign(align);
    const int conduction = PickPosition(KeyConduction);
    // Text that matches no item leaves the direction as it was, unlike the fill below, where no
    // match is stored as -1.
    if (conduction >= 0) comm.SetOneSided(conduction == 1);
    comm.SetFillMarkIndex(PickPosition(KeyFill));
    return true;
}

// The result tells only whether the cell converted. It drives the && chains of both commit
// methods, and `store` is not called on failure.
bool TMapObjEdit::StoreInt(const char* keyUtf8, const std::function<void(int32_t)>& store)
{
    const auto value = PropertyInt(keyUtf8);
    if (value) store(*value);
    return value.has_value();
}

}  // namespace kartolo
