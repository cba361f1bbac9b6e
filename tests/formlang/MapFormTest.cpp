/*
 * Drives forms the way a script does, by member names over IDispatch, and checks the TMapForm
 * record and its TMapFormDialog behind them. The tests use three kinds of form: 0 shows plain
 * text, 1 shows HTML and 2 is built from a description. A form gets its window late, when Show or
 * a read of Objects needs it; until then SetBounds changes the record alone. Clicks and followed
 * links travel back through the host's OnEvent, which the fixture stores in Events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest/QTest>

#include "base/Cp1251.h"
#include "formlang/MapFormDialog.h"
#include "formlang/MapFormWindow.h"
#include "formlang/ZelDesignLib.h"
#include "script/DispatchHost.h"
#include "script/MapForms.h"

namespace kartolo::test {
namespace {

// HasSender tells the two sources of events apart: a click on a described control brings the
// control along, a link in an HTML form brings none.
struct TEvent {
    bool HasSender;
    std::string Form, Text;  // UTF-8
};

// A form list as a host sets it up, on a 1024 × 768 screen, reached the
// way a script reaches it.
class MapForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size matters to the docking test, whose expected rectangles are worked out from 400
        // × 300.
        m_dockHost.resize(400, 300);
        m_dockHost.setAttribute(Qt::WA_DontShowOnScreen);
        TMapFormHost host = MakeMapFormHost(&m_dockHost);
        // A fixed screen size makes the centring arithmetic the same on every machine.
        host.ScreenSize = [] { return std::pair<int32_t, int32_t>{1024, 768}; };
        host.OnEvent = [this](IDispatch* sender, const std::string& form, const std::string& text) {
            Events.push_back({sender != nullptr, Cp1251::ToUtf8(form), Cp1251::ToUtf8(text)});
        };
        m_forms->SetHost(host);
    }

    // Adds a form of the kind through the script member, with its code.
    IDispatch* AddForm(const char16_t* name, int32_t kind, const std::string& utf8Code = {})
    {
        // Add answers -1 for a name already in the list, and that would then be passed to Item, so
        // callers must give a new name. The pointer returned carries no reference of its own; a
        // test that deletes the form has to AddRef it first.
        Variant index = Call(Forms(), u"Add", {Variant::String(name), Variant::Int32(kind)});
        EXPECT_EQ(index.vt(), VT_I4);
        IDispatch* form = m_forms->Item(int(index.IntValue()));
        if (!utf8Code.empty()) Put(form, u"Code", Variant::String(Utf8ToUtf16(utf8Code)));
        return form;
    }
    IDispatch* Forms() { return m_forms.Get(); }
    TMapFormWindow* WindowOf(IDispatch* form) { return static_cast<TMapFormWindow*>(static_cast<TMapForm*>(form)->Window()); }
    // Needs a window to exist, since the result of WindowOf is followed without a check. Call it
    // after Show or after a read of Objects on a described form.
    TMapFormDialog* DialogOf(IDispatch* form) { return WindowOf(form)->Dialog(); }

    // Members are destroyed in reverse order, so the forms go before the widget that docked
    // windows are children of.
    QWidget m_dockHost;
    Ref<TMapForms> m_forms = MakeRef<TMapForms>();
    std::vector<TEvent> Events;
};

TEST_F(MapForms, AddCountAndFormByIndexOrName)
{
    EXPECT_EQ(Call(Forms(), u"Add", {Variant::String(u"Info"), Variant::Int32(0)}), Variant::Int32(0));
    EXPECT_EQ(Call(Forms(), u"Add", {Variant::String(u"Info"), Variant::Int32(1)}), Variant::Int32(-1));
    // Names are compared with their letter case, so "info" is new beside "Info". It gets index 1:
    // the refused Add before it used up no index.
    EXPECT_EQ(Call(Forms(), u"Add", {Variant::String(u"info"), Variant::Int32(1)}), Variant::Int32(1));
    // Count and Add check the argument count only, not the flags.
    EXPECT_EQ(Invoke(Forms(), u"Count", DISPATCH_METHOD).Result, Variant::Int32(2));
    EXPECT_EQ(Invoke(Forms(), u"Count", DISPATCH_PROPERTYGET, {Variant::Int32(1)}).Status, DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Invoke(Forms(), u"Add", DISPATCH_PROPERTYGET, {Variant::String(u"X"), Variant::Int32(2)}).Result, Variant::Int32(2));
    EXPECT_EQ(Invoke(Forms(), u"Add", DISPATCH_METHOD, {Variant::Int32(1), Variant::Int32(2)}).Status, DISP_E_TYPEMISMATCH);
    // Arguments are not converted: the string "2" is no substitute for the number.
    EXPECT_EQ(Invoke(Forms(), u"Add", DISPATCH_METHOD, {Variant::String(u"Y"), Variant::String(u"2")}).Status, DISP_E_TYPEMISMATCH);

    Variant byName = Get(Forms(), u"Form", {Variant::String(u"info")});
    EXPECT_EQ(Get(byName.DispatchValue(), u"Type"), Variant::Int32(1));
    EXPECT_EQ(Get(Get(Forms(), u"Form", {Variant::Int32(0)}).DispatchValue(), u"Name"), Variant::String(u"Info"));
    EXPECT_EQ(Get(Forms(), u"Form", {Variant::Int32(7)}), Variant::Null());
    EXPECT_EQ(Get(Forms(), u"Form", {Variant::String(u"INFO")}), Variant::Null());
    // An unknown member id is answered with Null and not with an error status.
    EXPECT_EQ(InvokeId(Forms(), 99, DISPATCH_METHOD, {}).Result, Variant::Null());
}

TEST_F(MapForms, SetBoundsCentresOrKeeps)
{
    IDispatch* form = AddForm(u"F", 0, "текст");
    auto* record = static_cast<TMapForm*>(form);
    Call(form, u"SetBounds", {Variant::Int32(-1), Variant::Int32(-1), Variant::Int32(300), Variant::Int32(200)});
    // A position of -1 centres the form on the host's screen: (1024 - 300) / 2 = 362 and (768 -
    // 200) / 2 = 284.
    EXPECT_EQ(record->Left(), 362);
    EXPECT_EQ(record->Top(), 284);
    EXPECT_EQ(record->Window(), nullptr) << "a text form gets no window by it";
    Call(form, u"SetBounds", {Variant::Int32(10), Variant::Int32(-5), Variant::Int32(-1), Variant::Int32(-1)});
    EXPECT_EQ(record->Left(), 10);
    // Only -1 is special for a position; -5 is taken as it stands, above the screen's top edge.
    // For width and height -1 means keep, so 300 × 200 survives.
    EXPECT_EQ(record->Top(), -5);
    EXPECT_EQ(record->Width(), 300);
    EXPECT_EQ(record->Height(), 200);

    Call(form, u"Show", {Variant::Int32(0)});
    ASSERT_NE(record->Window(), nullptr);
    EXPECT_FALSE(DialogOf(form)->isVisible()) << "mode 0 builds without showing";
    EXPECT_EQ(DialogOf(form)->geometry(), QRect(10, -5, 300, 200));
    EXPECT_EQ(DialogOf(form)->findChild<QLabel*>()->text(), "текст");
    Call(form, u"SetBounds", {Variant::Int32(20), Variant::Int32(30), Variant::Int32(250), Variant::Int32(-1)});
    EXPECT_EQ(DialogOf(form)->geometry(), QRect(20, 30, 250, 200)) << "a window takes the bounds at once";
}

TEST_F(MapForms, ObjectsOfADescribedForm)
{
    IDispatch* form = AddForm(u"D", 2,
                              "FORM{TZDGROUPBOX(Name=\"Box\"){TZDLABEL(Name=\"Inner\" Caption=\"Внутри\")}"
                              " TZDBUTTON(Name=\"Go\" onClick=\"Пуск\")}");
    // Reading Objects is enough to build the window, though it does not show it. A name is looked
    // up at any depth, an index counts direct children: 0 is Box and 1 is Go.
    Variant inner = Get(form, u"Objects", {Variant::String(u"Inner")});
    ASSERT_EQ(inner.vt(), VT_DISPATCH) << "found inside the group box";
    EXPECT_EQ(Get(inner.DispatchValue(), u"caption"), Variant::String(u"Внутри"));
    Variant first = Get(form, u"Objects", {Variant::Int32(0)});
    EXPECT_EQ(Get(first.DispatchValue(), u"Name"), Variant::String(u"Box"));
    EXPECT_EQ(Get(Get(form, u"Objects", {Variant::Int32(1)}).DispatchValue(), u"Name"), Variant::String(u"Go"));
    EXPECT_EQ(Get(form, u"Objects", {Variant::Int32(2)}), Variant::Null()) << "children of the box are not counted";
    // Control names need the right letter case here, unlike property names: "caption" was accepted
    // above.
    EXPECT_EQ(Get(form, u"Objects", {Variant::String(u"inner")}), Variant::Null());
    EXPECT_FALSE(DialogOf(form)->isVisible()) << "built, not shown";
    // A text form has no controls to hand out, so even index 0 gives Null.
    EXPECT_EQ(Get(AddForm(u"T", 0, "x"), u"Objects", {Variant::Int32(0)}), Variant::Null());

    // A click hands the control's onClick text and the form's name to the host.
    Call(form, u"Show", {Variant::Int32(4)});
    auto* button = DialogOf(form)->findChild<QWidget*>("Go");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(Events.size(), 1u);
    EXPECT_TRUE(Events[0].HasSender);
    EXPECT_EQ(Events[0].Form, "D");
    EXPECT_EQ(Events[0].Text, "Пуск");

    // Code of a shown described form changes nothing until a rebuild.
    Put(form, u"Code", Variant::String(u"FORM{TZDEDIT(Name=\"E\")}"));
    EXPECT_NE(DialogOf(form)->findChild<QWidget*>("Go"), nullptr);
    // The second argument turns the rebuild off; left out, as two calls further down, it means
    // rebuild. So Go lives through this call although Code has changed.
    Call(form, u"Show", {Variant::Int32(4), Variant::Bool(false)});
    EXPECT_NE(DialogOf(form)->findChild<QWidget*>("Go"), nullptr) << "shown again without rebuild";
    Call(form, u"Show", {Variant::Int32(4)});
    // Go went with the old controls, so the button pointer taken earlier must not be used from
    // here on.
    EXPECT_EQ(DialogOf(form)->findChild<QWidget*>("Go"), nullptr);
    EXPECT_NE(DialogOf(form)->findChild<QWidget*>("E"), nullptr);
}

TEST_F(MapForms, HtmlFormsDeliverAboutBlankLinks)
{
    IDispatch* form = AddForm(u"H", 1, "<p><a href=\"about:blankSearch\">Найти</a> <a href=\"http://example.org/\">x</a></p>");
    Call(form, u"Show", {Variant::Int32(4)});
    TMapFormDialog* dialog = DialogOf(form);
    QTextBrowser* browser = dialog->Browser();
    ASSERT_NE(browser, nullptr);
    // The browser is kept 20 pixels wider than the dialog, so its right edge is clipped. The rule
    // has to hold after a resize as well: 240 + 20 = 260.
    EXPECT_EQ(browser->geometry(), QRect(0, 0, dialog->width() + 20, dialog->height()));
    dialog->resize(240, 130);
    EXPECT_EQ(browser->geometry(), QRect(0, 0, 260, 130));
    EXPECT_TRUE(browser->toPlainText().contains("Найти"));

    // The signals are raised directly, so no link has to be hit with the mouse. Of the three
    // addresses just the first yields an event: the second lacks "about:blank" and the third has
    // nothing after it.
    emit browser->anchorClicked(QUrl("about:blankSearch"));
    emit browser->anchorClicked(QUrl("http://example.org/"));
    emit browser->anchorClicked(QUrl("about:blank"));
    ASSERT_EQ(Events.size(), 1u);
    EXPECT_FALSE(Events[0].HasSender);
    EXPECT_EQ(Events[0].Form, "H");
    EXPECT_EQ(Events[0].Text, "Search");
    // The return value and the event are independent. The bare address returns true and delivers
    // nothing; the next one returns false and still delivers a text.
    EXPECT_TRUE(FollowFormLink(*static_cast<TMapForm*>(form), "about:blank"));
    EXPECT_FALSE(FollowFormLink(*static_cast<TMapForm*>(form), "http://x/about:blankY"));
    EXPECT_EQ(Events.back().Text, "out:blankY") << "any address holding about:blank delivers all after its 11th character";

    // Code of a shown HTML form replaces the page at once.
    Put(form, u"Code", Variant::String(u"<b>Новая</b>"));
    // The same browser object is refilled, so the pointer stays good. A described form, by
    // contrast, waits for a rebuild.
    EXPECT_EQ(browser->toPlainText(), "Новая");
}

TEST_F(MapForms, ContextFormsOpenAtTheCursorAndTurnAtTheScreenEdges)
{
    IDispatch* form = AddForm(u"C", 0, "меню");
    Call(form, u"SetBounds", {Variant::Int32(0), Variant::Int32(0), Variant::Int32(200), Variant::Int32(100)});
    // The cursor moves on the real screen, so its size is used here and not the host's 1024 × 768.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QCursor::setPos(50, 60);
    if (QCursor::pos() != QPoint(50, 60)) GTEST_SKIP() << "this platform does not move the cursor";
    EXPECT_EQ(Invoke(form, u"ShowContext", DISPATCH_METHOD).Status, S_OK);
    TMapFormDialog* dialog = DialogOf(form);
    EXPECT_TRUE(dialog->isVisible());
    // The position given to SetBounds, (0, 0), is not used; the cursor decides.
    EXPECT_EQ(dialog->pos(), QPoint(50, 60));
    EXPECT_TRUE(dialog->ClosesOnDeactivation());
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);

    // Ten pixels from both edges there is no room for 200 × 100, so the window opens to the other
    // side. On an 800 × 600 screen the cursor is at (790, 590) and the window at (590, 490).
    QCursor::setPos(screen.width() - 10, screen.height() - 10);
    Call(form, u"ShowContext", {Variant::Bool(false)});
    EXPECT_EQ(dialog->pos(), QPoint(screen.width() - 10 - 200, screen.height() - 10 - 100)) << "left of and above the cursor";
    // Sent by hand, so the test does not depend on the platform really moving the focus.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(dialog, &deactivate);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Get(form, u"Visible"), Variant::Bool(false));
}

TEST_F(MapForms, ModalDockedAndVisibility)
{
    IDispatch* form = AddForm(u"M", 0, "модально");
    bool shownDuringCall = false;
    // Show with mode 1 blocks in its own event loop. The timer fires inside that loop, notes the
    // visibility and closes the window; without it the call would never return. The captured
    // locals outlive the timer for the same reason.
    QTimer::singleShot(0, [&] {
        shownDuringCall = DialogOf(form)->isVisible();
        DialogOf(form)->reject();
    });
    EXPECT_EQ(Call(form, u"Show", {Variant::Int32(1)}), Variant::Null());
    EXPECT_TRUE(shownDuringCall) << "mode 1 returns when the window closes";
    EXPECT_FALSE(DialogOf(form)->isVisible());

    IDispatch* docked = AddForm(u"Dock", 0, "слева");
    Call(docked, u"SetBounds", {Variant::Int32(0), Variant::Int32(0), Variant::Int32(120), Variant::Int32(50)});
    // Qt reports a child as visible only while its parents are, so the host must be shown for the
    // isVisible checks below.
    m_dockHost.show();
    Call(docked, u"Show", {Variant::Int32(6)});
    EXPECT_EQ(DialogOf(docked)->parentWidget(), &m_dockHost);
    // Mode 6 keeps the form's width of 120 and stretches its height to the host's 300.
    EXPECT_EQ(DialogOf(docked)->geometry(), QRect(0, 0, 120, 300)) << "the host's left edge";
    // A rebuild keeps the bounds the window had.
    Call(docked, u"SetBounds", {Variant::Int32(0), Variant::Int32(0), Variant::Int32(120), Variant::Int32(50)});
    Call(docked, u"Show", {Variant::Int32(9)});
    // Mode 9 keeps the height and takes the host's width: the top is 300 - 50 = 250. Without the
    // second SetBounds the rebuilt window would carry on with the height of 300 that docking left
    // had given it.
    EXPECT_EQ(DialogOf(docked)->geometry(), QRect(0, 250, 400, 50)) << "rebuilt, then the bottom edge";

    // Visible takes a Boolean and nothing else; even the number 0 is refused.
    EXPECT_EQ(Put(docked, u"Visible", Variant::Int32(0)).Status, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Put(docked, u"Visible", Variant::Bool(false)).Status, S_OK);
    EXPECT_FALSE(DialogOf(docked)->isVisible());
    Call(docked, u"Show", {Variant::Int32(9), Variant::Bool(false)});
    EXPECT_TRUE(DialogOf(docked)->isVisible());
    Call(docked, u"Hide");
    EXPECT_FALSE(DialogOf(docked)->isVisible());
    EXPECT_EQ(Put(docked, u"Caption", Variant::Int32(3)).Status, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Put(docked, u"Caption", Variant::String(u"Заголовок")).Status, S_OK);
    EXPECT_EQ(Get(docked, u"Caption"), Variant::String(u"Заголовок"));
}

TEST_F(MapForms, ADeletedFormHeldByAScriptKeepsItsWindow)
{
    IDispatch* form = AddForm(u"Kept", 0, "живу");
    Call(form, u"Show", {Variant::Int32(4)});
    // Stands for a script variable that still holds the form. The list drops its own reference in
    // Delete, so this one alone keeps the form and its window.
    form->AddRef();
    Call(Forms(), u"Delete", {Variant::Int32(0)});
    EXPECT_EQ(m_forms->Count(), 0);
    ASSERT_NE(DialogOf(form), nullptr);
    EXPECT_TRUE(DialogOf(form)->isVisible());
    // A QPointer turns null when its object is destroyed, so the check after Release reads no dead
    // pointer.
    QPointer<TMapFormDialog> dialog = DialogOf(form);
    form->Release();
    EXPECT_TRUE(dialog.isNull()) << "the window goes with its form";
}

}  // namespace
}  // namespace kartolo::test
