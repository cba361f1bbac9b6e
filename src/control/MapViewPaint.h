#pragma once
// The paint path of the map control: the picture of the view's content, how
// it is brought up to date, and the frame the window shows.
//
// The content (background, layers, networks) is drawn into an image of the
// window's device pixels.  A paint that takes longer than a slice (a frame)
// stops between objects and goes on at the next turn of the event loop, so
// the window keeps showing the last frame and keeps answering; a new view,
// page or scale drops the stale paint.  Every slice runs on the window's
// thread: editors, routes and automation calls change the model on that
// thread too, and between two slices the paint checks that the lists it
// draws are still there (TPageContentJob), so no edit can race with it.
//
// While the user drags, the last content moves by the pan and only the
// strips it cannot give are drawn (TScrollPlan); anything else paints the
// whole content again.  Over a finished content the overlay (the host's
// OnMapPaint), the grid and the compass are drawn on a copy, in that order,
// every time the frame is composed.

#include <QImage>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "render/PageContentJob.h"
#include "render/PageReach.h"

namespace kartolo {

class Canvas;
class QtCanvas;
class TMapPage;
class TReachIndex;
class TRenderCache;

class TMapViewPaint {
public:
    struct TView {
        const void* Document = nullptr;
        const TMapPage* Page = nullptr;
        TContentView Content;
        double Dpr = 1;
        friend bool operator==(const TView&, const TView&) = default;
    };
    using Compose = std::function<void(Canvas& picture)>;

    // `continueLater` is called when a paint stopped at the end of its slice
    // and wants the next one: the control asks for another paint event.
    explicit TMapViewPaint(std::function<void()> continueLater);
    ~TMapViewPaint();

    // The model or the overlay may have changed: the next frame draws the
    // content again (a running paint of the same view finishes first and is
    // then drawn again, so that a stream of updates cannot starve it).
    void Invalidate();
    // The next view differs from the last finished one by a drag of the map.
    void NotePan();
    // A drag starts: the reach of the page's objects is taken again.
    void NoteDragStart();
    // Drops a running paint at once (the document is being replaced).
    void Cancel();
    // The caption widths measured so far go (another map's texts follow).
    void ForgetCaptions();

    // Brings the frame up to date for `view` on `page` as far as one slice
    // allows.  `compose` draws the overlay, grid and compass.
    void Update(const TMapPage& page, const TView& view, const Compose& compose);
    // The frame to show: the newest finished one.
    const QImage& Frame() const { return m_frame; }
    bool Painting() const { return m_job != nullptr; }
    // The reach of a large page's objects is being measured in idle turns.
    bool MeasuringReach() const;

    // A slice ends after `budget` or `objects` objects, whichever comes
    // first; zero for either means no limit of that kind.
    void SetSlice(std::chrono::microseconds budget, uint64_t objects);
    // How long finding the strips of a pan may take; none: a quarter of the
    // last whole paint (at least 2 ms).  Past it the view is painted whole,
    // as it is when its strips hold over 3/4 of the objects the last whole
    // paint drew; a budget given here plans every pan to the end whatever
    // its strips hold (so tests can see every step scroll).
    void SetPlanBudget(std::optional<std::chrono::microseconds> budget);
    // Pages of more objects than this find what can reach a strip by each
    // list's farthest reach rather than by every object's own.
    void SetMostExactReach(size_t objects);

    // What happened so far, for tests and the benchmark.
    struct TCounts {
        uint64_t Whole = 0, Scrolled = 0, Cancelled = 0, Stale = 0, Slices = 0;
        // Objects the scrolls drew into their strips.
        uint64_t StripObjects = 0;
    };
    const TCounts& Counts() const { return m_counts; }

private:
    struct TJob;

    void Start(const TMapPage& page, const TView& view);
    bool StartScroll(const TMapPage& page, const TView& view);
    void RunSlice(const TView& view, const Compose& compose);
    void Finish(const TView& view, const Compose& compose);
    void ComposeFrame(const Compose& compose);
    // A surface of the view's device pixels: the one last let go when it
    // fits, else a new one.  What it shows is undefined where a paint does
    // not draw.
    std::unique_ptr<QtCanvas> Surface(const TView& view);
    void MoveContent(const TJob& job);

    std::function<void()> m_continueLater;
    std::unique_ptr<TJob> m_job;
    QImage m_content;
    TView m_contentView;
    QImage m_frame;
    // A picture no longer needed, kept for the next surface: a pan step
    // would otherwise map, fault in and free a whole picture or two.
    QImage m_spare;
    bool m_invalid = true;
    bool m_redo = false;
    bool m_pan = false;
    bool m_reachKnown = false;
    static constexpr int GiveUpAfter = 3;
    int m_failedPlans = 0;
    std::chrono::steady_clock::duration m_wholeTime{};
    uint64_t m_wholeObjects = 0;  // drawn by the last whole paint
    std::optional<std::chrono::steady_clock::duration> m_planBudget;
    size_t m_mostExact = 250000;
    static size_t ObjectCount(const TMapPage& page);
    bool LargePage(const TMapPage& page) const;
    // The reach index for a pan at scale d; false while a large page's
    // bounds are still being measured.
    bool ReachReady(const TMapPage& page, double d);
    void PrepareBounds(double d);
    // Measures a large page's bounds for a slice; true when done.
    bool MeasureBounds(const TMapPage& page);
    std::unique_ptr<TReachIndex> m_reachIndex;
    // Measures captions for the reach; the widths of the texts seen are kept.
    std::unique_ptr<QtCanvas> m_measureSurface;
    std::unique_ptr<TReachMeasure> m_measure;
    // Large pages bound captions by their characters' advances instead.
    std::unique_ptr<TReachMeasure> m_boundedMeasure;
    std::chrono::microseconds m_budget{16000};
    uint64_t m_objects = 0;
    TCounts m_counts;
};

}  // namespace kartolo
