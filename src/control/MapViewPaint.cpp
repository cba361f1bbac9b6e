#include "control/MapViewPaint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <vector>

#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "platform/qt/QtCanvas.h"
#include "render/ReachIndex.h"
#include "render/RenderCache.h"
#include "render/ScrollPlan.h"

namespace kartolo {

struct TMapViewPaint::TJob {
    TView View;
    std::unique_ptr<QtCanvas> Surface;
    std::unique_ptr<TPageContentJob> Content;
    // A scroll: the last content moved by the pan, and the parts of the
    // surface that replace what it cannot give.
    bool Scroll = false;
    // How long a whole paint took, slice by slice.
    std::chrono::steady_clock::duration Time{};
    int32_t Dx = 0, Dy = 0;
    std::vector<TBox> Parts;
};

TMapViewPaint::TMapViewPaint(std::function<void()> continueLater)
    : m_continueLater(std::move(continueLater)), m_measureSurface(std::make_unique<QtCanvas>(1, 1)),
      m_measure(std::make_unique<TReachMeasure>(*m_measureSurface)),
      m_boundedMeasure(std::make_unique<TReachMeasure>(*m_measureSurface, TReachMeasure::Texts::Bounded))
{
}

TMapViewPaint::~TMapViewPaint() = default;

void TMapViewPaint::Invalidate()
{
    m_invalid = true;
    m_reachKnown = false;
}

void TMapViewPaint::ForgetCaptions() { m_measure = std::make_unique<TReachMeasure>(*m_measureSurface); }

void TMapViewPaint::NotePan() { m_pan = true; }

void TMapViewPaint::NoteDragStart()
{
    // Each object's own reach is taken again; a large page's bounds were
    // measured since the model last changed and still hold.
    if (!m_reachIndex || !m_reachIndex->Bounded()) m_reachKnown = false;
    m_failedPlans = 0;
}

bool TMapViewPaint::LargePage(const TMapPage& page) const { return ObjectCount(page) > m_mostExact; }

bool TMapViewPaint::MeasuringReach() const
{
    return m_reachKnown && m_reachIndex && m_reachIndex->Bounded() && !m_reachIndex->Complete();
}

void TMapViewPaint::PrepareBounds(double d)
{
    if (m_reachKnown && m_reachIndex && m_reachIndex->Bounded()) return;
    m_reachIndex = std::make_unique<TReachIndex>(TRenderCache::Shared(), d);
    m_reachKnown = true;
}

bool TMapViewPaint::MeasureBounds(const TMapPage& page)
{
    const auto start = std::chrono::steady_clock::now();
    uint64_t asked = 0;
    return m_reachIndex->MeasureBounds(page, *m_boundedMeasure, [&] {
        // Asked every 64 objects; the slice's object limit counts them too.
        if (m_objects && ++asked * 64 >= m_objects) return true;
        return m_budget.count() > 0 && std::chrono::steady_clock::now() - start >= m_budget;
    });
}

bool TMapViewPaint::ReachReady(const TMapPage& page, double d)
{
    if (LargePage(page)) {
        // Measuring every object by its own reach would hold the window for
        // seconds: a large page keeps each list's farthest reach, measured
        // in slices (in idle turns after a whole paint, or here).
        PrepareBounds(d);
        if (!m_reachIndex->Complete() && !MeasureBounds(page)) return false;
        return m_reachIndex->Scale() == d || m_reachIndex->Rescale(d);
    }
    if (!m_reachKnown || !m_reachIndex || m_reachIndex->Bounded() || m_reachIndex->Scale() != d) {
        m_reachIndex = std::make_unique<TReachIndex>(page, d, *m_measure);
        m_reachKnown = true;
    }
    return true;
}

void TMapViewPaint::Cancel()
{
    if (m_job) ++m_counts.Cancelled;
    m_job.reset();
    m_content = QImage();
    m_contentView = {};
    m_invalid = true;
    m_redo = false;
    m_reachKnown = false;
    ForgetCaptions();
}

void TMapViewPaint::SetMostExactReach(size_t objects) { m_mostExact = objects; }

void TMapViewPaint::SetPlanBudget(std::optional<std::chrono::microseconds> budget) { m_planBudget = budget; }

size_t TMapViewPaint::ObjectCount(const TMapPage& page)
{
    size_t count = 0;
    for (int l = 0; l < page.LayerCount(); ++l) count += size_t(page.Layer(l)->Count());
    if (const TMapCommLevels* levels = page.CommLevels())
        for (int l = 0; l < levels->Count(); ++l) count += size_t(levels->Layer(l)->Count());
    return count;
}

void TMapViewPaint::SetSlice(std::chrono::microseconds budget, uint64_t objects)
{
    m_budget = budget;
    m_objects = objects;
}

void TMapViewPaint::Start(const TMapPage& page, const TView& view)
{
    m_job = std::make_unique<TJob>();
    m_job->View = view;
    m_job->Surface = Surface(view);
    m_job->Content =
        std::make_unique<TPageContentJob>(page, *m_job->Surface, view.Content, &TRenderCache::Shared());
    ++m_counts.Whole;
}

bool TMapViewPaint::StartScroll(const TMapPage& page, const TView& view)
{
    const TView& last = m_contentView;
    if (!m_pan || m_invalid || m_content.isNull() || last.Document != view.Document || last.Page != view.Page ||
        last.Dpr != view.Dpr)
        return false;
    // A drag whose steps keep needing more than strips (a large area cut by
    // the edges) is painted whole without asking again until it ends.
    if (m_failedPlans >= GiveUpAfter) return false;
    if (!ReachReady(page, view.Content.D)) return false;
    // Finding the strips may cost a quarter of a whole paint at most.
    const auto budget = m_planBudget ? *m_planBudget
                                     : std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(2),
                                                                                     m_wholeTime / 4);
    TReachMeasure& measure = m_reachIndex->Bounded() ? *m_boundedMeasure : *m_measure;
    const TScrollPlan plan = PlanScroll(page, last.Content, view.Content, *m_reachIndex, measure,
                                        std::chrono::steady_clock::now() + budget);
    if (!plan.Scrolls) {
        ++m_failedPlans;
        return false;
    }
    // At a ratio of part of a pixel a move of whole pixels need not be one
    // of whole device pixels, and the picture would land between them.
    const double deviceDx = plan.Dx * view.Dpr, deviceDy = plan.Dy * view.Dpr;
    if (deviceDx != std::trunc(deviceDx) || deviceDy != std::trunc(deviceDy)) return false;
    auto job = std::make_unique<TJob>();
    job->Surface = Surface(view);
    job->Content = std::make_unique<TPageContentJob>(page, *job->Surface, view.Content, &TRenderCache::Shared(),
                                                     plan.Parts, m_reachIndex->Reach());
    job->Content->UseReachIndex(m_reachIndex.get());
    // The strips may hold nearly as many objects as the whole view (dense
    // constant-size symbols widen them): then painting whole is no slower.
    if (!m_planBudget && m_wholeObjects > 0 && job->Content->CandidateCount() > m_wholeObjects * 3 / 4) {
        ++m_failedPlans;
        return false;
    }
    m_failedPlans = 0;
    m_job = std::move(job);
    m_job->View = view;
    m_job->Scroll = true;
    m_job->Parts = plan.Parts;
    m_job->Dx = plan.Dx, m_job->Dy = plan.Dy;
    ++m_counts.Scrolled;
    return true;
}

void TMapViewPaint::Update(const TMapPage& page, const TView& view, const Compose& compose)
{
    if (m_job && !(m_job->View == view)) {
        m_job.reset();
        ++m_counts.Cancelled;
    }
    const bool contentFits = !m_content.isNull() && m_contentView == view;
    if (m_invalid && contentFits) ComposeFrame(compose);  // the overlay may have moved: show it at once
    if (m_job) {
        if (m_invalid) {
            m_redo = true;
            m_invalid = false;
        }
    } else {
        if (!m_invalid && contentFits) {
            m_pan = false;
            // An idle turn: the reach of a large page is measured on.
            if (MeasuringReach() && !MeasureBounds(page)) m_continueLater();
            return;
        }
        if (!StartScroll(page, view)) Start(page, view);
        m_invalid = false;
        m_pan = false;
    }
    RunSlice(view, compose);
}

void TMapViewPaint::RunSlice(const TView& view, const Compose& compose)
{
    const auto start = std::chrono::steady_clock::now();
    const uint64_t before = m_job->Content->Visited();
    auto yield = [&] {
        if (m_objects && m_job->Content->Visited() - before >= m_objects) return true;
        return m_budget.count() > 0 && std::chrono::steady_clock::now() - start >= m_budget;
    };
    ++m_counts.Slices;
    const TPageContentJob::State state = m_job->Content->Run(yield);
    if (!m_job->Scroll) m_job->Time += std::chrono::steady_clock::now() - start;
    switch (state) {
    case TPageContentJob::State::Running: m_continueLater(); return;
    case TPageContentJob::State::Stale:
        // The page lost a list it was drawing: start again from the model as it is.
        m_job.reset();
        ++m_counts.Stale;
        m_invalid = true;
        m_continueLater();
        return;
    case TPageContentJob::State::Done: break;
    }
    const bool whole = !m_job->Scroll;
    Finish(view, compose);
    if (m_redo) {
        m_redo = false;
        m_invalid = true;
        m_continueLater();
    } else if (whole && view.Page && LargePage(*view.Page)) {
        // Ready for a drag: the next idle turns measure the reach.
        PrepareBounds(view.Content.D);
        if (MeasuringReach()) m_continueLater();
    }
}

void TMapViewPaint::Finish(const TView& view, const Compose& compose)
{
    std::unique_ptr<TJob> job = std::move(m_job);
    if (!job->Scroll) m_wholeTime = job->Time, m_wholeObjects = job->Content->Visited();
    else m_counts.StripObjects += job->Content->Visited();
    QImage drawn = job->Surface->Finish();
    if (job->Scroll) {
        MoveContent(*job);
        QPainter paste(&m_content);
        paste.setCompositionMode(QPainter::CompositionMode_Source);
        for (const TBox& part : job->Parts) {
            const QRectF target(part.X, part.Y, part.Width, part.Height);
            const QRectF source(part.X * view.Dpr, part.Y * view.Dpr, part.Width * view.Dpr, part.Height * view.Dpr);
            paste.drawImage(target, drawn, source);
        }
        paste.end();
        m_spare = std::move(drawn);
    } else {
        m_spare = std::exchange(m_content, std::move(drawn));
    }
    m_contentView = view;
    ComposeFrame(compose);
}

void TMapViewPaint::MoveContent(const TJob& job)
{
    const double dpr = m_content.devicePixelRatio();
    const double dx = job.Dx * dpr, dy = job.Dy * dpr;
    const bool whole = dx == std::trunc(dx) && dy == std::trunc(dy) && std::abs(dx) < m_content.width() &&
                       std::abs(dy) < m_content.height();
    if (!whole || m_content.depth() != 32) {
        // A shift by part of a device pixel: the painter lays the picture.
        QImage moved(m_content.size(), m_content.format());
        moved.setDevicePixelRatio(dpr);
        QPainter move(&moved);
        move.setCompositionMode(QPainter::CompositionMode_Source);
        // What the move uncovers lies inside the parts; it is cleared only
        // so that no pixel is left undefined.
        move.fillRect(QRectF(0, 0, m_content.deviceIndependentSize().width(), m_content.deviceIndependentSize().height()),
                      Qt::white);
        move.drawImage(QPointF(job.Dx, job.Dy), m_content);
        move.end();
        m_content = std::move(moved);
        return;
    }
    // Whole device pixels: the rows move in place (what the move uncovers
    // keeps old pixels until the parts are pasted over it).
    const int w = m_content.width(), h = m_content.height();
    const int shiftX = int(dx), shiftY = int(dy);
    const size_t rowBytes = size_t(w - std::abs(shiftX)) * 4;
    auto moveRow = [&](int y) {
        const uchar* from = m_content.constScanLine(y - shiftY) + size_t(std::max(0, -shiftX)) * 4;
        uchar* to = m_content.scanLine(y) + size_t(std::max(0, shiftX)) * 4;
        std::memmove(to, from, rowBytes);
    };
    // Rows are taken from above when the picture moves down: go upwards then.
    if (shiftY > 0)
        for (int y = h - 1; y >= shiftY; --y) moveRow(y);
    else
        for (int y = 0; y < h + shiftY; ++y) moveRow(y);
}

std::unique_ptr<QtCanvas> TMapViewPaint::Surface(const TView& view)
{
    const double dpr = view.Dpr > 0 && view.Dpr <= 16 ? view.Dpr : 1.0;
    const QSize device(int(std::ceil(view.Content.W * dpr)), int(std::ceil(view.Content.H * dpr)));
    QImage spare = std::move(m_spare);
    m_spare = QImage();
    if (spare.isNull() || spare.size() != device || spare.devicePixelRatio() != dpr || !spare.isDetached() ||
        spare.format() != QImage::Format_ARGB32_Premultiplied)
        return std::make_unique<QtCanvas>(view.Content.W, view.Content.H, view.Dpr);
    // A whole paint fills the view; at a ratio of part of a pixel its last
    // device column may lie outside the fill.
    if (dpr != std::trunc(dpr)) spare.fill(QColor(Qt::black));
    return std::make_unique<QtCanvas>(std::move(spare));
}

void TMapViewPaint::ComposeFrame(const Compose& compose)
{
    // The last frame's pixels take the content's when nobody else holds them.
    QImage frame = std::move(m_frame);
    m_frame = QImage();
    const bool reuse = !frame.isNull() && frame.isDetached() && frame.size() == m_content.size() &&
                       frame.format() == m_content.format() && frame.bytesPerLine() == m_content.bytesPerLine();
    if (reuse) {
        std::memcpy(frame.bits(), m_content.constBits(), size_t(m_content.sizeInBytes()));
        frame.setDevicePixelRatio(m_content.devicePixelRatio());
    } else {
        frame = m_content.copy();
    }
    QtCanvas picture(std::move(frame));
    if (compose) compose(picture);
    m_frame = picture.Finish();
}

}  // namespace kartolo
