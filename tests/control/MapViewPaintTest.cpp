// The map control's paint path: panning moves the last picture and paints
// strips, which must give exactly the picture of a whole paint; long paints
// go on in slices and a new view drops the stale one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <string>

#include "control/MapViewPaint.h"
#include "control/Zelcitymap.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "networks/MapCommNode.h"
#include "render/PagePainter.h"

namespace kartolo {
namespace {

// A library symbol list of one symbol: a filled rectangle and a cross.
int LibrarySymbol(TMapDocument& doc, int32_t w, int32_t h, bool constSize)
{
    TMapObjects* marks = doc.MapMarks();
    const int index = marks->Add(ObjectSymbolList);
    TMapObject* list = marks->Item(index);
    TMapMark* symbol = list->PictList()->Item(list->PictList()->Add());
    symbol->AddFigure(FigureRectangle, 0, 0, w, h, 0, 0, 0, 0, 0x000080, 0x40C0FF, 1);
    symbol->AddFigure(FigureLine, 0, 0, w, h, 0, 0, 0, 0, 0x000000, -1, 1);
    list->SetColor(0);
    list->SetConstSize(constSize);
    return index;
}

// Everything the strips must get right: streets one block long with
// captions, houses (bitmaps), parks with a pattern-free fill, a selected
// area (hatched), a railway decorated along many vertices, constant-size
// bus stops with captions, a scaled symbol list, and a network line with
// markers and a caption and a network symbol; long mains without a
// caption, wide and thin, zigzag across the whole city through every strip
// (their segments far from a strip are left out there).
void BuildCity(TMapDocument& doc)
{
    TMapPage* page = doc.Pages()->CurrentPage();
    page->SetBGColor(0xE8F0F0);
    page->SetGridStep(500);
    page->SetGridLabels(0x0001);
    TMapObjects* ground = page->Layer(page->AddLayer());
    // Land under the whole city: every view's edges cut it.
    TMapObject* land = ground->Item(ground->Add(ObjectPolyline));
    land->AddTop(-60, -60), land->AddTop(4060, -60), land->AddTop(4060, 4060), land->AddTop(-60, 4060);
    land->SetLineWidth(0);
    land->SetColor(0xD0E8D8);
    TMapObjects* streets = page->Layer(page->AddLayer());
    TMapObjects* marks = page->Layer(page->AddLayer());
    const int rail = LibrarySymbol(doc, 12, 6, false);
    const int stop = LibrarySymbol(doc, 14, 14, true);
    for (int32_t bx = 0; bx < 20; ++bx) {
        for (int32_t by = 0; by < 20; ++by) {
            const int32_t x = bx * 200, y = by * 200;
            TMapObject* street = streets->Item(streets->Add(ObjectPolyline));
            street->AddTop(x, y), street->AddTop(x + 200, y);
            street->SetLineWidth(bx % 5 == 0 ? 9 : 4);
            street->SetColor(0x606060);
            street->SetCaptionX(40), street->SetCaptionY(-14), street->SetCaptionSize(14);
            street->SetCaptionColor(0x202020);
            street->Params()->SetText(MapObjectParam::Caption, "ул. " + std::to_string(bx * 20 + by));
            TMapObject* avenue = streets->Item(streets->Add(ObjectPolyline));
            avenue->AddTop(x, y), avenue->AddTop(x, y + 200);
            avenue->SetLineWidth(5);
            avenue->SetColor(0x505070);
            TMapObject* house = ground->Item(ground->Add(ObjectBitmap));
            std::vector<uint8_t> bits(4 * 30);
            for (size_t i = 0; i < bits.size(); ++i) bits[i] = uint8_t(0x5A ^ (i * 37));
            house->SetBitmap(30, 30, bits);
            house->SetPosition(x + 30, y + 40);
            house->SetColor(0x2040A0);
            if ((bx + by) % 3 == 0) {
                TMapObject* park = ground->Item(ground->Add(ObjectPolyline));
                park->AddTop(x + 90, y + 90), park->AddTop(x + 180, y + 100), park->AddTop(x + 170, y + 185),
                    park->AddTop(x + 95, y + 170);
                park->SetColor(0x30A030);
                park->SetSelected((bx + by) % 9 == 0);
            }
            if ((bx * 7 + by) % 4 == 0) {
                TMapObject* busStop = marks->Item(marks->Add(ObjectSymbolRef));
                busStop->SetMarkIndex(stop);
                busStop->SetPosition(x + 100, y + 8);
                busStop->SetColor(0);
                busStop->SetConstSize(true);
                busStop->SetCaptionX(16), busStop->SetCaptionY(0), busStop->SetCaptionSize(13);
                busStop->Params()->SetText(MapObjectParam::Caption, "Остановка");
            }
        }
    }
    TMapObject* railway = streets->Item(streets->Add(ObjectPolyline));
    for (int32_t i = 0; i <= 40; ++i) railway->AddTop(i * 100, 150 + (i % 2) * 60 + i * 90);
    railway->SetLineWidth(2);
    railway->SetColor(0);
    railway->SetMarkIndex(rail);
    TMapObject* tower = marks->Item(marks->Add(ObjectSymbolList));
    tower->PictList()->Item(tower->PictList()->Add())->AddFigure(FigureEllipse, 0, 0, 60, 60, 0, 0, 0, 0, 0xA00000,
                                                                 0xFFFF00, 3);
    tower->SetColor(0);
    tower->SetPosition(1230, 1170);

    TMapCommLevels& levels = *page->CommLevels();
    TMapComms* level = levels.Layer(levels.Add());
    TMapComm* pipe = level->CommObject(level->Add());
    for (int32_t i = 0; i < 12; ++i) pipe->AddNode(300 + i * 260, 3500 - i * 250);
    pipe->SetWidth(6);
    pipe->SetColor(0x0000C0);
    pipe->Node(0)->SetFlags(CommNodeFlag::Source | CommNodeFlag::Active);
    pipe->Params()->SetText(CommObjectParam::Caption, "Водопровод");
    for (const int32_t width : {11, 0}) {
        TMapComm* main = level->CommObject(level->Add());
        for (int32_t i = 0; i <= 60; ++i)
            main->AddNode(-50 + i * 70 + (i % 3) * 9, 200 + width * 40 + (i % 2) * 170 + i * 55 - (i % 5) * 13);
        for (int32_t i = 0; i <= 40; ++i) main->AddNode(4100 - i * 97, 3900 - (i % 2) * 300 - i * 20);
        main->SetWidth(width);
        main->SetColor(width ? 0x8000A0 : 0xC04000);
        main->Node(30)->SetFlags(CommNodeFlag::Source);
    }
}

bool HasText(const TMapObject* o) { return !o->Params()->GetText(MapObjectParam::Caption).empty(); }

class MapViewPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (TZelCityMap* m : {&map, &reference}) {
            m->resize(800, 500);
            m->show();
            BuildCity(*m->Document());
        }
        // However slow the machine (or the sanitizers), every paint runs to
        // its end in one slice and every pan is planned to the end.
        for (TZelCityMap* m : {&map, &reference}) m->SetPaintSlice(std::chrono::microseconds(0), 0);
        map.ViewPaint().SetPlanBudget(std::chrono::seconds(60));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&reference));
    }

    void Drag(QPoint from, std::initializer_list<QPoint> steps, const char* where)
    {
        Send(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        QPoint at = from;
        for (QPoint step : steps) {
            at += step;
            Send(QEvent::MouseMove, at, Qt::NoButton, Qt::RightButton);
            map.repaint();
            ExpectWholePicture(where);
        }
        Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, map.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&map, &event);
    }

    // The reference control paints the same view whole.
    void ExpectWholePicture(const char* where)
    {
        const TMapPage& page = *map.CurrentPage();
        TMapPage& other = *reference.CurrentPage();
        other.SetScale(page.Scale());
        other.SetViewCoord(page.GetViewCoord().X, page.GetViewCoord().Y);
        reference.PaintNow();
        reference.grab();
        const QImage& scrolled = map.ViewPaint().Frame();
        const QImage& whole = reference.ViewPaint().Frame();
        ASSERT_EQ(scrolled.size(), whole.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (scrolled.pixel(x, y) != whole.pixel(x, y) && differing++ == 0) first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << where << " at scale " << page.Scale() << " origin " << page.GetViewCoord().X << ","
                                << page.GetViewCoord().Y << ": first at " << first.x() << "," << first.y();
    }

    // Drags at several scales, each frame compared with a whole paint.
    void DragAtScales()
    {
        for (const int32_t scale : {100, 200, 50, 25, 5}) {
            TMapPage& page = *map.CurrentPage();
            page.SetScale(scale);
            // The view starts across the map's edge and wanders over it.
            page.SetViewCoord(1500 - 40000 / scale, 1800 - 25000 / scale);
            map.PaintNow();
            const uint64_t scrolledBefore = map.ViewPaint().Counts().Scrolled;
            const std::string where = "scale " + std::to_string(scale);
            Drag({400, 250}, {{7, 0}, {6, 3}, {-20, 11}, {0, -9}, {-1, 0}, {31, 17}, {-3, -3}, {0, 1}, {-40, -21}},
                 where.c_str());
            EXPECT_GE(map.ViewPaint().Counts().Scrolled - scrolledBefore, 1u) << where;
        }
    }

    TZelCityMap map;
    TZelCityMap reference;
};

TEST_F(MapViewPaintTest, ScrolledPictureIsTheWholePaintPixelForPixel) { DragAtScales(); }

// A large page knows only each list's farthest reach: more objects are
// drawn into the strips, the picture stays the same.
TEST_F(MapViewPaintTest, ScrolledPictureByListReachIsTheWholePaintPixelForPixel)
{
    map.ViewPaint().SetMostExactReach(0);
    DragAtScales();
}

// The bounds of a large page are measured in idle turns after a whole
// paint, so the window answers; a model change measures them again.
TEST_F(MapViewPaintTest, ListReachIsMeasuredInIdleTurnsAndAgainAfterAChange)
{
    TMapPage& page = *map.CurrentPage();
    // Away from the railway, whose symbols cannot be matched call for call
    // across an edge (that paints whole): the north-east corner of the land.
    page.SetScale(50);
    page.SetViewCoord(2800, -950);
    map.ViewPaint().SetMostExactReach(0);
    auto settle = [&] {
        int turns = 0;
        QElapsedTimer clock;
        clock.start();
        while ((map.ViewPaint().Painting() || map.ViewPaint().MeasuringReach()) && clock.elapsed() < 20000) {
            QApplication::processEvents();
            ++turns;
        }
        return turns;
    };
    for (const char* when : {"after the first paint", "after a model change"}) {
        map.SetPaintSlice(std::chrono::microseconds(0), 64);
        map.PaintNow();
        EXPECT_GT(settle(), 3) << when;
        EXPECT_FALSE(map.ViewPaint().MeasuringReach()) << when;
        // Each step of the drag is painted to its end at once.
        map.SetPaintSlice(std::chrono::microseconds(0), 0);
        const uint64_t scrolled = map.ViewPaint().Counts().Scrolled;
        Drag({400, 250}, {{8, 4}, {-6, 2}}, when);
        EXPECT_EQ(map.ViewPaint().Counts().Scrolled, scrolled + 2) << when;
        // Streets grow longer captions: the bounds must follow.
        for (TZelCityMap* m : {&map, &reference}) {
            TMapObjects& streets = *m->CurrentPage()->Layer(1);
            for (int i = 0; i < streets.Count(); ++i)
                if (HasText(streets.Item(i)))
                    streets.Item(i)->Params()->SetText(MapObjectParam::Caption, "проспект Длинного Названия");
        }
    }
}

// A step whose strips hold most of what the view shows is painted whole:
// painting strips would cost more.
TEST_F(MapViewPaintTest, AStepWhoseStripsHoldMostObjectsPaintsWhole)
{
    TMapPage& page = *map.CurrentPage();
    page.SetScale(5);
    // The city's western half at the right edge; the step brings all of it
    // into the strip the move uncovers.
    page.SetViewCoord(-14000, -500);
    map.ViewPaint().SetPlanBudget(std::nullopt);
    map.PaintNow();
    const TMapViewPaint::TCounts before = map.ViewPaint().Counts();
    Drag({700, 250}, {{-250, 0}}, "a long step");
    EXPECT_EQ(map.ViewPaint().Counts().Whole, before.Whole + 1);
    EXPECT_EQ(map.ViewPaint().Counts().Scrolled, before.Scrolled);
}

// On a screen of two device pixels to the pixel every whole-pixel move is
// one of whole device pixels; at one and a half only a move of an even
// number of pixels is, and any other step paints whole.  Either way each
// step is the whole paint of its view.
TEST_F(MapViewPaintTest, ScrolledPictureAtDeviceRatiosIsTheWholePaint)
{
    TMapPage& page = *map.CurrentPage();
    page.SetScale(50);
    // Hatches are laid in device pixels (left for now).
    TMapObjects& ground = *page.Layer(0);
    for (int i = 0; i < ground.Count(); ++i) ground.Item(i)->SetSelected(false);
    for (const double dpr : {2.0, 1.5}) {
        TMapViewPaint scrolled([] {});
        scrolled.SetSlice(std::chrono::microseconds(0), 0);
        scrolled.SetPlanBudget(std::chrono::seconds(60));
        TPoint origin{-300, 100};
        auto viewAt = [&](TPoint o) {
            return TMapViewPaint::TView{map.Document(), &page, PageContentView(page, o.X, o.Y, 300, 200), dpr};
        };
        scrolled.Update(page, viewAt(origin), {});
        // Map units at scale 50: half as many pixels.
        for (const TPoint step : {TPoint{16, -8}, TPoint{-32, 24}, TPoint{2, 0}, TPoint{4, 0}, TPoint{0, -48}}) {
            origin = {origin.X + step.X, origin.Y + step.Y};
            scrolled.NotePan();
            scrolled.Update(page, viewAt(origin), {});
            TMapViewPaint whole([] {});
            whole.SetSlice(std::chrono::microseconds(0), 0);
            whole.Update(page, viewAt(origin), {});
            EXPECT_TRUE(scrolled.Frame() == whole.Frame()) << "ratio " << dpr << " origin " << origin.X << "," << origin.Y;
        }
        EXPECT_EQ(scrolled.Counts().Scrolled, dpr == 2.0 ? 5u : 4u) << "ratio " << dpr;
    }
}

TEST_F(MapViewPaintTest, ScaleOrModelChangesPaintWhole)
{
    TMapPage& page = *map.CurrentPage();
    page.SetScale(100);
    page.SetViewCoord(1000, 1000);
    map.PaintNow();
    const uint64_t whole = map.ViewPaint().Counts().Whole;
    Drag({400, 250}, {{5, 5}}, "a pan");
    EXPECT_EQ(map.ViewPaint().Counts().Whole, whole);
    // A model change seen through a plain repaint, and a new scale.
    for (TZelCityMap* m : {&map, &reference}) m->CurrentPage()->Layer(0)->Item(0)->SetColor(0x0000FF);
    map.repaint();
    EXPECT_EQ(map.ViewPaint().Counts().Whole, whole + 1);
    ExpectWholePicture("after a colour change");
    page.SetScale(150);
    map.repaint();
    EXPECT_EQ(map.ViewPaint().Counts().Whole, whole + 2);
}

TEST_F(MapViewPaintTest, LongPaintGoesOnInSlicesAndANewViewCancelsIt)
{
    TMapPage& page = *map.CurrentPage();
    page.SetScale(25);
    page.SetViewCoord(0, 0);
    map.SetPaintSlice(std::chrono::microseconds(0), 40);
    map.PaintNow();
    ASSERT_TRUE(map.ViewPaint().Painting());
    const QImage shown = map.ViewPaint().Frame();
    // A new view while the paint is under way: the stale paint goes.
    page.SetViewCoord(333, 222);
    map.update();
    QApplication::processEvents();
    EXPECT_EQ(map.ViewPaint().Counts().Cancelled, 1u);
    // The window keeps answering: the rest comes slice by slice.
    QElapsedTimer clock;
    clock.start();
    while (map.ViewPaint().Painting() && clock.elapsed() < 20000) QApplication::processEvents();
    ASSERT_FALSE(map.ViewPaint().Painting());
    EXPECT_GT(map.ViewPaint().Counts().Slices, 10u);
    ExpectWholePicture("after the slices");
    EXPECT_NE(map.ViewPaint().Frame(), shown);
}

TEST_F(MapViewPaintTest, ListsRemovedBetweenSlicesStartThePaintAgain)
{
    TMapPage& page = *map.CurrentPage();
    page.SetScale(25);
    page.SetViewCoord(0, 0);
    map.SetPaintSlice(std::chrono::microseconds(0), 40);
    map.PaintNow();
    ASSERT_TRUE(map.ViewPaint().Painting());
    const uint64_t whole = map.ViewPaint().Counts().Whole;
    // An editor deletes the layer being drawn, on the window's thread.
    page.DeleteLayer(0);
    QElapsedTimer clock;
    clock.start();
    auto repainted = [&] { return map.ViewPaint().Counts().Whole > whole && !map.ViewPaint().Painting(); };
    while (!repainted() && clock.elapsed() < 20000) QApplication::processEvents();
    EXPECT_EQ(map.ViewPaint().Counts().Stale, 1u);
    ASSERT_TRUE(repainted());
    reference.CurrentPage()->DeleteLayer(0);
    ExpectWholePicture("after the layer went");
}

}  // namespace
}  // namespace kartolo
