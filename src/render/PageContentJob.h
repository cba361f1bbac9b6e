#pragma once
// The content of a page view (background, the visible layers' objects, the
// network levels) drawn in steps that can stop between objects and go on
// later, so a slow map never holds the window.
//
// A job may be limited to parts of the view: it then draws only the objects
// that can reach those parts (the indexes answer for each part widened by a
// margin in pixels), in the same order, so inside the parts the picture is
// the one a whole paint gives.  Outside them it is not.
//
// Between two steps the page may be edited.  Before each step the job checks
// that the page still has the layers and levels it was drawing, with as many
// objects, and that no geometry moved; otherwise it reports itself stale and
// draws nothing more.  Attribute edits (a colour, a caption) are not seen:
// whoever made them asks for a new paint.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/Canvas.h"
#include "base/Geometry.h"

namespace kartolo {

class TMapPage;
class TReachIndex;
class TRenderCache;

struct TContentView {
    int32_t Ox = 0, Oy = 0;
    int32_t W = 0, H = 0;
    // The objects' scale (the page's Scale as a float, or a region's float
    // scale) and the networks' integer scale.
    double D = 100;
    int32_t S = 100;
    friend bool operator==(const TContentView&, const TContentView&) = default;
};

class TPageContentJob {
public:
    enum class State { Running, Done, Stale };

    // `parts` in pixels of the view; none means the whole view.  `margin`
    // widens each part for the index queries.  The page and the canvas must
    // outlive the job; `fillBackground` false leaves the surface as it is
    // (a region for printing draws on white).
    TPageContentJob(const TMapPage& page, Canvas& canvas, const TContentView& view, TRenderCache* cache,
                    std::vector<TBox> parts = {}, int32_t margin = 0, bool fillBackground = true);

    // Draws until done, or until `yield` answers true (asked between
    // objects); an empty `yield` runs to the end.
    State Run(const std::function<bool()>& yield = {});
    State Current() const { return m_state; }
    // Parts are answered by this index (objects by where they can draw)
    // rather than by the render cache widened by the margin.  It must
    // outlive the job; a list it does not know goes back to the margin.
    void UseReachIndex(const TReachIndex* index) { m_reachIndex = index; }
    // How many objects the whole job will draw, before it starts: what a
    // paint of parts costs, asked of the indexes (and kept for the drawing).
    uint64_t CandidateCount();
    // Objects drawn so far (for tests of stepping).
    uint64_t Visited() const { return m_visited; }

private:
    enum class Stage { Background, Layers, Networks, Finished };
    struct TListMark {
        const void* List = nullptr;
        int32_t Count = 0;
    };

    bool StillValid() const;
    void NextLayer();
    void NextLevel();
    void Candidates(bool level, const void* list, int32_t count);
    bool StepLayers(const std::function<bool()>& yield);
    bool StepNetworks(const std::function<bool()>& yield);

    const TMapPage& m_page;
    Canvas& m_canvas;
    TContentView m_view;
    TRenderCache* m_cache;
    std::vector<TBox> m_parts;
    int32_t m_margin;
    bool m_fillBackground;
    const TReachIndex* m_reachIndex = nullptr;
    State m_state = State::Running;
    Stage m_stage = Stage::Background;
    uint64_t m_stamp = 0;
    // The lists drawn or being drawn, as they were when started.
    std::vector<TListMark> m_layers, m_levels;
    int m_list = -1;
    std::vector<int32_t> m_candidates;
    // What CandidateCount found, kept for the drawing that follows.
    struct TCounted {
        const void* List = nullptr;
        int32_t Count = 0;
        std::vector<int32_t> Candidates;
    };
    std::vector<TCounted> m_counted;
    size_t m_next = 0;
    uint64_t m_visited = 0;
};

}  // namespace kartolo
