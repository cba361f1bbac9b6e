// Painting the large city against a bare QPainter loop.
//
// The large city of the demo generator (about a million map objects and its
// networks) is painted into a 1024 × 768 view three ways: the whole page,
// a view showing about 1 % of its content box and one showing about 0.01 %.
// The baseline replays, straight on QPainter, the primitives the full paint
// drew (recorded once, converted to Qt pens, brushes, polygons and images in
// device coordinates beforehand), so the ratio full/bare is what culling,
// the indexes, the coordinate conversion and the Canvas port cost on top of
// the drawing itself.  The grid is off: the measurement is of the map.
//
// BM_PanStep is one step of a drag at the full view through the map
// control's paint path: the last picture moved and the uncovered strips (and
// whatever crosses the edges) painted; RATIO pan/full compares it with a
// whole paint.  BM_ReachBounds measures the reach bounds of every object, which
// the control does in idle turns after a whole paint (RATIO reachbounds/full).
//
// A map file named by KARTOLO_RENDER_BENCH_MAP replaces the generated city.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "BenchSupport.h"
#include "control/MapViewPaint.h"
#include "base/Cp1251.h"
#include "base/RecordingCanvas.h"
#include "demo/DemoCity.h"
#include "model/MapDocument.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"
#include "platform/qt/QtCanvas.h"
#include "render/OffscreenViewWindow.h"
#include "render/PagePainter.h"
#include "render/PageReach.h"
#include "render/ReachIndex.h"
#include "render/RenderCache.h"

namespace kartolo {
namespace {

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr int kBlocks = 250;

struct TView {
    TPoint Origin;
    int32_t Scale = 100;
};

struct TBench {
    Ref<TMapDocument> Document;
    TMapPage* Page = nullptr;
    TBox Content;
    size_t Objects = 0;

    TBench()
    {
        const char* path = std::getenv("KARTOLO_RENDER_BENCH_MAP");
        if (path && *path) {
            Document = MakeRef<TMapDocument>();
            if (Document->Open(path) != 0) std::exit(1);
        } else {
            Document = demo::MakeLargeCity(kBlocks);
        }
        Page = Document->Pages()->Page(0);
        Page->CommLevels()->BuildModel();
        Page->SetGridStep(0);
        Content = Page->GetSize();
        for (int l = 0; l < Page->LayerCount(); ++l) Objects += size_t(Page->Layer(l)->Count());
    }

    // The scale at which a view of the whole picture shows `share` of the
    // content box, the view centred on it.
    TView ViewOf(double share) const
    {
        const double area = double(Content.Width) * Content.Height * share;
        const int32_t scale = std::max(1, int32_t(std::lround(std::sqrt(double(kWidth) * kHeight * 1e4 / area))));
        const int32_t w = int32_t(int64_t(kWidth) * 100 / scale), h = int32_t(int64_t(kHeight) * 100 / scale);
        return {{Content.X + Content.Width / 2 - w / 2, Content.Y + Content.Height / 2 - h / 2}, scale};
    }
    // The largest scale that shows the whole content box.
    TView FullView() const
    {
        const int64_t byWidth = int64_t(kWidth) * 100 / std::max(1, Content.Width);
        const int64_t byHeight = int64_t(kHeight) * 100 / std::max(1, Content.Height);
        return {{Content.X, Content.Y}, int32_t(std::max<int64_t>(1, std::min(byWidth, byHeight)))};
    }

    void Show(const TView& view) const
    {
        Page->SetScale(view.Scale);
        Page->SetViewCoord(view.Origin.X, view.Origin.Y);
    }
};

TBench& Bench()
{
    static TBench bench;
    return bench;
}

// ---- the bare loop --------------------------------------------------------

QColor Qt(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QPolygon Polygon(const std::vector<TPoint>& points)
{
    QPolygon polygon(qsizetype(points.size()));
    for (size_t i = 0; i < points.size(); ++i) polygon[qsizetype(i)] = QPoint(points[i].X, points[i].Y);
    return polygon;
}

QImage MonoImage(const TMonoRaster& raster, TColor set, TColor clear, bool clearTransparent)
{
    QImage image(raster.Width, raster.Height, QImage::Format_ARGB32_Premultiplied);
    const QRgb on = Qt(set).rgb(), off = clearTransparent ? 0 : Qt(clear).rgb();
    for (int y = 0; y < raster.Height; ++y)
        for (int x = 0; x < raster.Width; ++x) image.setPixel(x, y, raster.View().Pixel(x, y) ? on : off);
    return image;
}

QPen PenOf(const TPen& pen)
{
    if (pen.Kind == PenKind::None) return QPen(::Qt::NoPen);
    QPen q(Qt(pen.Color), pen.Width <= 1 ? 0 : pen.Width, pen.Kind == PenKind::Dot ? ::Qt::DotLine : ::Qt::SolidLine,
           ::Qt::RoundCap, ::Qt::RoundJoin);
    return q;
}

QBrush BrushOf(const TBrush& brush)
{
    switch (brush.Kind) {
    case BrushKind::Hollow: return QBrush(::Qt::NoBrush);
    case BrushKind::DiagCross: return QBrush(Qt(brush.Color), ::Qt::DiagCrossPattern);
    case BrushKind::Pattern:
        if (brush.Raster && brush.Raster->Width > 0)
            return QBrush(MonoImage(*brush.Raster, brush.SetColor, brush.Color, false));
        return QBrush(::Qt::NoBrush);
    case BrushKind::Solid: break;
    }
    return QBrush(Qt(brush.Color));
}

QFont FontOf(const TFont& font)
{
    QFont q(font.Kind == FontKind::Caption ? "Times New Roman" : "Sans Serif");
    q.setBold(font.Kind == FontKind::Caption);
    q.setPixelSize(std::max(1, font.CellHeight * 4 / 5));
    return q;
}

struct TBareOp {
    CanvasOp Op;
    QPen Pen;
    QBrush Brush;
    QPoint BrushOrigin;
    QFont Font;
    double Escapement = 0;
    QTransform Transform;
    QPolygon Points;
    QRect Box;
    QString Text;
    QImage Image;
    QColor Color;
    int Start = 0, Span = 0;
    bool Opaque = false;
};

// The recorded calls of the full paint, in Qt's terms.
std::vector<TBareOp> Convert(const RecordingCanvas& recorded)
{
    std::vector<TBareOp> ops;
    for (const TCanvasCall& call : recorded.Calls()) {
        const TCanvasState& s = call.State;
        const std::vector<int32_t>& n = call.Ints;
        TBareOp op;
        op.Op = call.Op;
        switch (call.Op) {
        case CanvasOp::SetPen: op.Pen = PenOf(s.Pen); break;
        case CanvasOp::SetBrush:
            op.Brush = BrushOf(s.Brush);
            op.BrushOrigin = QPoint(s.Brush.Origin.X, s.Brush.Origin.Y);
            break;
        case CanvasOp::SetRotation: {
            const TRotation r = *s.Rotation;
            op.Transform = QTransform(r.Cos, r.Sin, -r.Sin, r.Cos, r.CenterX - r.CenterX * r.Cos + r.CenterY * r.Sin,
                                      r.CenterY - r.CenterX * r.Sin - r.CenterY * r.Cos);
            break;
        }
        case CanvasOp::SetClipRect: op.Box = QRect(QPoint(n[0], n[1]), QPoint(n[2] - 1, n[3] - 1)); break;
        case CanvasOp::SetClipPolygon:
        case CanvasOp::Polyline:
        case CanvasOp::Polygon: op.Points = Polygon(call.Points); break;
        case CanvasOp::Line: op.Points = QPolygon({QPoint(n[0], n[1]), QPoint(n[2], n[3])}); break;
        case CanvasOp::Rectangle:
        case CanvasOp::Ellipse: op.Box = QRect(QPoint(n[0], n[1]), QPoint(n[2] - 1, n[3] - 1)); break;
        case CanvasOp::Arc: op.Box = QRect(QPoint(n[0], n[1]), QPoint(n[2] - 1, n[3] - 1)), op.Start = 0, op.Span = 90 * 16; break;
        case CanvasOp::FillRect:
            op.Box = QRect(QPoint(n[0], n[1]), QPoint(n[2] - 1, n[3] - 1));
            op.Color = Qt(n[4]);
            break;
        case CanvasOp::Text:
            op.Points = QPolygon({QPoint(n[0], n[1] + s.Font.CellHeight * 4 / 5)});
            op.Text = QString::fromStdString(call.Text);
            op.Font = FontOf(s.Font);
            op.Escapement = -s.Font.Escapement / 10.0;
            op.Color = Qt(s.TextColor);
            break;
        case CanvasOp::MonoRaster:
            op.Box = QRect(n[0], n[1], n[2], n[3]);
            op.Image = MonoImage(call.Raster, n[4], 0, true);
            break;
        case CanvasOp::SetBackgroundMode: op.Opaque = s.Background == BackgroundMode::Opaque; break;
        case CanvasOp::ResetTransform:
        case CanvasOp::ResetClip: break;
        default: continue;  // surfaces, measuring, colours kept in the state
        }
        ops.push_back(std::move(op));
    }
    return ops;
}

void Replay(QPainter& p, const std::vector<TBareOp>& ops)
{
    QPen pen;
    for (const TBareOp& op : ops) {
        switch (op.Op) {
        case CanvasOp::SetPen: p.setPen(pen = op.Pen); break;
        case CanvasOp::SetBrush: p.setBrush(op.Brush), p.setBrushOrigin(op.BrushOrigin); break;
        case CanvasOp::SetBackgroundMode: p.setBackgroundMode(op.Opaque ? ::Qt::OpaqueMode : ::Qt::TransparentMode); break;
        case CanvasOp::SetRotation: p.setTransform(op.Transform); break;
        case CanvasOp::ResetTransform: p.resetTransform(); break;
        case CanvasOp::SetClipRect: p.setClipRect(op.Box); break;
        case CanvasOp::SetClipPolygon: {
            // Clip shapes are device pixels, whatever the rotation.
            QPainterPath path;
            path.addPolygon(op.Points);
            const QTransform rotation = p.transform();
            p.resetTransform();
            p.setClipPath(path);
            p.setTransform(rotation);
            break;
        }
        case CanvasOp::ResetClip: p.setClipping(false); break;
        case CanvasOp::Line: p.drawLine(op.Points[0], op.Points[1]); break;
        case CanvasOp::Polyline: p.drawPolyline(op.Points); break;
        case CanvasOp::Polygon: p.drawPolygon(op.Points, ::Qt::OddEvenFill); break;
        case CanvasOp::Rectangle: p.drawRect(op.Box); break;
        case CanvasOp::Ellipse: p.drawEllipse(op.Box); break;
        case CanvasOp::Arc: p.drawArc(op.Box, op.Start, op.Span); break;
        case CanvasOp::FillRect: p.fillRect(op.Box, op.Color); break;
        case CanvasOp::Text:
            p.setFont(op.Font);
            p.setPen(op.Color);
            if (op.Escapement != 0) {
                p.save();
                p.translate(op.Points[0]);
                p.rotate(op.Escapement);
                p.drawText(QPoint(0, 0), op.Text);
                p.restore();
            } else {
                p.drawText(op.Points[0], op.Text);
            }
            p.setPen(pen);
            break;
        case CanvasOp::MonoRaster: p.drawImage(op.Box, op.Image); break;
        default: break;
        }
    }
}

// The primitives a paint of the view draws, recorded once.
std::vector<TBareOp> RecordOps(const TView& view)
{
    TBench& b = Bench();
    b.Show(view);
    RecordingCanvas recorder(kWidth, kHeight);
    TOffscreenViewWindow window(recorder);
    b.Document->SetView(&window, 0, kHeight, kWidth, 0);
    PaintPage(b.Page);
    b.Document->SetView(nullptr, 0, 0, 0, 0);
    return Convert(recorder);
}

const std::vector<TBareOp>& FullOps()
{
    static const std::vector<TBareOp> ops = RecordOps(Bench().FullView());
    return ops;
}

const std::vector<TBareOp>& View1pctOps()
{
    static const std::vector<TBareOp> ops = RecordOps(Bench().ViewOf(0.01));
    return ops;
}

// ---- the measurements -----------------------------------------------------

void PaintView(benchmark::State& state, const TView& view)
{
    TBench& b = Bench();
    QtCanvas target(kWidth, kHeight);
    TOffscreenViewWindow window(target);
    b.Document->SetView(&window, 0, kHeight, kWidth, 0);
    b.Show(view);
    for (auto _ : state) PaintPage(b.Page);
    b.Document->SetView(nullptr, 0, 0, 0, 0);
    state.counters["scale"] = view.Scale;
}

void BM_PaintFull(benchmark::State& state) { PaintView(state, Bench().FullView()); }
void BM_PaintView1pct(benchmark::State& state) { PaintView(state, Bench().ViewOf(0.01)); }
void BM_PaintView001pct(benchmark::State& state) { PaintView(state, Bench().ViewOf(0.0001)); }

// The same 1 % view with every object of the page visited.
void BM_DrawView1pctUnindexed(benchmark::State& state)
{
    TBench& b = Bench();
    const TView view = b.ViewOf(0.01);
    b.Show(view);
    QtCanvas target(kWidth, kHeight);
    for (auto _ : state) DrawPage(*b.Page, target, view.Origin.X, view.Origin.Y, kWidth, kHeight, nullptr);
}
void BM_DrawView1pctIndexed(benchmark::State& state)
{
    TBench& b = Bench();
    const TView view = b.ViewOf(0.01);
    b.Show(view);
    QtCanvas target(kWidth, kHeight);
    for (auto _ : state)
        DrawPage(*b.Page, target, view.Origin.X, view.Origin.Y, kWidth, kHeight, &TRenderCache::Shared());
}

// Drag steps of a few pixels to and fro, each shown as the control shows it
// (the overlay, grid and compass composed on a copy).  The first step of the
// drag is not timed: it may still measure the reach of the page's objects.
class TDrag {
public:
    explicit TDrag(const TView& view) : m_view(view), m_paint([] {})
    {
        TBench& b = Bench();
        b.Show(view);
        m_paint.SetSlice(std::chrono::microseconds(0), 0);
        Update();
        // The idle turns that follow a whole paint.
        while (m_paint.MeasuringReach()) Update();
        // Map units of a whole number of pixels: the drag moves by whole pixels.
        while (int64_t(m_unit) * view.Scale % 100 != 0) ++m_unit;
    }
    ~TDrag() { Bench().Show(m_view); }

    void Start() { m_paint.NoteDragStart(); }
    void Step()
    {
        static constexpr TPoint Steps[] = {{6, 2}, {-4, 3}, {-5, -4}, {3, -1}};
        TBench& b = Bench();
        const TPoint s = Steps[m_step++ % 4];
        const TPoint o = b.Page->GetViewCoord();
        b.Page->SetViewCoord(o.X - s.X * m_unit, o.Y - s.Y * m_unit);
        m_paint.NotePan();
        Update();
    }
    // Objects drawn into the strips, on average over the steps that scrolled.
    double StripObjects() const
    {
        const TMapViewPaint::TCounts& counts = m_paint.Counts();
        return double(counts.StripObjects) / double(std::max<uint64_t>(1, counts.Scrolled));
    }
    // The share of the steps that moved the picture rather than painting it whole.
    double Scrolled() const
    {
        const TMapViewPaint::TCounts& counts = m_paint.Counts();
        return double(counts.Scrolled) / double(std::max<uint64_t>(1, counts.Scrolled + counts.Whole - 1));
    }

private:
    void Update()
    {
        TBench& b = Bench();
        const TPoint o = b.Page->GetViewCoord();
        const TMapViewPaint::TView view{b.Document.Get(), b.Page, PageContentView(*b.Page, o.X, o.Y, kWidth, kHeight),
                                        1.0};
        m_paint.Update(*b.Page, view, [&](Canvas& picture) { PaintDecorations(*b.Page, picture, kWidth, kHeight); });
    }

    TView m_view;
    TMapViewPaint m_paint;
    int32_t m_unit = 1;
    size_t m_step = 0;
};

void PanSteps(benchmark::State& state, const TView& view)
{
    TDrag drag(view);
    drag.Start();
    drag.Step();
    for (auto _ : state) drag.Step();
    state.counters["scrolled"] = drag.Scrolled();
    state.counters["strip_objects"] = drag.StripObjects();
}

// Measuring the reach bounds of every object of the page, which the control
// does in idle turns after a whole paint so that a drag can move the picture.
void BM_ReachBounds(benchmark::State& state)
{
    TBench& b = Bench();
    QtCanvas surface(1, 1);
    TReachMeasure measure(surface, TReachMeasure::Texts::Bounded);
    for (auto _ : state) {
        TReachIndex index(TRenderCache::Shared(), 100);
        benchmark::DoNotOptimize(index.MeasureBounds(*b.Page, measure));
    }
}

void BM_PanStep(benchmark::State& state) { PanSteps(state, Bench().FullView()); }
// At the 1 % view with the scale box's nearest step (25 %), where a drag
// moves whole pixels.
TView PanView1pct()
{
    TView view = Bench().ViewOf(0.01);
    view.Scale = 25;
    return view;
}
void BM_PanStep1pct(benchmark::State& state) { PanSteps(state, PanView1pct()); }
// The whole paint of that view, which a pan step must beat.
void BM_PaintPanView1pct(benchmark::State& state) { PaintView(state, PanView1pct()); }

void Bare(benchmark::State& state, const std::vector<TBareOp>& ops)
{
    QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QImage picture(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&picture);
            Replay(p, ops);
        }
        QPainter copy(&target);
        copy.drawImage(0, 0, picture);
    }
    state.counters["ops"] = double(ops.size());
}

void BM_BareFull(benchmark::State& state) { Bare(state, FullOps()); }
void BM_BareView1pct(benchmark::State& state) { Bare(state, View1pctOps()); }

BENCHMARK(BM_PaintFull)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareFull)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PanStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PanStep1pct)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PaintPanView1pct)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReachBounds)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PaintView1pct)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BareView1pct)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PaintView001pct)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawView1pctIndexed)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawView1pctUnindexed)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace kartolo

int main(int argc, char** argv)
{
    using namespace kartolo;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TBench& b = Bench();
    FullOps();
    View1pctOps();
    auto times = bench::RunAll(argc, argv);
    const double full = times["BM_PaintFull"], bare = times["BM_BareFull"];
    const double view1 = times["BM_PaintView1pct"], view001 = times["BM_PaintView001pct"];
    if (full <= 0 || bare <= 0 || view1 <= 0 || view001 <= 0) return 1;
    std::printf("map: %zu objects on page 0, content box %d x %d map units\n", b.Objects, b.Content.Width,
                b.Content.Height);
    std::printf("views: full at scale %d, 1%% at %d, 0.01%% at %d; %zu primitives in the full view\n",
                b.FullView().Scale, b.ViewOf(0.01).Scale, b.ViewOf(0.0001).Scale, FullOps().size());
    bench::PrintRatio("full/bare", full / bare);
    if (const double pan = times["BM_PanStep"]; pan > 0) bench::PrintRatio("pan/full", pan / full);
    if (const double bounds = times["BM_ReachBounds"]; bounds > 0) bench::PrintRatio("reachbounds/full", bounds / full);
    if (const double pan1 = times["BM_PanStep1pct"]; pan1 > 0 && view1 > 0) bench::PrintRatio("pan1pct/view1pct", pan1 / view1);
    // The same view painted whole (the 1 % view above is at another scale).
    if (const double pan1 = times["BM_PanStep1pct"], whole1 = times["BM_PaintPanView1pct"]; pan1 > 0 && whole1 > 0)
        bench::PrintRatio("pan1pct/whole1pct", pan1 / whole1);
    bench::PrintRatio("view1pct/full", view1 / full);
    bench::PrintRatio("view001pct/full", view001 / full);
    const double indexed = times["BM_DrawView1pctIndexed"], unindexed = times["BM_DrawView1pctUnindexed"];
    if (indexed > 0 && unindexed > 0) bench::PrintRatio("view1pct_indexed/unindexed", indexed / unindexed);
    const double bare1 = times["BM_BareView1pct"];
    if (bare1 > 0) bench::PrintRatio("view1pct/bare1pct", view1 / bare1);
    return 0;
}
