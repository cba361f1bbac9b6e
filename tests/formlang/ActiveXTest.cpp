/*
 * Builds small forms from source text and checks how a panel turns the class id in its GUID
 * property into a live child component. The id is looked up among the registered components, the
 * match is created and sized to the panel, and its automation object is handed out through the
 * Interface property. Registration must therefore come before a form is built. In design mode the
 * component still exists but stays hidden behind a painted placeholder.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "FormTestKit.h"
#include "control/Zelcitymap.h"
#include "formlang/ActiveXRegistry.h"
#include "formlang/OwnComponents.h"
#include "formlang/TextBanner.h"
#include "formlang/ZDActiveX.h"
#include "formlang/core/FormObject.h"
#include "script/DispatchHost.h"

namespace kartolo::test {
namespace {

const std::string BannerId = CLSID_ZDTextBanner.ToString();
const std::string MapId = CLSID_ZelCityMap.ToString();

// Yields the source of a form with a single panel named X. The size argument is pasted in as raw
// attributes, so a caller can replace the fixed size with an alignment.
std::string Panel(const std::string& guid, const char* size = "Width=\"200\" Height=\"60\"")
{
    return "FORM{TZDACTIVEX(Name=\"X\" " + std::string(size) + " GUID=\"" + guid + "\")}";
}

class ActiveX : public ::testing::Test {
protected:
    // Runs before each test, so registration is repeated when several tests share a process.
    void SetUp() override { RegisterOwnComponents(); }
};

TEST_F(ActiveX, TheClassIdChoosesTheHostedComponent)
{
    TTestForm form(Panel(BannerId));
    ASSERT_EQ(form.Message, "");
    auto& panel = static_cast<TZDActiveX&>(form.Widget("X"));
    ASSERT_NE(panel.Hosted(), nullptr);
    auto* banner = dynamic_cast<TTextBanner*>(panel.Hosted()->Component());
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 200, 60)) << "it fills the panel";
    EXPECT_EQ(panel.ProgID(), ProgID_ZDTextBanner);
    // The lower-case name is deliberate: property lookup ignores case, and other tests read the
    // same value as "GUID".
    EXPECT_EQ(Text(form.Store("X"), "guid"), BannerId);

    // Interface is the component's automation object.
    IDispatch* automation = form.Store("X").Get("Interface").Automation;
    ASSERT_EQ(automation, banner->AutomationObject());
    // Written through automation, then read both from the widget and back through automation,
    // which shows that the two share one text.
    Put(automation, u"Text", Variant::String(u"Привет"));
    EXPECT_EQ(banner->text(), "Привет");
    EXPECT_EQ(Get(automation, u"Text"), Variant::String(u"Привет"));

    // Through the control's script object, as a form script reaches it.
    Ref<TFormObject> object = MakeRef<TFormObject>(form.Store("X"));
    Variant viaScript = Get(object.Get(), u"Interface");
    EXPECT_EQ(viaScript.DispatchValue(), automation);

    panel.resize(300, 90);
    EXPECT_EQ(banner->size(), QSize(300, 90));
}

TEST_F(ActiveX, UnknownAndMalformedClassIds)
{
    // Well formed but not registered: the panel keeps the id as its property value, yet has no
    // component, no ProgID and a null Interface.
    TTestForm form(Panel("{00000000-1111-2222-3333-444444444444}"));
    auto& panel = static_cast<TZDActiveX&>(form.Widget("X"));
    EXPECT_EQ(panel.Hosted(), nullptr) << "an unknown id leaves the panel empty";
    EXPECT_EQ(panel.ProgID(), "");
    EXPECT_EQ(Text(form.Store("X"), "GUID"), "{00000000-1111-2222-3333-444444444444}");
    EXPECT_EQ(form.Store("X").Get("Interface").Automation, nullptr);

    // Assigning a registered id later creates the component, so the rejected values that follow
    // have something they could wrongly remove.
    ASSERT_TRUE(form.Store("X").SetText("GUID", BannerId));
    ASSERT_NE(panel.Hosted(), nullptr);
    // Among these are an id without braces and one whose last group has 11 digits instead of 12.
    // SetText reports failure, and both the component and the stored id stay as they were.
    for (const char* bad : {"", "E170848A-6751-4D85-B882-516B28B5F63D", "{E170848A-6751-4D85-B882-516B28B5F63}", "{x}"})
        EXPECT_FALSE(form.Store("X").SetText("GUID", bad)) << bad;
    EXPECT_NE(panel.Hosted(), nullptr) << "a malformed id changes nothing";
    EXPECT_EQ(Text(form.Store("X"), "GUID"), BannerId);
    EXPECT_FALSE(form.Store("X").SetValue("GUID", Variant::Int32(1)));
    EXPECT_TRUE(form.Store("X").SetText("Interface", "x")) << "accepted and ignored";
}

TEST_F(ActiveX, AFormCanHoldTheMapControl)
{
    TTestForm form(Panel(MapId, "Align=\"Client\""));
    auto& panel = static_cast<TZDActiveX&>(form.Widget("X"));
    auto* map = dynamic_cast<TZelCityMap*>(panel.Hosted()->Component());
    ASSERT_NE(map, nullptr);
    IDispatch* automation = form.Store("X").Get("Interface").Automation;
    // The map hands out its document, not the widget, as its automation object. The cast picks the
    // IDispatch base so that the two pointers compare as the same type.
    EXPECT_EQ(automation, static_cast<IDispatch*>(map->Document()));
    EXPECT_EQ(Get(Get(automation, u"Pages").DispatchValue(), u"Count"), Variant::Int32(1));
}

TEST_F(ActiveX, DesignModeShowsThePlaceholderInsteadOfTheComponent)
{
    TTestForm form(Panel(BannerId), true);
    auto& panel = static_cast<TZDActiveX&>(form.Widget("X"));
    ASSERT_NE(panel.Hosted(), nullptr);
    EXPECT_TRUE(panel.Hosted()->isHidden());
    const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0)) << "the frame";
    EXPECT_EQ(image.pixel(199, 59), qRgb(0, 0, 0));
    // Colours are stored with red in the low byte, so 0x7F7FFF is red FF, green 7F, blue 7F. The
    // point lies clear of both the frame and the text.
    EXPECT_EQ(image.pixel(190, 50), qRgb(0xFF, 0x7F, 0x7F)) << "the fill 0x7F7FFF";
    // Counts text pixels by their red channel: the fill has red 255 and is skipped, while dark
    // text falls below 128. QRect's bottom() and right() are inclusive, hence the <= in the loops.
    auto darkIn = [&](QRect area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) dark += qRed(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(darkIn(QRect(5, 5, 100, 12)), 30) << "\"ActiveX компонент\" at (5, 5)";
    EXPECT_GT(darkIn(QRect(5, 20, 100, 12)), 30) << "the ProgID at (5, 20)";
    // A patch beside the text has no dark pixel, so the counts above come from the two lines of
    // text and not from the fill.
    EXPECT_EQ(darkIn(QRect(150, 5, 40, 40)), 0);

    panel.SetDesignMarks(false);
    EXPECT_FALSE(panel.Hosted()->isHidden());
}

}  // namespace
}  // namespace kartolo::test
