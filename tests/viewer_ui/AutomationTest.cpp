/*
 * Exercises the viewer's automation over D-Bus, with a real main window in this process and
 * clients on bus connections of their own. A test opens a map through Start(), asks the root
 * object for the Routes or Mobiles collection, follows the returned object paths to single items,
 * and compares the answers with the model behind the window. Window and client share one thread,
 * so waiting must keep the event loop running. Later tests cover reference counts, clients that
 * leave, a service name already taken, the interface description and the example script.
 */
#include <gtest/gtest.h>

#include "MainWindowFixture.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "base/Cp1251.h"
#include "model/MapDocument.h"
#include "model/MapFileWriter.h"
#include "model/MapObjects.h"
#include "support/CapturedMessages.h"
#include "support/MapFixtures.h"
#include "viewer/automation/AutomationServer.h"

namespace kartolo::test {
namespace {

const QString Service = "Kartolo.ZelKartolo";
const QString Root = "/ZelKartolo";
const QString IZelKartolo = "Kartolo.IZelKartolo";
const QString IZelKTRoutes = "Kartolo.IZelKTRoutes";
const QString IZelKTRoute = "Kartolo.IZelKTRoute";
const QString IZelKTMobiles = "Kartolo.IZelKTMobiles";
const QString IZelKTMobile = "Kartolo.IZelKTMobile";
const QString IUnknown = "Kartolo.IUnknown";
// NaN and the infinities can be sent as D-Bus doubles, so the tests pass them in as coordinates
// that must be refused.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A page with two library symbols: "Flag" 10 x 10 and "Car" 20 x 30.
std::string SymbolMapFile()
{
    TMapDocument doc;
    TMapPage* page = doc.Pages()->Page(doc.Pages()->Add());
    page->Params()->SetText(PageParam::PageName, "City");
    page->AddLayer();
    // The order gives Flag index 0 and Car index 1, and the different widths let the mobiles test
    // tell which symbol was taken.
    const std::pair<const char*, int> symbols[] = {{"Flag", 10}, {"Car", 20}};
    for (auto [name, width] : symbols) {
        TMapObject* symbol = doc.MapMarks()->Item(doc.MapMarks()->Add(ObjectBitmap));
        symbol->SetWidth(width);
        symbol->SetHeight(width == 10 ? 10 : 30);
        symbol->Params()->SetText(1, name);
    }
    return WriteTempFile("symbols.zcm", WriteMapFile(doc, 4));
}

// Runs the event loop until the condition holds or the time is up, and tells which of the two
// happened. The condition is tested before the deadline, so one that already holds succeeds
// without handling any event. Sleeping instead would stop the window from answering.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A client on a connection of its own, as another program is; its calls
// wait with the event loop running, so the window in this process answers.
class Client {
public:
    // Each client needs a name of its own, because Qt returns the existing connection when a name
    // is already in use. m_name is declared before m_bus and so is initialised first, which lets
    // the bus initialiser read it.
    explicit Client(QString name)
        : m_name(std::move(name)), m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name))
    {
    }
    // May follow an explicit Leave(). Disconnecting a name that is no longer known does nothing.
    ~Client() { Leave(); }
    void Leave()
    {
        // The connection closes only when no object refers to it.
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(m_name);
    }
    bool Connected() const { return m_bus.isConnected(); }
    QDBusConnection& Bus() { return m_bus; }

    // Sends one call to the service and returns the raw reply, errors included, for tests that
    // expect a refusal. BlockWithGui keeps events flowing while it waits; a plain block would stop
    // the window in this same thread from replying until the 10 seconds ran out.
    QDBusMessage Call(const QString& path, const QString& iface, const QString& method, const QVariantList& args = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(Service, path, iface, method);
        call.setArguments(args);
        return m_bus.call(call, QDBus::BlockWithGui, 10000);
    }
    // Expects a normal reply and returns its first value. A failed call is recorded and yields an
    // invalid QVariant, so the test carries on with zero or empty values.
    QVariant Value(const QString& path, const QString& iface, const QString& method, const QVariantList& args = {})
    {
        QDBusMessage reply = Call(path, iface, method, args);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply.arguments().value(0);
    }
    // Takes the object path out of the reply. A D-Bus object path cannot be empty, so a null
    // object arrives as "/".
    QString Path(const QString& path, const QString& iface, const QString& method, const QVariantList& args = {})
    {
        return Value(path, iface, method, args).value<QDBusObjectPath>().path();
    }
    // For methods whose two coordinates go both in and out. The caller passes starting values, and
    // getting them back unchanged means the object had nothing to answer.
    std::pair<double, double> Pair(const QString& path, const QString& iface, const QString& method,
                                   const QVariantList& args)
    {
        QDBusMessage reply = Call(path, iface, method, args);
        EXPECT_EQ(reply.arguments().size(), 2) << reply.errorMessage().toStdString();
        return {reply.arguments().value(0).toDouble(), reply.arguments().value(1).toDouble()};
    }
    QVariant Get(const QString& path, const QString& iface, const QString& property)
    {
        QDBusMessage reply = Call(path, "org.freedesktop.DBus.Properties", "Get", {iface, property});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << property.toStdString() << ": " << reply.errorMessage().toStdString();
        // Properties.Get wraps the value in a D-Bus variant, which has to be opened before the
        // QVariant inside can be converted.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    void Set(const QString& path, const QString& iface, const QString& property, const QVariant& value)
    {
        // The standard Set takes its value as a variant. Without the QDBusVariant wrapper the bare
        // type would be sent and the call's signature would not match.
        QDBusMessage reply =
            Call(path, "org.freedesktop.DBus.Properties", "Set", {iface, property, QVariant::fromValue(QDBusVariant(value))});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << property.toStdString() << ": " << reply.errorMessage().toStdString();
    }
    // Returns the number of references left on that object, as the reference test relies on.
    uint Release(const QString& path) { return Value(path, IUnknown, "Release").toUInt(); }
    uint AddRef(const QString& path) { return Value(path, IUnknown, "AddRef").toUInt(); }

private:
    QString m_name;
    QDBusConnection m_bus;
};

// Opens the main window with automation registered and counts requests to end the application. The
// client belongs to the fixture, so it is connected before any window is opened.
class AutomationTest : public MainWindowTest {
protected:
    TMap& Start(std::vector<std::string> arguments)
    {
        // The checks here are EXPECT because ASSERT cannot be used in a function that returns a
        // value; hence the second test of the pointer below.
        TMap& map = Open(std::move(arguments));
        EXPECT_TRUE(map.Automation() && map.Automation()->Registered());
        // Replaces the action run after the last release with a counter, so that the test process
        // goes on and the number of requests can be checked.
        if (map.Automation()) map.Automation()->SetTerminate([this] { ++terminations; });
        return map;
    }
    TAutomationServer& Server() const { return *window->Automation(); }
    // Dereferences the current page's layer, so it may only be used with a map open.
    TMapObjects& Routes() const { return *session->RoutesLayer(); }
    TMapObjects& Mobiles() const { return *session->MobilesLayer(); }

    Client client{"automation-test-client"};
    int terminations = 0;
};

TEST_F(AutomationTest, TheRootShowsTheWindowSwitchesPagesAndOpensMaps)
{
    Start({TwoPageMapFile()});
    EXPECT_EQ(client.Get(Root, IZelKartolo, "Version").toString(), "1.00");

    EXPECT_TRUE(client.Get(Root, IZelKartolo, "Visible").toBool());
    client.Set(Root, IZelKartolo, "Visible", false);
    EXPECT_FALSE(window->isVisible());
    client.Set(Root, IZelKartolo, "Visible", true);
    EXPECT_TRUE(window->isVisible());

    EXPECT_EQ(client.Get(Root, IZelKartolo, "CurrentPage").toInt(), 0);
    client.Set(Root, IZelKartolo, "CurrentPage", 1);
    EXPECT_EQ(Pages().CurrentPageIndex(), 1);
    EXPECT_EQ(session->Page(), &Page(1));
    // With two pages the valid indexes are 0 and 1, so 2 is the first one past the end. Set()
    // expects a normal reply, which means a bad index is ignored and not answered with an error.
    for (int bad : {-1, 2, INT_MAX}) {
        client.Set(Root, IZelKartolo, "CurrentPage", bad);
        EXPECT_EQ(client.Get(Root, IZelKartolo, "CurrentPage").toInt(), 1) << bad;
    }
    client.Set(Root, IZelKartolo, "CurrentPage", 0);

    ASSERT_TRUE(session->RoutesLayer());
    EXPECT_TRUE(client.Get(Root, IZelKartolo, "RoutesVisible").toBool());
    client.Set(Root, IZelKartolo, "RoutesVisible", false);
    EXPECT_FALSE(Routes().Visible());
    client.Set(Root, IZelKartolo, "RoutesVisible", true);
    EXPECT_TRUE(Routes().Visible());
    client.Value(Root, IZelKartolo, "Repaint");

    client.Value(Root, IZelKartolo, "Open", {QString::fromStdString(SymbolMapFile())});
    // The two-page map has been replaced by the one-page symbol map, so the count shows that the
    // open took effect.
    EXPECT_EQ(Pages().Count(), 1);
    EXPECT_EQ(terminations, 0);
}

TEST_F(AutomationTest, WithoutAMapTheCollectionsAreNullAndNothingIsWritten)
{
    Start({});
    EXPECT_EQ(client.Path(Root, IZelKartolo, "Routes"), "/");
    EXPECT_EQ(client.Path(Root, IZelKartolo, "Mobiles"), "/");
    EXPECT_FALSE(client.Get(Root, IZelKartolo, "RoutesVisible").toBool());
    // There is no layer to show, so the write is accepted and has no effect.
    client.Set(Root, IZelKartolo, "RoutesVisible", true);
    // The two null paths above must not count as references, or a client would owe releases for
    // objects it never received.
    EXPECT_EQ(Server().AutomationObjectCount(), 0u);
    // A name that is no map, of any length, is only a failed open.
    client.Value(Root, IZelKartolo, "Open", {QString(1 << 20, QChar(0x416))});
    EXPECT_EQ(client.Get(Root, IZelKartolo, "Version").toString(), "1.00");
}

TEST_F(AutomationTest, RoutesAreReadInsertedEditedAndDeleted)
{
    Start({TwoPageMapFile()});
    const QString routes = client.Path(Root, IZelKartolo, "Routes");
    // Each request gives a new object with its own path, though both stand for the same layer.
    const QString again = client.Path(Root, IZelKartolo, "Routes");
    EXPECT_TRUE(routes.startsWith("/ZelKartolo/"));
    EXPECT_NE(routes, again);
    client.Value(routes, IZelKTRoutes, "_initialize_", {7});

    client.Value(routes, IZelKTRoutes, "Insert", {0, QString::fromUtf8("Маршрут")});
    // One route exists, so an insert may go to 0 or 1, and 2 is the first index refused. Bad
    // indexes get a normal reply and change nothing.
    for (int bad : {-1, 2, INT_MAX, INT_MIN}) client.Value(routes, IZelKTRoutes, "Insert", {bad, "x"});
    // Inserted through the other path at index 0, which moves the first route to index 1. The
    // count of 2 read next shows that both objects work on one layer.
    client.Value(again, IZelKTRoutes, "Insert", {0, QString(1 << 20, 'n')});
    ASSERT_EQ(client.Get(again, IZelKTRoutes, "Count").toInt(), 2);
    TMapObject& first = *Routes().Item(1);
    // The model keeps its text in code page 1251, while D-Bus strings are Unicode, so the expected
    // text is converted before comparing.
    EXPECT_EQ(first.Params()->GetText(1), Cp1251::FromUtf8("Маршрут"));
    EXPECT_EQ(first.LineWidth(), 1);
    EXPECT_EQ(first.Type(), ObjectPolyline);
    EXPECT_EQ(Routes().Item(0)->Params()->GetText(1).size(), size_t(1 << 20));

    EXPECT_EQ(client.Path(routes, IZelKTRoutes, "Items", {2}), "/");
    EXPECT_EQ(client.Path(routes, IZelKTRoutes, "Items", {-1}), "/");
    const QString route = client.Path(routes, IZelKTRoutes, "Items", {1});
    client.Value(route, IZelKTRoute, "Insert", {0, -55.75, 37.62});
    client.Value(route, IZelKTRoute, "Insert", {1, -55.76, 37.63});
    client.Value(route, IZelKTRoute, "Insert", {1, NaN, 37.0});
    client.Value(route, IZelKTRoute, "Insert", {1, 10.0, Inf});
    // 1e300 is finite as a double but far beyond the range of a float, which ends near 3.4e38. A
    // check for NaN and infinity on the double alone would let it through.
    client.Value(route, IZelKTRoute, "Insert", {1, 1e300, 1.0});
    client.Value(route, IZelKTRoute, "Insert", {99, 1.0, 1.0});
    // Of the six inserts only the first two count. The others carry a coordinate that cannot be
    // used or an index past the end.
    ASSERT_EQ(client.Get(route, IZelKTRoute, "PointsCount").toInt(), 2);

    auto [lat, lon] = client.Pair(route, IZelKTRoute, "GetPoint", {1, 0.0, 0.0});
    EXPECT_NEAR(lat, -55.76, 1e-4);
    EXPECT_NEAR(lon, 37.63, 1e-4);
    // Nothing to answer: the values passed in come back.
    EXPECT_EQ(client.Pair(route, IZelKTRoute, "GetPoint", {2, 1.5, 2.5}), std::make_pair(1.5, 2.5));
    // The most negative index is tried as well as the first one past the end, so both sides of the
    // range are covered.
    EXPECT_EQ(client.Pair(route, IZelKTRoute, "GetPoint", {INT_MIN, 1.5, 2.5}), std::make_pair(1.5, 2.5));

    // A copy, not a reference, so that the comparison after the two refused calls is with the old
    // position.
    const TPoint before = first.GetTopCoord(0);
    client.Value(route, IZelKTRoute, "SetPoint", {0, NaN, NaN});
    client.Value(route, IZelKTRoute, "SetPoint", {5, 1.0, 1.0});
    EXPECT_EQ(first.GetTopCoord(0), before);
    client.Value(route, IZelKTRoute, "SetPoint", {0, -55.74, 37.61});
    std::tie(lat, lon) = client.Pair(route, IZelKTRoute, "GetPoint", {0, 0.0, 0.0});
    EXPECT_NEAR(lat, -55.74, 1e-4);

    const double length = client.Get(route, IZelKTRoute, "Length").toDouble();
    // The property is the model's length times 0.01 times the page's Discret. A model length of
    // 50000 with a Discret of 5, for example, would give 2500. Both sides are compared as floats.
    EXPECT_FLOAT_EQ(float(length), float(double(first.Length()) * 0.01 * Page(0).Discret()));
    // The ends are 0.02 degrees apart in latitude and in longitude, roughly 2.5 km at this
    // latitude. A value above 1000 therefore fits metres and not kilometres.
    EXPECT_GT(length, 1000);
    // A distance of 0 gives the first vertex, and one far past the end stops at the last vertex.
    // NaN names no place on the route, so the passed values come back.
    std::tie(lat, lon) = client.Pair(route, IZelKTRoute, "GetPathCoord", {0.0, 9.0, 9.0});
    EXPECT_NEAR(lat, -55.74, 1e-4);
    std::tie(lat, lon) = client.Pair(route, IZelKTRoute, "GetPathCoord", {1e9, 9.0, 9.0});
    EXPECT_NEAR(lat, -55.76, 1e-4);
    EXPECT_EQ(client.Pair(route, IZelKTRoute, "GetPathCoord", {NaN, 9.0, 8.0}), std::make_pair(9.0, 8.0));

    // Pairs of width given and width kept. 0 and -7 become 1, while 300 keeps only its low byte:
    // 300 - 256 = 44. The low byte of -7 would be 249, so negative widths are raised to 1 before
    // the value is narrowed.
    const std::pair<int, int> widths[] = {{5, 5}, {0, 1}, {-7, 1}, {300, 44}};
    for (auto [given, kept] : widths) {
        client.Set(route, IZelKTRoute, "LineWidth", given);
        EXPECT_EQ(client.Get(route, IZelKTRoute, "LineWidth").toInt(), kept) << given;
    }
    client.Set(route, IZelKTRoute, "Color", 0x0000FF);
    EXPECT_EQ(first.Color(), 0x0000FF);
    EXPECT_EQ(client.Get(route, IZelKTRoute, "Color").toInt(), 0x0000FF);

    // Vertex 7 does not exist and is ignored. Deleting vertex 0 then leaves one of the two.
    client.Value(route, IZelKTRoute, "Delete", {7});
    client.Value(route, IZelKTRoute, "Delete", {0});
    EXPECT_EQ(first.TopsCount(), 1);

    client.Value(routes, IZelKTRoutes, "Delete", {99});
    client.Value(routes, IZelKTRoutes, "Delete", {0});
    // The long-named route at index 0 is gone, so the other one moved from index 1 to 0. Its
    // automation object still answers below, as it is tied to the route and not to the index it
    // was fetched by.
    EXPECT_EQ(Routes().Count(), 1);
    // The route object keeps the deleted-from layer's object alive.
    EXPECT_EQ(client.Get(route, IZelKTRoute, "PointsCount").toInt(), 1);
}

TEST_F(AutomationTest, ActiveRouteIsTheSelectedRouteAndTheCountSelectsNone)
{
    Start({TwoPageMapFile()});
    const QString routes = client.Path(Root, IZelKartolo, "Routes");
    client.Value(routes, IZelKTRoutes, "Insert", {0, "a"});
    client.Value(routes, IZelKTRoutes, "Insert", {1, "b"});
    // -1 is what a reader gets when no route is selected, but it is not accepted as a value to
    // write, as the loop below shows.
    EXPECT_EQ(client.Get(routes, IZelKTRoutes, "ActiveRoute").toInt(), -1);
    client.Set(routes, IZelKTRoutes, "ActiveRoute", 1);
    EXPECT_EQ(session->SelectedRoute(), Routes().Item(1));
    EXPECT_EQ(client.Get(routes, IZelKTRoutes, "ActiveRoute").toInt(), 1);
    for (int ignored : {-1, 3, INT_MAX}) client.Set(routes, IZelKTRoutes, "ActiveRoute", ignored);
    EXPECT_EQ(session->SelectedRoute(), Routes().Item(1));
    // Two routes exist, so 2 equals the count. That one value clears the selection, while -1 and
    // anything above the count leave it alone.
    client.Set(routes, IZelKTRoutes, "ActiveRoute", 2);
    EXPECT_EQ(session->SelectedRoute(), nullptr);
    EXPECT_EQ(client.Get(routes, IZelKTRoutes, "ActiveRoute").toInt(), -1);
    // Deleting the selected route keeps the session's rule.
    client.Set(routes, IZelKTRoutes, "ActiveRoute", 0);
    client.Value(routes, IZelKTRoutes, "Delete", {0});
    EXPECT_EQ(session->SelectedRoute(), nullptr);
}

TEST_F(AutomationTest, MobilesArePlacedByTheirCentreWithTheSymbolThePictureNames)
{
    Start({SymbolMapFile()});
    const QString mobiles = client.Path(Root, IZelKartolo, "Mobiles");
    ASSERT_NE(mobiles, "/");
    // One kind of picture argument with the symbol index it must lead to and that symbol's width,
    // which the mobile takes over.
    struct Row {
        QVariant picture;
        int markIndex;
        int width;
    };
    // A string is looked up by symbol name and an integer is taken as an index. An unknown or
    // empty name, or a double even with the value 1.0, falls back to symbol 0, the Flag of width
    // 10.
    const Row rows[] = {{QString("Car"), 1, 20},     {QString("Nobody"), 0, 10}, {1, 1, 20},
                        {QVariant(1.0), 0, 10},       {QString(""), 0, 10}};
    for (const Row& row : rows) {
        // The picture may be of several types, so it travels as a D-Bus variant and needs the
        // extra wrapper.
        client.Value(mobiles, IZelKTMobiles, "Insert",
                     {0, -55.75, 37.62, QVariant::fromValue(QDBusVariant(row.picture)), QString::fromUtf8("Машина")});
        ASSERT_GT(Mobiles().Count(), 0);
        // Every insert goes to index 0, so the newest mobile is always first and the one from the
        // first row sinks to the end. It is fetched from there as the car further down.
        const TMapObject& mobile = *Mobiles().Item(0);
        EXPECT_EQ(mobile.Type(), ObjectSymbolRef);
        EXPECT_EQ(mobile.MarkIndex(), row.markIndex) << row.picture.toString().toStdString();
        EXPECT_EQ(mobile.Width(), row.width);
        EXPECT_EQ(mobile.Params()->GetText(1), Cp1251::FromUtf8("Машина"));
        // No symbol of the list is shown until the colour says which.
        EXPECT_EQ(uint32_t(mobile.Color()) >> 24, 0xFFu);
    }
    const int count = Mobiles().Count();
    const auto picture = QVariant::fromValue(QDBusVariant(QString("Car")));
    // An index equal to the count would append, so the first one refused above the range is count
    // + 1.
    for (const QVariantList& bad : {QVariantList{0, NaN, 37.0, picture, "x"}, QVariantList{0, 1.0, -Inf, picture, "x"},
                                    QVariantList{count + 1, 1.0, 1.0, picture, "x"}, QVariantList{-1, 1.0, 1.0, picture, "x"}})
        client.Value(mobiles, IZelKTMobiles, "Insert", bad);
    ASSERT_EQ(client.Get(mobiles, IZelKTMobiles, "Count").toInt(), count);

    const QString car = client.Path(mobiles, IZelKTMobiles, "Items", {count - 1});
    EXPECT_EQ(client.Path(mobiles, IZelKTMobiles, "Items", {count}), "/");
    auto [lat, lon] = client.Pair(car, IZelKTMobile, "GetCoord", {0.0, 0.0});
    EXPECT_NEAR(lat, -55.75, 1e-3);
    EXPECT_NEAR(lon, 37.62, 1e-3);
    const TMapObject& mobile = *Mobiles().Item(count - 1);
    const TPoint centre = Page(0).GeoToLinearCoord(-55.75f, 37.62f);
    // The model stores the top left corner, while automation speaks of the centre. For the 20 x 30
    // car the corner lies 10 to the left of the centre and 15 above it.
    EXPECT_EQ(mobile.X(), centre.X - mobile.Width() / 2);
    EXPECT_EQ(mobile.Y(), centre.Y - mobile.Height() / 2);

    // One unusable coordinate refuses the whole call, so the valid longitude must not be applied
    // on its own.
    client.Value(car, IZelKTMobile, "SetCoord", {NaN, 37.7});
    EXPECT_EQ(mobile.X(), centre.X - mobile.Width() / 2);
    client.Value(car, IZelKTMobile, "SetCoord", {-55.70, 37.70});
    std::tie(lat, lon) = client.Pair(car, IZelKTMobile, "GetCoord", {0.0, 0.0});
    EXPECT_NEAR(lat, -55.70, 1e-3);
    EXPECT_NEAR(lon, 37.70, 1e-3);

    client.Set(car, IZelKTMobile, "Caption", QString::fromUtf8("Экипаж 7"));
    EXPECT_EQ(client.Get(car, IZelKTMobile, "Caption").toString(), QString::fromUtf8("Экипаж 7"));
    // The arguments are the text, the x and y offsets, the size and the colour, each checked
    // below. The long text must arrive uncut.
    client.Value(car, IZelKTMobile, "SetCaption", {QString(1 << 20, 'c'), 3, 4, 12, 0xFF});
    EXPECT_EQ(mobile.Params()->GetText(2).size(), size_t(1 << 20));
    EXPECT_EQ(mobile.CaptionX(), 3);
    EXPECT_EQ(mobile.CaptionY(), 4);
    EXPECT_EQ(mobile.CaptionSize(), 12);
    EXPECT_EQ(mobile.CaptionColor(), 0xFF);
    // Through the model's setter: a library symbol that is no symbol list
    // has no symbol to show, whatever the top byte asks for.
    client.Set(car, IZelKTMobile, "Color", 0x01123456);
    // The colour travels as a signed int and 0xFF123456 is negative in that form, so it is cast
    // before the comparison.
    EXPECT_EQ(uint32_t(client.Get(car, IZelKTMobile, "Color").toInt()), 0xFF123456u);

    // For deleting, the count itself is already out of range, unlike for inserting.
    for (int bad : {-1, count, INT_MAX}) client.Value(mobiles, IZelKTMobiles, "Delete", {bad});
    client.Value(mobiles, IZelKTMobiles, "Delete", {0});
    EXPECT_EQ(Mobiles().Count(), count - 1);
}

TEST_F(AutomationTest, ReferencesAreCountedAndTheLastReleaseEndsTheApplication)
{
    Start({TwoPageMapFile()});
    // The root starts without references, so this is the first. Handing out the routes object adds
    // another, which makes the total of 2 below.
    EXPECT_EQ(client.AddRef(Root), 1u);
    const QString routes = client.Path(Root, IZelKartolo, "Routes");
    EXPECT_EQ(Server().AutomationObjectCount(), 2u);
    // A successful QueryInterface returns the same path and adds a reference. The second id is the
    // well-known one of IUnknown. The object then has three references, and the server's total
    // with the root is 4.
    EXPECT_EQ(client.Path(routes, IUnknown, "QueryInterface", {"{5e3c9d1b-84f2-4a07-b6e9-0d2a71c8f543}"}), routes);
    EXPECT_EQ(client.Path(routes, IUnknown, "QueryInterface", {"{00000000-0000-0000-C000-000000000046}"}), routes);
    EXPECT_EQ(Server().AutomationObjectCount(), 4u);
    // A well-formed id of an interface that is not offered and a text that is no id at all get the
    // same error. The total afterwards shows that a refusal adds no reference.
    for (const QString& iid : {QString("{00020400-0000-0000-C000-000000000046}"), QString("{F0B25D93-6E18-4C7A-A5D0-3B84C9E27F16}"),
                               QString(1 << 20, 'x')}) {
        QDBusMessage reply = client.Call(routes, IUnknown, "QueryInterface", {iid});
        EXPECT_EQ(reply.errorName(), "Kartolo.Error.NoInterface");
    }
    EXPECT_EQ(Server().AutomationObjectCount(), 4u);

    // Another client cannot release what it does not hold.
    Client other("automation-test-other");
    // The answer is the unchanged count of this object, 3, because references are kept for each
    // client.
    EXPECT_EQ(other.Release(routes), 3u);
    EXPECT_EQ(Server().AutomationObjectCount(), 4u);

    EXPECT_EQ(client.Release(routes), 2u);
    EXPECT_EQ(client.Release(routes), 1u);
    EXPECT_EQ(client.Release(routes), 0u);
    // With the last reference the object leaves the bus, so its path gives an error. Call() is
    // used here because Value() would record that error as a failure.
    EXPECT_EQ(client.Call(routes, IZelKTRoutes, "Insert", {0, "x"}).type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(Server().ObjectsAlive(), 0);
    // Gives a queued request to terminate the chance to run. There must be none, as the client
    // still holds the root.
    QCoreApplication::processEvents();
    EXPECT_EQ(terminations, 0);

    EXPECT_EQ(client.Release(Root), 0u);
    // One release too many stays at 0 and must not ask for a second termination.
    EXPECT_EQ(client.Release(Root), 0u);
    // The request arrives through the event loop and not inside the Release() call, so it has to
    // be waited for.
    EXPECT_TRUE(WaitUntil([&] { return terminations > 0; }));
    EXPECT_EQ(terminations, 1);
    // The root stays for whoever comes next.
    EXPECT_EQ(client.Get(Root, IZelKartolo, "Version").toString(), "1.00");
}

TEST_F(AutomationTest, AClientThatLeavesWithoutReleasingGivesItsReferencesBack)
{
    Start({SymbolMapFile()});
    EXPECT_EQ(client.AddRef(Root), 1u);
    {
        // The inner scope ends the connection through the destructor without a single Release(),
        // as a crashed program would.
        Client leaving("automation-test-leaving");
        leaving.AddRef(Root);
        leaving.Path(Root, IZelKartolo, "Routes");
        leaving.Path(Root, IZelKartolo, "Mobiles");
        // One root reference for each of the two clients plus the routes and mobiles objects makes
        // 4. ObjectsAlive() leaves the root out and gives 2.
        EXPECT_EQ(Server().AutomationObjectCount(), 4u);
        EXPECT_EQ(Server().ObjectsAlive(), 2);
    }
    // The server learns of the departure through its event loop. Only the fixture client's
    // reference to the root remains, so the application must not end yet.
    EXPECT_TRUE(WaitUntil([&] { return Server().AutomationObjectCount() == 1; }));
    EXPECT_EQ(Server().ObjectsAlive(), 0);
    EXPECT_EQ(terminations, 0);
    client.Leave();
    // Now the last holder has gone too, and leaving has the same effect as a final Release().
    EXPECT_TRUE(WaitUntil([&] { return terminations == 1; }));
}

TEST_F(AutomationTest, WhenTheNameIsTakenTheViewerWorksWithoutAutomation)
{
    // The client must take the name before the window opens. The window is then opened with
    // Open(), because Start() expects the registration to succeed.
    ASSERT_TRUE(client.Bus().registerService(Service));
    CapturedMessages messages;
    Open({TwoPageMapFile()});
    EXPECT_FALSE(window->Automation()->Registered());
    // The message may appear only after events have been handled, so it is waited for before the
    // texts are compared.
    EXPECT_TRUE(WaitUntil([&] { return !messages.texts.empty(); }));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Factory register FAILED."});
    EXPECT_EQ(Pages().Count(), 2);
    // Gives the name back so that later tests can register it.
    client.Bus().unregisterService(Service);
}

// "Name(in)(out)" for methods, "Name type access" for properties, by interface.
using Members = std::map<QString, std::set<QString>>;

// Turns introspection XML into sets that can be compared without regard to the order of the
// members. A method's arguments are child elements, so the method is entered only at its end tag,
// when both lists are complete. One that takes an int and a double and returns a double becomes
// "Name(id)(d)".
Members ReadMembers(const QString& xml)
{
    Members members;
    QXmlStreamReader reader(xml);
    QString iface, method, in, out;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto attr = [&](const char* name) { return reader.attributes().value(name).toString(); };
        if (reader.isStartElement()) {
            if (reader.name() == u"interface") iface = attr("name");
            // The argument lists start afresh with each method, or they would grow from one to the
            // next.
            if (reader.name() == u"method") method = attr("name"), in.clear(), out.clear();
            // An argument without a direction counts as an input, which is the D-Bus default for
            // methods.
            if (reader.name() == u"arg") (attr("direction") == "out" ? out : in) += attr("type");
            if (reader.name() == u"property")
                members[iface].insert(attr("name") + ' ' + attr("type") + ' ' + attr("access"));
        } else if (reader.isEndElement() && reader.name() == u"method") {
            members[iface].insert(method + '(' + in + ")(" + out + ')');
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return members;
}

// The installed description is what the objects answer, member for member.
TEST_F(AutomationTest, TheInterfaceDescriptionIsWhatTheObjectsAnswer)
{
    Start({SymbolMapFile()});
    QFile file(KARTOLO_SOURCE "/data/dbus/Kartolo.ZelKartolo.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Members described = ReadMembers(QString::fromUtf8(file.readAll()));
    // The five interfaces compared below and the IUnknown they share.
    ASSERT_EQ(described.size(), 6u);

    const QString routes = client.Path(Root, IZelKartolo, "Routes");
    // A route and a mobile have to exist, or the item paths requested below would be "/" and there
    // would be nothing to introspect.
    client.Value(routes, IZelKTRoutes, "Insert", {0, "r"});
    const QString mobiles = client.Path(Root, IZelKartolo, "Mobiles");
    client.Value(mobiles, IZelKTMobiles, "Insert", {0, 1.0, 1.0, QVariant::fromValue(QDBusVariant(0)), "m"});
    const std::pair<QString, QString> objects[] = {{Root, IZelKartolo},
                                                   {routes, IZelKTRoutes},
                                                   {client.Path(routes, IZelKTRoutes, "Items", {0}), IZelKTRoute},
                                                   {mobiles, IZelKTMobiles},
                                                   {client.Path(mobiles, IZelKTMobiles, "Items", {0}), IZelKTMobile}};
    for (const auto& [path, iface] : objects) {
        // Only the object's own interface and IUnknown are compared by name, so the standard D-Bus
        // interfaces in the answer do not matter.
        const Members answered =
            ReadMembers(client.Value(path, "org.freedesktop.DBus.Introspectable", "Introspect").toString());
        ASSERT_TRUE(described.count(iface)) << iface.toStdString();
        EXPECT_EQ(answered.at(iface), described.at(iface)) << iface.toStdString();
        EXPECT_EQ(answered.at("Kartolo.IUnknown"), described.at("Kartolo.IUnknown")) << path.toStdString();
    }
}

// The documented example, run as a user would run it, against this window.
TEST_F(AutomationTest, TheDocumentedExampleLaysARouteAndDrivesACarAlongIt)
{
    Start({SymbolMapFile()});
    QProcess example;
    // Error output is merged in, so that a Python traceback shows up in the failure message below.
    example.setProcessChannelMode(QProcess::MergedChannels);
    example.start("/usr/bin/python3", {KARTOLO_SOURCE "/docs/automation-example.py", QString::fromStdString(SymbolMapFile())});
    // The script calls back into this process, so the event loop must run while it works;
    // QProcess::waitForFinished() would leave its calls unanswered. A script that could not start
    // also counts as not running, and the check of its output catches that.
    ASSERT_TRUE(WaitUntil([&] { return example.state() == QProcess::NotRunning; }, 60000));
    const std::string output = example.readAll().toStdString();
    ASSERT_EQ(example.exitCode(), 0) << output;
    EXPECT_NE(output.find("route: 3 points"), std::string::npos) << output;
    ASSERT_EQ(Routes().Count(), 1);
    EXPECT_EQ(Routes().Item(0)->TopsCount(), 3);
    EXPECT_EQ(Routes().Item(0)->LineWidth(), 3);
    ASSERT_EQ(Mobiles().Count(), 1);
    const TMapObject& car = *Mobiles().Item(0);
    // Vertex 2 is the last of the three. The car must end there with its centre, not its corner,
    // and the tolerance of 2 leaves room for rounding to whole map units.
    const TPoint end = Routes().Item(0)->GetTopCoord(2);
    EXPECT_NEAR(car.X() + car.Width() / 2, end.X, 2);
    EXPECT_NEAR(car.Y() + car.Height() / 2, end.Y, 2);
    // The fixture's own client takes no reference in this test, so the application ends as soon as
    // the script's references are gone.
    EXPECT_TRUE(WaitUntil([&] { return terminations == 1; }));
    EXPECT_EQ(Server().AutomationObjectCount(), 0u);
}

}  // namespace
}  // namespace kartolo::test
