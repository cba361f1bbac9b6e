// The property editor driven through its lists: the rows it shows, what
// Enter writes back, the ellipsis buttons and the parameter menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "EditorTestKit.h"
#include "base/Cp1251.h"
#include "editors/MapPictureDialog.h"
#include "editors/Mapobjectedit.h"
#include "editors/ValueListEditor.h"
#include "model/MapObjects.h"
#include "networks/CommFixture.h"
#include "script/ParamValues.h"
#include "script/ZCMABitmap.h"
#include "support/CapturedMessages.h"

namespace kartolo {
namespace {

using test::PressButton;
using test::TDialogAnswers;

// Works the property editor as a user does: a test hands it a network or map object, types or
// picks in a cell of one of its two lists, presses Enter, and checks the object. Enter writes the
// property rows back in order and then raises OnPropertyChange once. Modal dialogs block the call
// that opens them, so their answers are registered before the click or menu choice. Texts are
// UTF-8 in the tests and Cp1251 in the model; this helper turns the literals into Qt strings.
QString U(const char* text) { return QString::fromUtf8(text); }

// CommFixture supplies the document, its page and Line, which builds a network object on a given
// level. The editor is a member, so every test starts with a fresh one.
class MapObjEditTest : public ::testing::Test, public test::CommFixture {
protected:
    void SetUp() override
    {
        test::UseBuiltLibrary(edit.Dialogs());
        edit.OnPropertyChange = [this](TMapObjEdit*) { ++propertyChanges; };
        // Needed by OpenEditor, which recognises a cell editor by its visibility; children of a
        // hidden window are not visible.
        edit.show();
        // Order matters: objects refer to fill symbols by position, 0 for the first name and 1 for
        // the second.
        for (const char* name : {"Люк", "Колодец"}) {
            TMapMarks* marks = doc->CommMarks();
            marks->Item(marks->Add())->Params()->SetText(1, Cp1251::FromUtf8(name));
        }
        // Map objects pick from this separate collection, again by position: Lib1 is 0 and Lib2 is
        // 1.
        for (const char* name : {"Lib1", "Lib2"}) {
            TMapObjects* library = doc->MapMarks();
            library->Item(library->Add(ObjectSymbolList))->Params()->SetText(MapObjectParam::Name, name);
        }
        layer = page->Layer(page->AddLayer());
        page->SetCurrentLayer(0);
    }

    // Opens the cell's editor, on the list's tab: the editor widget itself.
    QWidget* OpenEditor(TValueListEditor* list, const char* key)
    {
        edit.Tabs()->setCurrentIndex(list == edit.PropertyList() ? TMapObjEdit::PropertiesTab : TMapObjEdit::ParamsTab);
        const int row = list->FindRow(U(key));
        // ASSERT cannot be used in a function that returns a value, so a missing key is only
        // recorded here and callers check the returned pointer.
        EXPECT_GE(row, 0) << key;
        list->setCurrentCell(row, 1);
        list->editItem(list->item(row, 1));
        const auto editors = list->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Qt hides a closed cell editor and deletes it later, so an earlier one may still be a
        // child of the viewport. Only the visible one is current.
        for (QWidget* editor : editors)
            if (editor->isVisible()) return editor;
        return nullptr;
    }
    // Types the text into the cell and presses Enter in it.
    void TypeAndEnter(TValueListEditor* list, const char* key, const QString& text)
    {
        QWidget* editor = OpenEditor(list, key);
        ASSERT_TRUE(editor);
        QLineEdit* line = qobject_cast<QLineEdit*>(editor);
        // A pick list that cannot be typed into has no line edit, so line becomes null and the
        // assertion below names the key.
        if (auto* box = qobject_cast<QComboBox*>(editor)) line = box->lineEdit();
        ASSERT_TRUE(line) << key << " cannot be typed into";
        // insert replaces the selection, so an empty text clears the cell.
        line->selectAll();
        line->insert(text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    // For pick lists, including those that refuse typing. The item has to match an entry's text,
    // since findText gives -1 otherwise and the box would be left without a choice.
    void PickAndEnter(TValueListEditor* list, const char* key, const char* item)
    {
        auto* box = qobject_cast<QComboBox*>(OpenEditor(list, key));
        ASSERT_TRUE(box) << key << " has no pick list";
        box->setCurrentIndex(box->findText(U(item)));
        // An editable box takes its keys in the inner line edit, a fixed one in the box itself.
        QTest::keyClick(box->isEditable() ? static_cast<QWidget*>(box->lineEdit()) : box, Qt::Key_Return);
    }
    QString Property(const char* key) const { return edit.PropertyList()->ValueOf(U(key)); }
    // Keys come in row order, so comparing the list checks the order of the rows as well as their
    // presence.
    QStringList Keys(const TValueListEditor* list) const
    {
        QStringList keys;
        for (int row = 0; row < list->rowCount(); ++row) keys << list->Key(row);
        return keys;
    }
    // Expects the name in the model's encoding. Ids are given out when a parameter is added, so
    // tests look them up by name; -1 means the object's descriptors lack it.
    static int32_t IdOf(const TMapComm& comm, const std::string& name)
    {
        const TParams& descriptors = *comm.Params()->Descriptors();
        const int index = descriptors.IndexOfName(name);
        return index < 0 ? -1 : descriptors.Item(index)->Id();
    }
    // Delete and properties act on the current row, so tests set the current cell before choosing
    // them.
    bool ChooseFromMenu(const char* item)
    {
        return test::ChooseFromPopup(edit.ParamList()->viewport(), QPoint(5, 30), item);
    }

    TMapObjEdit edit;
    TMapObjects* layer = nullptr;
    int propertyChanges = 0;
};

TEST_F(MapObjEditTest, ALineColourTypedInHexOrDecimalIsCommittedOnEnter)
{
    TMapComm* pipe = Line(0, {{0, 0}, {10, 0}});
    edit.set_MapComm(pipe);
    int commits = 0;
    for (const char* typed : {"0x00FF00", "65280", "$FF00"}) {
        // Reset each time so that every spelling has to write the value itself: hexadecimal
        // 00FF00, decimal 65280 and $FF00 are the same number.
        pipe->SetColor(0);
        TypeAndEnter(edit.PropertyList(), "Цвет линии", U(typed));
        EXPECT_EQ(pipe->Color(), 0x00FF00) << typed;
        EXPECT_EQ(propertyChanges, ++commits) << typed;
    }
}

TEST_F(MapObjEditTest, ACaptionNodePastTheLastSegmentIsCutDown)
{
    // Four points make three segments, numbered 0 to 2, so a typed 10 becomes 2 in both the cell
    // and the object.
    TMapComm* pipe = Line(0, {{0, 0}, {10, 0}, {20, 5}, {30, 0}});
    edit.set_MapComm(pipe);
    TypeAndEnter(edit.PropertyList(), "Номер узла подписи", "10");
    EXPECT_EQ(Property("Номер узла подписи"), "2");
    EXPECT_EQ(pipe->CaptionNode(), 2);
}

TEST_F(MapObjEditTest, NetworkObjectRowsAndTheirPickLists)
{
    TMapComm* pipe = Line(0, {{0, 0}, {10, 0}});
    pipe->SetColor(0x123456);
    // Two alignments share one number: the low two bits hold the horizontal one (1 is left, 2 is
    // right), the bits above the vertical one. Here 1 + 2 * 4 = 9; picking right gives 2 + 2 * 4 =
    // 10 and leaves the vertical part as it was.
    pipe->SetCaptionAlign(1 | 2 << 2);
    pipe->SetFillMarkIndex(1);
    edit.set_MapComm(pipe);
    EXPECT_EQ(Keys(edit.PropertyList()),
              QStringList({"Цвет линии", "Толщина линии", "Цвет подписи", "Размер подписи", "Номер узла подписи",
                           "Выравнивание горизонтальное", "Выравнивание вертикальное", "Проводимость", "Заливка"}));
    EXPECT_EQ(Property("Цвет линии"), "0x00123456");
    EXPECT_EQ(Property("Выравнивание горизонтальное"), "По левому краю");
    EXPECT_EQ(Property("Выравнивание вертикальное"), "Вниз");
    EXPECT_EQ(Property("Заливка"), "Колодец");
    // These three accept listed values only, whereas the fill symbol can be typed, which is how it
    // is cleared below.
    for (const char* key : {"Выравнивание горизонтальное", "Выравнивание вертикальное", "Проводимость"}) {
        auto* box = qobject_cast<QComboBox*>(OpenEditor(edit.PropertyList(), key));
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isEditable()) << key;
    }
    auto* fill = qobject_cast<QComboBox*>(OpenEditor(edit.PropertyList(), "Заливка"));
    ASSERT_TRUE(fill);
    EXPECT_TRUE(fill->isEditable());
    EXPECT_EQ(fill->count(), 2);
    PickAndEnter(edit.PropertyList(), "Выравнивание горизонтальное", "По правому краю");
    PickAndEnter(edit.PropertyList(), "Проводимость", "Односторонняя");
    EXPECT_EQ(pipe->CaptionAlign(), 2 | 2 << 2);
    EXPECT_TRUE(pipe->OneSided());
    // Both commits wrote the whole list, so the fill row nobody touched must map back to the same
    // symbol.
    EXPECT_EQ(pipe->FillMarkIndex(), 1);
    // No symbol is nameless in this test, so empty text means no fill, stored as -1.
    TypeAndEnter(edit.PropertyList(), "Заливка", "");
    EXPECT_EQ(pipe->FillMarkIndex(), -1);
}

// A symbol without a name shows as an empty cell; committing the cell keeps
// it instead of losing it to "none".
TEST_F(MapObjEditTest, AnUnnamedSymbolSurvivesACommitOfItsEmptyCell)
{
    TMapMarks* marks = doc->CommMarks();
    marks->Add();  // position 2, no name
    TMapComm* pipe = Line(0, {{0, 0}, {10, 0}});
    pipe->SetFillMarkIndex(2);
    edit.set_MapComm(pipe);
    EXPECT_EQ(Property("Заливка"), "");
    // The same empty text that gives -1 when all symbols have names must keep position 2 here.
    TypeAndEnter(edit.PropertyList(), "Заливка", "");
    EXPECT_EQ(pipe->FillMarkIndex(), 2);
    TypeAndEnter(edit.PropertyList(), "Заливка", "Люк");
    EXPECT_EQ(pipe->FillMarkIndex(), 0);
    // A name that matches no symbol raises no error and clears the fill.
    TypeAndEnter(edit.PropertyList(), "Заливка", "Нет такого");
    EXPECT_EQ(pipe->FillMarkIndex(), -1);
}

TEST_F(MapObjEditTest, AnInvalidNumberStopsTheCommitWhereItStands)
{
    test::CapturedMessages messages;
    TMapComm* pipe = Line(0, {{0, 0}, {10, 0}});
    edit.set_MapComm(pipe);
    TValueListEditor* list = edit.PropertyList();
    // SetValue fills the cells without committing them. The Enter below then writes row by row:
    // the line colour above the bad width is stored, the caption colour below it is never reached.
    list->SetValue(list->FindRow(U("Цвет линии")), "0xFF");
    list->SetValue(list->FindRow(U("Цвет подписи")), "0x0000FF");
    TypeAndEnter(list, "Толщина линии", "abc");
    EXPECT_EQ(messages.texts, std::vector<std::string>({"«abc» не является целым числом"}));
    EXPECT_EQ(pipe->Color(), 0xFF);
    EXPECT_EQ(pipe->Width(), TMapComm::DefaultWidth);
    EXPECT_EQ(pipe->CaptionColor(), 0);
    // A commit that breaks off raises no notification, even though one value has already been
    // written.
    EXPECT_EQ(propertyChanges, 0);
}

TEST_F(MapObjEditTest, MapObjectRowsFollowTheType)
{
    struct Row {
        int32_t type;
        // Rows that follow the four common ones, in the order they are shown.
        QStringList extra;
    } rows[] = {
        {ObjectBitmap, {}},
        {ObjectPolyline, {"Заливка", "Цвет символов", "Толщина линии"}},
        {ObjectSymbolRef, {"Постоянный размер", "Значок"}},
        {ObjectSymbolList, {"Постоянный размер"}},
    };
    for (const Row& row : rows) {
        edit.set_MapObject(layer->Item(layer->Add(row.type)));
        EXPECT_EQ(Keys(edit.PropertyList()),
                  QStringList({"Цвет", "Цвет подписи", "Ориентация подписи", "Размер подписи"}) + row.extra)
            << row.type;
    }
}

TEST_F(MapObjEditTest, MapObjectPropertiesAreWrittenBack)
{
    TMapObject* line = layer->Item(layer->Add(ObjectPolyline));
    // Stored in tenths of a degree and shown in degrees: 900 appears as 90, and 45 typed below is
    // stored as 450.
    line->SetCaptionOrientation(900);
    edit.set_MapObject(line);
    EXPECT_EQ(Property("Ориентация подписи"), "90");
    TValueListEditor* list = edit.PropertyList();
    // Colours keep their low 24 bits, so the leading 12 is dropped and 0x345678 is stored.
    list->SetValue(list->FindRow(U("Цвет")), "0x12345678");
    list->SetValue(list->FindRow(U("Ориентация подписи")), "45");
    // Too large for the stored size: the high bit is lost and 0x10 remains.
    list->SetValue(list->FindRow(U("Размер подписи")), "0x10010");
    list->SetValue(list->FindRow(U("Цвет символов")), "$FF");
    PickAndEnter(list, "Заливка", "Lib2");
    // The width keeps one byte, so 300 is stored as 300 - 256 = 44.
    TypeAndEnter(list, "Толщина линии", "300");
    EXPECT_EQ(line->Color(), 0x345678);
    EXPECT_EQ(line->CaptionOrientation(), 450);
    EXPECT_EQ(line->CaptionSize(), 0x10);
    EXPECT_EQ(line->ColorA(), 0xFF);
    EXPECT_EQ(line->MarkIndex(), 1);
    EXPECT_EQ(line->LineWidth(), 300 & 0xFF);

    TMapObject* symbol = layer->Item(layer->Add(ObjectSymbolRef));
    edit.set_MapObject(symbol);
    EXPECT_EQ(Property("Постоянный размер"), "Нет");
    // No symbol has been chosen yet, which shows as an empty cell.
    EXPECT_EQ(Property("Значок"), "");
    PickAndEnter(edit.PropertyList(), "Постоянный размер", "Да");
    PickAndEnter(edit.PropertyList(), "Значок", "Lib1");
    EXPECT_TRUE(symbol->ConstSize());
    EXPECT_EQ(symbol->MarkIndex(), 0);
}

TEST_F(MapObjEditTest, SystemParametersAreNeitherListedNorChanged)
{
    // Added under a fixed id, this parameter must be missing from the list below, while the user
    // parameter after it is shown.
    layer->AddParamWithId(1000001, "System", ParamString);
    layer->AddUserParam("Note", ParamString);
    TMapObject* object = layer->Item(layer->Add(ObjectBitmap));
    object->Params()->SetText(1000001, "kept");
    edit.set_MapObject(object);
    EXPECT_EQ(Keys(edit.ParamList()), QStringList({"ObjectKey", "ObjectName", "Caption", "Owner", "Note"}));
    TypeAndEnter(edit.ParamList(), "Note", U("Задвижка"));
    EXPECT_EQ(object->Params()->GetTextByName("Note"), Cp1251::FromUtf8("Задвижка"));
    // Committing the visible parameters must not disturb the hidden one.
    EXPECT_EQ(object->Params()->GetText(1000001), "kept");
}

TEST_F(MapObjEditTest, ReadOnlyIgnoresEnterButOffersTheMenu)
{
    TMapComm* pipe = Line(0, {{0, 0}, {10, 0}});
    edit.set_MapComm(pipe);
    edit.set_ReadOnly(true);
    // Typing still works in read-only mode; it is the Enter that has no effect, so neither the
    // object nor the counter changes.
    TypeAndEnter(edit.PropertyList(), "Цвет линии", "0xFF");
    EXPECT_EQ(pipe->Color(), TMapComm::DefaultColor);
    EXPECT_EQ(propertyChanges, 0);
    TDialogAnswers answers([](QDialog& d) { PressButton(d, "OKBUTTON_1"); });
    ASSERT_TRUE(edit.ParamList()->rowCount() > 0);
    // The properties entry needs a current parameter to describe.
    edit.ParamList()->setCurrentCell(0, 0);
    EXPECT_TRUE(ChooseFromMenu("Свойства параметра"));
    EXPECT_EQ(answers.captions, std::vector<QString>({"Свойства параметра"}));
}

TEST_F(MapObjEditTest, AnAddedParameterReachesEveryObjectOfItsLevelOnly)
{
    TMapComm* first = Line(0, {{0, 0}, {10, 0}});
    TMapComm* second = Line(1, {{0, 0}, {10, 0}});
    // Shares level 1 with the edited object but is never given to the editor, so it shows whether
    // the new parameter reaches the whole level.
    TMapComm* neighbour = Line(1, {{0, 10}, {10, 10}});
    edit.set_MapComm(second);
    const QString name = U("Материал");
    {
        TDialogAnswers answers([&](QDialog& d) {
            // Entry 2 of the type box is the string type, as the TypeOf check below confirms.
            d.findChild<QComboBox*>("COMBOBOX_0")->setCurrentIndex(2);
            test::SetEdit(d, "EDIT_4", name);
            PressButton(d, "OKBUTTON_1");
        });
        ASSERT_TRUE(ChooseFromMenu("Добавить параметр"));
        EXPECT_EQ(answers.captions, std::vector<QString>({"Добавление нового параметра"}));
    }
    const std::string modelName = Cp1251::FromUtf8(name.toStdString());
    EXPECT_GE(edit.ParamList()->FindRow(name), 0);
    const int32_t id = IdOf(*second, modelName);
    ASSERT_GE(id, 0);
    EXPECT_EQ(second->Params()->TypeOf(id), ParamString);
    EXPECT_GE(neighbour->Params()->IndexOfId(id), 0);
    EXPECT_EQ(IdOf(*first, modelName), -1);

    QString warning;
    // The same name is refused with a message box that opens on top of the parameter dialog, so
    // two answers are prepared: this one for the box, the next for the dialog.
    test::OnNextModal([&](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            warning = box->windowTitle() + ": " + box->text();
            box->accept();
        }
    });
    TDialogAnswers again([&](QDialog& d) {
        test::SetEdit(d, "EDIT_4", name);
        PressButton(d, "OKBUTTON_1");
    });
    ASSERT_TRUE(ChooseFromMenu("Добавить параметр"));
    EXPECT_EQ(warning, U("Предупреждение: Параметр с таким именем существует или это имя зарезервировано!"));
}

TEST_F(MapObjEditTest, DeletingAParameterAsksFirst)
{
    layer->AddUserParam("Note", ParamString);
    TMapObject* object = layer->Item(layer->Add(ObjectBitmap));
    edit.set_MapObject(object);
    const int row = edit.ParamList()->FindRow("Note");
    ASSERT_GE(row, 0);
    edit.ParamList()->setCurrentCell(row, 0);
    {
        // Button2 declines and Button1 confirms. The block ends this answer before the confirming
        // one is set up.
        TDialogAnswers keep([](QDialog& d) { PressButton(d, "Button2"); });
        ASSERT_TRUE(ChooseFromMenu("Удалить параметр"));
        EXPECT_EQ(keep.texts, std::vector<QString>({"Выбранный параметр будет удален у всех объектов слоя"}));
    }
    EXPECT_GE(layer->ObjectDescriptors()->IndexOfName("Note"), 0);
    edit.ParamList()->setCurrentCell(row, 0);
    TDialogAnswers remove([](QDialog& d) { PressButton(d, "Button1"); });
    ASSERT_TRUE(ChooseFromMenu("Удалить параметр"));
    // Checked on the layer's descriptors as well as in the list, since the parameter has to go
    // from the layer and not just from view.
    EXPECT_LT(layer->ObjectDescriptors()->IndexOfName("Note"), 0);
    EXPECT_EQ(edit.ParamList()->FindRow("Note"), -1);
}

TEST_F(MapObjEditTest, ParameterPropertiesShowNameIdAndType)
{
    layer->AddUserParam("Note", ParamColor);
    edit.set_MapObject(layer->Item(layer->Add(ObjectBitmap)));
    edit.ParamList()->setCurrentCell(edit.ParamList()->FindRow("Note"), 0);
    QStringList labels;
    TDialogAnswers answers([&](QDialog& d) {
        // A missing label is skipped, which shortens the list and makes the comparison below fail.
        for (const char* name : {"LABEL_0", "LABEL_1", "LABEL_2"})
            if (auto* label = d.findChild<QLabel*>(name)) labels << label->text();
        PressButton(d, "OKBUTTON_1");
    });
    ASSERT_TRUE(ChooseFromMenu("Свойства параметра"));
    // The layer's first user parameter receives id 100000.
    EXPECT_EQ(labels, QStringList({"Note", "100000", "Цвет"}));
}

TEST_F(MapObjEditTest, AColourParameterTakesTheChosenColourAsDecimalText)
{
    layer->AddUserParam("Paint", ParamColor);
    TMapObject* object = layer->Item(layer->Add(ObjectBitmap));
    // Red occupies the low byte, so 255 opens the dialog on pure red, and pure green comes back as
    // 255 * 256 = 65280.
    object->Params()->SetTextByName("Paint", "255");
    edit.set_MapObject(object);
    QColor shown;
    test::OnNextModal([&](QWidget& modal) {
        auto* dialog = qobject_cast<QColorDialog*>(&modal);
        // A failed assertion inside the handler leaves only the handler, not the test.
        ASSERT_TRUE(dialog);
        shown = dialog->currentColor();
        dialog->setCurrentColor(QColor(0, 255, 0));
        dialog->accept();
    });
    QWidget* editor = OpenEditor(edit.ParamList(), "Paint");
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->findChild<QToolButton*>("EllipsisButton"), Qt::LeftButton);
    EXPECT_EQ(shown, QColor(255, 0, 0));
    // The chosen colour reaches the object straight from the dialog, with no Enter in the cell.
    EXPECT_EQ(object->Params()->GetTextByName("Paint"), "65280");
    EXPECT_EQ(edit.ParamList()->ValueOf("Paint"), "65280");
}

TEST_F(MapObjEditTest, AColourCellThatDoesNotConvertShowsTheErrorInsteadOfTheDialog)
{
    test::CapturedMessages messages;
    layer->AddUserParam("Paint", ParamColor);
    TMapObject* object = layer->Item(layer->Add(ObjectBitmap));
    object->Params()->SetTextByName("Paint", "255");
    edit.set_MapObject(object);
    // Closes a colour dialog that should not have opened, so a fault fails
    // the test instead of hanging it.
    bool opened = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    guard.start(1);
    // Only the cell holds the bad text; the object still has 255 and must keep it.
    edit.ParamList()->SetValue(edit.ParamList()->FindRow("Paint"), "red");
    QWidget* editor = OpenEditor(edit.ParamList(), "Paint");
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->findChild<QToolButton*>("EllipsisButton"), Qt::LeftButton);
    // Gives the timer further ticks, so a dialog that opened late would also be noticed.
    QTest::qWait(20);
    EXPECT_FALSE(opened);
    EXPECT_EQ(messages.texts, std::vector<std::string>({"«red» не является целым числом"}));
    EXPECT_EQ(object->Params()->GetTextByName("Paint"), "255");
}

TEST(MapPictureDialog, TheSizeIsShownOnlyOnceThereIsABitmap)
{
    TBitmap threeByTwo;
    threeByTwo.SetSize(3, 2);
    struct Case {
        std::optional<TBitmap> given;
        const char* shown;
    };
    // No bitmap and an empty bitmap differ: the first leaves the label blank, the second shows
    // 0x0. Clearing produces an empty bitmap in all three cases.
    const Case cases[] = {{std::nullopt, ""}, {threeByTwo, "Size: 3x2"}, {TBitmap(), "Size: 0x0"}};
    for (const Case& c : cases) {
        TMapPictureDialog dialog("Photo", c.given);
        EXPECT_EQ(dialog.SizeLabel()->text(), c.shown);
        dialog.ClearClick();
        EXPECT_EQ(dialog.SizeLabel()->text(), "Size: 0x0");
    }
}

TEST_F(MapObjEditTest, APictureParameterStoresWhatItsWindowShowsWhenItCloses)
{
    layer->AddUserParam("Photo", ParamPicture);
    TMapObject* object = layer->Item(layer->Add(ObjectBitmap));
    const int32_t id = object->Descriptors()->Item(object->Descriptors()->IndexOfName("Photo"))->Id();
    auto* picture = new TZCMABitmap();
    picture->Bitmap()->SetSize(3, 2);
    // The variant takes over the reference to the new picture, so the test does not release it.
    SetParamValue(*object->Params(), id, Variant::AdoptDispatch(picture));
    edit.set_MapObject(object);
    QString title, before, after;
    test::OnNextModal([&](QWidget& modal) {
        auto* dialog = qobject_cast<TMapPictureDialog*>(&modal);
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        before = dialog->SizeLabel()->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>("ClearButton"), Qt::LeftButton);
        after = dialog->SizeLabel()->text();
        // Even a rejected dialog stores its picture: the cleared bitmap replaces the 3 by 2 one.
        dialog->reject();
    });
    QWidget* editor = OpenEditor(edit.ParamList(), "Photo");
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->findChild<QToolButton*>("EllipsisButton"), Qt::LeftButton);
    EXPECT_EQ(title, "Photo");
    EXPECT_EQ(before, "Size: 3x2");
    EXPECT_EQ(after, "Size: 0x0");
    // An empty picture reads back as no value.
    EXPECT_TRUE(GetParamValue(*object->Params(), id).IsNull());
}

TEST(MapPropertyInspector, ANewParentKeepsTheNotificationsAndReadOnly)
{
    test::CommFixture net;
    TMapComm* pipe = net.Line(0, {{0, 0}, {10, 0}});
    TMapPropertyInspector inspector;
    int visibleChanges = 0, propertyChanges = 0;
    inspector.set_OnVisibleChange([&](TMapObjEdit*) { ++visibleChanges; });
    inspector.set_OnPropertyChange([&](TMapObjEdit*) { ++propertyChanges; });
    inspector.Show();
    EXPECT_EQ(visibleChanges, 1);
    // Declared after the inspector and so destroyed before it, taking along the editor that
    // becomes its child.
    QWidget host;
    host.show();
    inspector.set_Parent(&host);
    // Fetched after the parent is set, so the checks use the editor that lives in the host.
    TMapObjEdit* edit = inspector.ObjEdit();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->parentWidget(), &host);
    inspector.set_MapComm(pipe);
    inspector.Show();
    // The handler was set before the parent changed, and the second Show must still reach it.
    EXPECT_EQ(visibleChanges, 2);
    // Enter on the list itself commits too, without an open cell editor.
    QTest::keyClick(edit->PropertyList(), Qt::Key_Return);
    EXPECT_EQ(propertyChanges, 1);
    inspector.set_ReadOnly(true);
    QTest::keyClick(edit->PropertyList(), Qt::Key_Return);
    EXPECT_EQ(propertyChanges, 1);
}

}  // namespace
}  // namespace kartolo
