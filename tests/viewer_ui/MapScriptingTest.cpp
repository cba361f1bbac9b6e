/*
 * Opens maps that carry functions, menus and forms, and checks how a click reaches their scripts.
 * A click on a map menu, a tool bar button or a form goes through TMapScripting, which settles
 * whether the map may run scripts, makes the engine for the first permitted run, and then calls
 * the named function or runs the text as code. Most tests replace the question and the message box
 * with their own, and read the effects from object colours, the status text and the collected
 * boxes. Runs start from the event loop, so a test lets it settle before looking.
 */
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include "MainWindowFixture.h"
#include "base/Cp1251.h"
#include "formlang/MapFormDialog.h"
#include "formlang/MapFormWindow.h"
#include "formlang/MapMenuBuilder.h"
#include "model/MapFileWriter.h"
#include "model/MapObjects.h"
#include "script/MapScriptData.h"
#include "scripthost/ScriptHost.h"
#include "support/MapFixtures.h"
#include "support/qt/DialogDriver.h"
#include "viewer/MainMenu.h"
#include "viewer/MapScripting.h"

namespace kartolo::test {
namespace {

constexpr int ObjectCount = 3;
// Any colour other than the 255 that the Paint function writes would do; Painted() counts that
// value.
constexpr int32_t Untouched = 0x00C0C0C0;

// Code is stored in code page 1251 like the map's other texts, so the UTF-8 source is converted on
// the way in.
void AddFunction(TMapFunctions& functions, const char* name, const char* utf8Code)
{
    functions.Item(functions.Add(name))->SetCode(Cp1251::FromUtf8(utf8Code));
}

// Inserting at Count() appends, so the menu shows its items in the order of the calls. The last
// text is either a function's name or script code.
void AddItem(TMapMenuItemOwner& owner, const char* name, const char* utf8Caption, const char* utf8Function)
{
    owner.Insert(owner.Count(), name, Cp1251::FromUtf8(utf8Caption), "", Cp1251::FromUtf8(utf8Function));
}

// One layer of three objects; the menu "Service" runs functions and code,
// the menu "Tools" becomes a tool bar; a described, an HTML and a text form.
// With `opening`, the map's opening function adds a tool bar of "Tools";
// without `guid` the map is known only by its path.
std::string ScriptedMapFile(const std::string& name, bool opening = false, bool guid = true)
{
    TMapDocument doc;
    // Emptying the identifier before the file is written leaves the path as the one thing by which
    // an answer for this map can be remembered.
    if (!guid) doc.Params()->SetText(DocumentParam::Guid, "");
    TMapPage* page = doc.Pages()->Page(doc.Pages()->Add());
    TMapObjects* layer = page->Layer(page->AddLayer());
    for (int i = 0; i < ObjectCount; ++i) {
        TMapObject* object = layer->Item(layer->Add(ObjectBitmap));
        object->SetX(i * 100), object->SetY(0), object->SetWidth(50), object->SetHeight(50);
        object->SetColor(Untouched);
    }

    TMapScriptData& script = doc.ScriptData();
    TMapFunctions& functions = script.Functions();
    AddFunction(functions, "Paint",
                "function Paint() {\n"
                "  var layer = Map.Pages.Page(0).Map.Layer(0);\n"
                "  for (var i = 0; i < layer.Count; ++i) layer.MapObject(i).Color = 255;\n"
                "}");
    AddFunction(functions, "Named", "function Named(form) { Viewer.Status('форма ' + form); }");
    // Does not end by itself, so it stops only when the time limit interrupts it.
    AddFunction(functions, "Loop", "function Loop() { while (true) {} }");
    // The status text comes after the modal form, so it shows whether the script went on once the
    // form was closed.
    AddFunction(functions, "Modal", "function Modal() { Forms.Form('Panel').Show(1); Viewer.Status('после'); }");
    // The line breaks matter: the throw stands on the third line, the number that the error box is
    // expected to name.
    AddFunction(functions, "Fail", "function Fail() {\n  var a = 1;\n  throw new Error('сломано');\n}");
    // The key comes from the constant while the code spells the function's name out, so the two
    // have to agree.
    if (opening) AddFunction(functions, TMapScripting::OpeningFunction, "function OnMapOpen() { Menus.SetToolBar('Tools', -1); }");

    TMapMenus& menus = *script.Menus();
    TMapMenu& service = *menus.Item(menus.Add("Service"));
    AddItem(service, "Paint", "Покрасить", "Paint");
    // Names no function, so the text itself is run as the script.
    AddItem(service, "Code", "Код", "Viewer.Status('код ' + Map.Pages.Count)");
    AddItem(service, "Bar", "Панель", "Menus.SetToolBar('Tools', -1)");
    AddItem(service, "Dock", "Справа", "Forms.Form('Panel').Show(7)");
    AddItem(service, "Loop", "Цикл", "Loop");
    AddItem(service, "Fail", "Ошибка", "Fail");
    AddItem(service, "Modal", "Окно", "Modal");
    AddItem(service, "Centre", "Центр", "Viewer.CenterOn(1000, 2000); Viewer.MessageBox('в центре')");
    TMapMenu& tools = *menus.Item(menus.Add("Tools"));
    AddItem(tools, "Paint", "Покрасить", "Paint");

    // The described form has one button that names a function and one that holds code using
    // FormName. The HTML form's link carries a function's name after about:blank.
    TMapForms& forms = *script.Forms();
    forms.Item(forms.Add("Described", MapFormDescribed))
        ->SetCode(Cp1251::FromUtf8("FORM{TZDBUTTON(Name=\"Go\" Left=\"8\" Top=\"8\" Width=\"80\" Height=\"24\" "
                                   "onClick=\"Named\") TZDBUTTON(Name=\"Code\" Left=\"8\" Top=\"40\" Width=\"80\" "
                                   "Height=\"24\" onClick=\"Viewer.Status('код ' + FormName)\")}"));
    forms.Item(forms.Add("Page", MapFormHtml))->SetCode("<a href=\"about:blankNamed\">x</a>");
    forms.Item(forms.Add("Panel", MapFormText))->SetCode(Cp1251::FromUtf8("Слева от карты"));
    return WriteTempFile(name, WriteMapFile(doc, 4));
}

class MapScriptingTest : public MainWindowTest {
protected:
    // A window on the scripted map whose question and boxes the test answers.
    TMapScripting& OpenScripted(const std::string& file)
    {
        // Opens the window without a map first, so that question and box are replaced before a
        // script of the map could ask or report something.
        TMap& w = Open();
        // The comma counts the question and then returns the answer as it is at that moment, so a
        // test can change its answer between clicks.
        Scripting().SetQuestion([this] { return ++asked, answer; });
        Scripting().SetMessageBox([this](const QString& text) { boxes << text; });
        w.OpenMap(file);
        return Scripting();
    }
    TMapScripting& Scripting() const { return window->Scripting(); }
    // Index 0 is the layer from the file; the two layers that opening adds come after it.
    TMapObjects& Layer() const { return *Page(0).Layer(0); }
    int Painted() const
    {
        int painted = 0;
        for (int i = 0; i < Layer().Count(); ++i) painted += Layer().Item(i)->Color() == 255;
        return painted;
    }
    // The entry of the map menu `menu` (its position in "Карта") captioned so.
    QAction* Entry(int menu, const char* utf8Caption) const
    {
        QMenu* sub = window->MainMenu1->MapMenu->actions().value(menu)->menu();
        // An entry without a submenu gives an empty list here, and the search ends with null.
        for (QAction* entry : sub ? sub->actions() : QList<QAction*>())
            if (entry->text() == QString::fromUtf8(utf8Caption)) return entry;
        return nullptr;
    }
    // Searches depth first and returns the first match. A null menu gives null, which ends the
    // descent at entries without a submenu. The caption has to match exactly, including an
    // ampersand.
    QAction* Find(QMenu* menu, const char* utf8Caption) const
    {
        for (QAction* entry : menu ? menu->actions() : QList<QAction*>()) {
            if (entry->text() == QString::fromUtf8(utf8Caption)) return entry;
            if (QAction* inner = Find(entry->menu(), utf8Caption)) return inner;
        }
        return nullptr;
    }
    // Clicks run from the event loop.
    void Click(QAction* entry)
    {
        // A missing entry ends this helper but not the test, so the checks that follow will fail
        // too.
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        Settle();
    }
    static void Settle()
    {
        // Several passes, because handling one queued event may queue another, such as a click
        // that queues the script's run.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // Null when the form has no window at the moment, since dynamic_cast passes null through, or
    // when the window is of another kind.
    TMapFormDialog* DialogOf(const char* form) const
    {
        auto* live = dynamic_cast<TMapFormWindow*>(window->ZCMMap->Document()->ScriptData().Forms()->Find(form)->Window());
        return live ? live->Dialog() : nullptr;
    }

    // The buttons of the map's tool bars; a second bar made by a second
    // run of the opening function would double them.
    int BarButtons() const
    {
        int buttons = 0;
        // Counts the buttons tied to a menu item and passes over other tool buttons the host may
        // contain.
        for (QToolButton* button : Scripting().ToolBarHost()->findChildren<QToolButton*>())
            buttons += TMapMenuBuilder::ItemOf(button) != nullptr;
        return buttons;
    }

    int asked = 0;
    // Three cases: true allows the scripts, false declines them, and no value means that nobody
    // answered.
    std::optional<bool> answer = true;
    QStringList boxes;
};

TEST_F(MapScriptingTest, MenuBarAndToolBarClicksRunTheMapsFunctions)
{
    TMapScripting& scripting = OpenScripted(ScriptedMapFile("scripted.zcm"));
    QMenu* mapMenu = window->MainMenu1->MapMenu;
    EXPECT_TRUE(mapMenu->menuAction()->isVisible());
    ASSERT_EQ(mapMenu->actions().size(), 2);
    EXPECT_EQ(mapMenu->actions()[0]->text(), "Service");
    EXPECT_EQ(mapMenu->actions()[1]->text(), "Tools");
    EXPECT_EQ(asked, 0) << "nothing is asked before a script runs";
    // The engine does not exist yet: merely showing a map's menus must not start one.
    EXPECT_EQ(scripting.Engine(), nullptr);

    Click(Entry(0, "Покрасить"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Painted(), ObjectCount);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();

    // Text that names no function is itself the script.
    Click(Entry(0, "Код"));
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("код 1"));

    // The global Viewer: the view's centre goes to the point, a box shows the text.
    Click(Entry(0, "Центр"));
    // The view corner is the point less half the widget in map units. For a widget 800 wide at
    // scale 200 that is 400 × 100 / 200 = 200, so x becomes 800. The division cuts to whole units,
    // and the expected value repeats the same order of operations.
    const int32_t scale = Page(0).Scale();
    EXPECT_EQ(Page(0).GetViewCoord(), (TPoint{1000 - (window->ZCMMap->width() / 2) * 100 / scale,
                                              2000 - (window->ZCMMap->height() / 2) * 100 / scale}));
    EXPECT_EQ(boxes, QStringList{QString::fromUtf8("в центре")});
    boxes.clear();

    // A script builds the tool bar; its button runs the item's function.
    for (int i = 0; i < Layer().Count(); ++i) Layer().Item(i)->SetColor(Untouched);
    // isVisibleTo() tells whether the bar would show in the window, whether or not the window
    // itself is on screen.
    EXPECT_FALSE(scripting.ToolBarHost()->isVisibleTo(window.get()));
    Click(Entry(0, "Панель"));
    EXPECT_TRUE(scripting.ToolBarHost()->isVisibleTo(window.get()));
    QList<QToolButton*> buttons;
    for (QToolButton* button : scripting.ToolBarHost()->findChildren<QToolButton*>())
        if (TMapMenuBuilder::ItemOf(button)) buttons << button;
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->toolTip(), QString::fromUtf8("Покрасить"));
    EXPECT_EQ(buttons[0]->parentWidget()->size(), QSize(22, 22)) << "the bar is as large as its button";
    // The colours were reset above, so finding them painted again is the work of this button.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    Settle();
    EXPECT_EQ(Painted(), ObjectCount);
    // Four menu clicks and one button click have run scripts by now, all on the first answer.
    EXPECT_EQ(asked, 1) << "asked once per map";
}

TEST_F(MapScriptingTest, FormClicksAndLinksReachTheFunctionWithTheFormsName)
{
    TMapScripting& scripting = OpenScripted(ScriptedMapFile("forms.zcm"));
    TMapForms& forms = *window->ZCMMap->Document()->ScriptData().Forms();
    forms.Find("Described")->Show(4, true);
    ASSERT_NE(DialogOf("Described"), nullptr);
    // The Name given in the form's description is the widget's object name, which is how the
    // button is found.
    QTest::mouseClick(DialogOf("Described")->findChild<QWidget*>("Go"), Qt::LeftButton);
    Settle();
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("форма Described"));
    QTest::mouseClick(DialogOf("Described")->findChild<QWidget*>("Code"), Qt::LeftButton);
    Settle();
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("код Described")) << "FormName for code";

    window->SetStatusText({});
    // What follows about:blank is taken as the function to call, and false says that the link was
    // not to be followed as an address. The call itself waits for the event loop.
    EXPECT_FALSE(FollowFormLink(*forms.Find("Page"), "about:blankNamed"));
    Settle();
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("форма Page"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();

    // A docked form goes into the window's dock, which shows while it holds one.
    EXPECT_FALSE(scripting.Dock()->isVisibleTo(window.get()));
    Click(Entry(0, "Справа"));
    EXPECT_TRUE(scripting.Dock()->isVisibleTo(window.get()));
    // The dialog has been moved into the dock's host instead of standing as a window of its own.
    EXPECT_EQ(DialogOf("Panel")->parentWidget(), scripting.DockHost());
}

TEST_F(MapScriptingTest, ADeclinedMapRunsNothingAndIsNotAskedAgain)
{
    // Set before the map opens, so the first question already gets a no.
    answer = false;
    const std::string file = ScriptedMapFile("declined.zcm");
    OpenScripted(file);
    Click(Entry(0, "Покрасить"));
    // A second click on a declined map has to be refused on the stored answer, without another
    // question.
    Click(Entry(0, "Код"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("Сценарии этой карты отключены"));
    EXPECT_EQ(Scripting().Engine(), nullptr) << "no engine for a declined map";

    // The answer is kept in the settings folder: a new window asks nothing.
    answer = true;
    // The counter belongs to the test and runs on across windows. Had the new window asked, it
    // would have become 2 and the yes now in place would have let the objects be painted.
    OpenScripted(file);
    Click(Entry(0, "Покрасить"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Painted(), 0);
}

// The map shown after a failed open is still the one read before: its
// scripts keep that map's answer, not one asked for the file that failed.
TEST_F(MapScriptingTest, AFileThatCannotBeReadLeavesTheShownMapsAnswer)
{
    answer = false;
    OpenScripted(ScriptedMapFile("pathonly.zcm", false, false));
    // Makes sure that the identifier really is missing, as the case depends on the map being known
    // by its path.
    ASSERT_FALSE(window->ZCMMap->Document()->HasStoredGuid());
    Click(Entry(0, "Покрасить"));
    ASSERT_EQ(asked, 1);
    answer = true;
    // If the failed path became the identity of the shown map, the next click would ask again, get
    // a yes and paint. Both counts below would then change.
    window->OpenMap((folder / "missing.zcm").string());
    Click(Entry(0, "Покрасить"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("Сценарии этой карты отключены"));
}

TEST_F(MapScriptingTest, AnAllowedMapIsRememberedAcrossWindows)
{
    const std::string file = ScriptedMapFile("allowed.zcm");
    OpenScripted(file);
    Click(Entry(0, "Код"));
    EXPECT_EQ(asked, 1);
    answer = false;
    // The answer is now no, so the painting below can come only from the yes that was kept.
    OpenScripted(file);
    Click(Entry(0, "Покрасить"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Painted(), ObjectCount);
    // Without an answer (no one to ask), nothing runs and nothing is kept.
    answer = std::nullopt;
    // Another map with no stored answer, so the question comes up: the second one so far.
    window->OpenMap(ScriptedMapFile("unanswered.zcm"));
    Click(Entry(0, "Покрасить"));
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(window->StatusText(), QString::fromUtf8(TMapScripting::NotAskedText));
    answer = true;
    Click(Entry(0, "Покрасить"));
    // The unanswered question was not kept as a no, so the click asks again, which makes three,
    // and this time the scripts run.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Painted(), ObjectCount);
}

TEST_F(MapScriptingTest, UnlessATestAnswersTheDialogLibraryAsksYesOrNo)
{
    const std::string folder = TestDialogLibraryFolder();
    // Uses Open() and not OpenScripted(), so that the built-in question stays in place and goes
    // through the dialog library.
    TMap& w = Open();
    w.ZelDialogs().SetLibraryFolder(folder);
    w.OpenMap(ScriptedMapFile("asked.zcm"));
    QStringList buttonTexts;
    {
        // Has to be in place before the click, because the question blocks inside it until the
        // driver presses a button. The texts are noted first, as the press closes the dialog.
        LibraryDialogDriver driver(folder, [&buttonTexts](QDialog& d) {
            for (const char* name : {"Button1", "Button2"}) buttonTexts << d.findChild<QPushButton*>(name)->text();
            d.findChild<QPushButton*>("Button1")->click();
        });
        ASSERT_TRUE(driver.Installed());
        Click(Entry(0, "Покрасить"));
        Click(Entry(0, "Код"));
        // Two script clicks but a single dialog.
        ASSERT_EQ(driver.Dialogs(), 1);
        EXPECT_EQ(driver.captions[0], "Kartolo");
        EXPECT_EQ(driver.texts[0], QString::fromUtf8(TMapScripting::TrustQuestion));
    }
    EXPECT_EQ(buttonTexts, (QStringList{QString::fromUtf8("Да"), QString::fromUtf8("Нет")}));
    EXPECT_EQ(Painted(), ObjectCount);
}

TEST_F(MapScriptingTest, ALongRunIsInterruptedAndErrorsShowTheirLine)
{
    TMapScripting& scripting = OpenScripted(ScriptedMapFile("faults.zcm"));
    // Short enough to keep the test quick; the endless loop has to be stopped by it.
    scripting.SetTimeLimit(std::chrono::milliseconds(200));
    Click(Entry(0, "Цикл"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QString::fromUtf8("Сценарий выполнялся слишком долго и был остановлен"));
    Click(Entry(0, "Ошибка"));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], QString::fromUtf8("Ошибка сценария: сломано (строка 3)"));
    // Neither an interrupted nor a failed run may leave the engine unusable for the next click.
    Click(Entry(0, "Покрасить"));
    EXPECT_EQ(Painted(), ObjectCount) << "the engine runs again after both";
    EXPECT_EQ(boxes.size(), 2);

    // The user taking longer than the limit over a modal form stops nothing.
    QTimer::singleShot(600, [] {
        // Fires at 600 ms, three times the limit, so the run would be interrupted if the time
        // spent in the form were counted. It is queued before the click, which does not return
        // while the form is open.
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    Click(Entry(0, "Окно"));
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("после"));
    EXPECT_EQ(boxes.size(), 2) << boxes.join('\n').toStdString();
}

TEST_F(MapScriptingTest, TheOpeningFunctionRunsOnceBeforeAnyOtherScript)
{
    const std::string file = ScriptedMapFile("opening.zcm", true);
    // An automation client's opening asks nothing: the function waits for the first permitted run.
    OpenScripted(file);
    Settle();
    // Opening through OpenMap() leaves the question unasked, so the tool bar that the opening
    // function would add is still missing.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(BarButtons(), 0);
    // The click gets permission, runs the waiting opening function and then its own script, so
    // both effects appear after one question.
    Click(Entry(0, "Покрасить"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(BarButtons(), 1) << "the opening function ran first";
    EXPECT_EQ(Painted(), ObjectCount);
    Click(Entry(0, "Код"));
    EXPECT_EQ(BarButtons(), 1) << "and only once";

    // Allowed before: any opening runs it at once, without a question.
    OpenScripted(file);
    Settle();
    EXPECT_EQ(asked, 1);
    // No click was made in this window: the bar can only come from the opening function running on
    // the kept answer.
    EXPECT_EQ(BarButtons(), 1);

    // The user opening a map in the interactive window is asked at once.
    TMap& w = Open();
    // A new window comes with the built-in question, so the test's own has to be set again before
    // a map is opened.
    Scripting().SetQuestion([this] { return ++asked, answer; });
    Scripting().SetAskAtOpening(true);
    // The user's way to open a map. Together with the switch set above it asks at once, and since
    // this is a different map the earlier yes does not cover it.
    w.OpenMapForUser(ScriptedMapFile("asked-at-opening.zcm", true));
    Settle();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(BarButtons(), 1);
    EXPECT_TRUE(Scripting().ToolBarHost()->isVisibleTo(window.get()));

    // Declined at opening: nothing runs then or later.
    answer = false;
    w.OpenMapForUser(ScriptedMapFile("declined-at-opening.zcm", true));
    Settle();
    EXPECT_EQ(asked, 3);
    // The previous map's bar has gone with its map, and the declined one adds none.
    EXPECT_EQ(BarButtons(), 0);
    Click(Entry(0, "Покрасить"));
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(asked, 3);
}

// The demo city's "Сервис" as its user meets it.
TEST_F(MapScriptingTest, TheDemoCitysServiceMenuWorksInTheViewer)
{
    TMapScripting& scripting = OpenScripted(KARTOLO_DEMO_MAP);
    QMenu* mapMenu = window->MainMenu1->MapMenu;
    ASSERT_EQ(mapMenu->actions().size(), 1);
    EXPECT_EQ(mapMenu->actions()[0]->text(), QString::fromUtf8("Сервис"));

    // Looked up through nested submenus, since the demo map may group its entries.
    Click(Find(mapMenu, "Выделить автобусные остановки"));
    // Checks the beginning and leaves the number open, so the demo map can gain stops without
    // breaking the test.
    EXPECT_TRUE(window->StatusText().startsWith(QString::fromUtf8("Автобусных остановок: "))) << window->StatusText().toStdString();
    Click(Find(mapMenu, "Панель инструментов"));
    int buttons = 0;
    for (QToolButton* button : scripting.ToolBarHost()->findChildren<QToolButton*>()) buttons += TMapMenuBuilder::ItemOf(button) != nullptr;
    EXPECT_EQ(buttons, 4) << "one per item of the menu";

    // The streets form: a click on a street and "Показать на карте" moves the view there.
    Click(Find(mapMenu, "&Улицы и их длины..."));
    TMapFormDialog* streets = DialogOf("Streets");
    ASSERT_NE(streets, nullptr);
    EXPECT_TRUE(streets->isVisible());
    // Remembered so that the move can be seen; where the view goes depends on the demo map and is
    // not fixed here.
    const TPoint before = Page(0).GetViewCoord();
    QTest::mouseClick(streets->findChild<QWidget*>("ShowButton"), Qt::LeftButton);
    Settle();
    EXPECT_NE(Page(0).GetViewCoord(), before);
    QTest::mouseClick(streets->findChild<QWidget*>("CloseButton"), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(streets->isVisible());

    // The help page's links call the map's functions back.
    Click(Find(mapMenu, "&Справка..."));
    ASSERT_NE(DialogOf("Help"), nullptr);
    // Follows the link directly instead of clicking in the page; the About form then opens from
    // the event loop.
    EXPECT_FALSE(FollowFormLink(*window->ZCMMap->Document()->ScriptData().Forms()->Find("Help"), "about:blankShowAbout"));
    Settle();
    ASSERT_NE(DialogOf("About"), nullptr);
    EXPECT_TRUE(DialogOf("About")->isVisible());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    // One question covered menu clicks, form buttons and the link alike.
    EXPECT_EQ(asked, 1);
}

// An automation client may open another map while a script waits in a modal form.
TEST_F(MapScriptingTest, AMapReplacedUnderARunningScriptStopsItQuietly)
{
    OpenScripted(ScriptedMapFile("first.zcm"));
    const std::string second = ScriptedMapFile("second.zcm");
    // The map is replaced first and the form closed after that, so the script wakes up in its
    // modal call with its own map already gone.
    QTimer::singleShot(100, [this, second] {
        window->OpenMap(second);
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    Click(Entry(0, "Окно"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    // The statement after the modal call must not run, since it would act on a map that the script
    // does not belong to.
    EXPECT_NE(window->StatusText(), QString::fromUtf8("после"));
    // The old engine went with its map, and the new map gets one when its first script runs.
    EXPECT_EQ(Scripting().Engine(), nullptr);
    Click(Entry(0, "Покрасить"));
    EXPECT_EQ(Painted(), ObjectCount) << "the new map runs its own scripts";
}

TEST_F(MapScriptingTest, ClosingTheMapLeavesNoReferenceAndNothingBuilt)
{
    TMapScripting& scripting = OpenScripted(ScriptedMapFile("close.zcm"));
    // These references are used again after the next OpenMap(), so the test counts on the document
    // object and its script data staying alive while the map in them changes.
    TMapDocument& document = *window->ZCMMap->Document();
    TMapScriptData& data = document.ScriptData();
    // Taken before the first script runs, so that a later difference is due to the scripts and
    // what they built.
    const int32_t documentRefs = document.RefCount();
    const int32_t layerRefs = Layer().RefCount();
    const int32_t objectRefs = Layer().Item(0)->RefCount();
    const int32_t menusRefs = data.Menus()->RefCount();
    const int32_t formsRefs = data.Forms()->RefCount();

    Click(Entry(0, "Покрасить"));
    Click(Entry(0, "Панель"));
    Click(Entry(0, "Справа"));
    ASSERT_NE(scripting.Engine(), nullptr);
    // Forces the collection: wrappers of layers and objects give their references back when they
    // are collected, and without this the counts would depend on when the engine gets to it.
    scripting.Engine()->CollectGarbage();
    EXPECT_EQ(Layer().RefCount(), layerRefs) << "the script's wrappers gave their references back";
    EXPECT_EQ(Layer().Item(0)->RefCount(), objectRefs);
    // The global Map lives as long as the engine, so one reference on the document remains until
    // the map is closed.
    EXPECT_EQ(document.RefCount(), documentRefs + 1) << "the global Map";
    EXPECT_EQ(scripting.ToolBarHost()->actions().size(), 1);
    ASSERT_NE(data.Menus()->Host(), nullptr);

    // Opens a map without scripts, so the emptiness checked below is not hidden by things built
    // for the new map.
    window->OpenMap(TwoPageMapFile());
    Settle();
    EXPECT_EQ(scripting.Engine(), nullptr);
    // Back at the starting count: the engine has gone and its global Map with it.
    EXPECT_EQ(document.RefCount(), documentRefs);
    EXPECT_EQ(data.Menus()->RefCount(), menusRefs);
    EXPECT_EQ(data.Forms()->RefCount(), formsRefs);
    EXPECT_TRUE(window->MainMenu1->MapMenu->actions().isEmpty());
    EXPECT_FALSE(window->MainMenu1->MapMenu->menuAction()->isVisible());
    EXPECT_TRUE(scripting.ToolBarHost()->actions().isEmpty());
    EXPECT_FALSE(scripting.ToolBarHost()->isVisibleTo(window.get()));
    EXPECT_TRUE(scripting.DockHost()->findChildren<QWidget*>().isEmpty());
    EXPECT_FALSE(scripting.Dock()->isVisibleTo(window.get()));

    // The map going for good clears every hook on its script data.
    scripting.Detach();
    // It was set while the map was in use, as asserted above. A host left behind would be called
    // by script data that may outlive the window's scripting.
    EXPECT_EQ(data.Menus()->Host(), nullptr);
    EXPECT_FALSE(data.Forms()->Host().OnEvent);
    EXPECT_FALSE(data.Forms()->Host().CreateWindow);
}

}  // namespace
}  // namespace kartolo::test
