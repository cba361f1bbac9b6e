/*
 * Draws a page view in resumable steps: a background fill, then the visible layers' objects, then
 * the network levels that are visible and not hidden. Run moves m_stage forward; NextLayer and
 * NextLevel pick a list, record its pointer and count, and have Candidates fill m_candidates,
 * which StepLayers or StepNetworks draws from m_next on. A stopped step leaves m_list,
 * m_candidates and m_next in place, and the next Run goes on there once StillValid has compared
 * the recorded lists with the page. CandidateCount, if called first, runs the same queries and
 * leaves their results for the drawing.
 */
#include "render/PageContentJob.h"

#include <algorithm>
#include <cmath>

#include "base/SafeMath.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "render/CommPainter.h"
#include "render/ObjectPainter.h"
#include "render/ReachIndex.h"
#include "render/RenderCache.h"
#include "render/RenderMath.h"
#include "render/SpatialIndex.h"

namespace kartolo {
namespace {

// Drawing a big view is bound by memory: every object, its vertices and its
// parameter values sit in blocks of their own.  Fetching them a few objects
// ahead, one level of indirection per step, lets the loads overlap the
// drawing instead of stalling it.
constexpr size_t ObjectAhead = 12, DataAhead = 8, ValuesAhead = 4;

// How many objects are drawn between two questions whether to stop.
constexpr uint64_t ObjectsPerQuestion = 16;

void Prefetch(const void* p, size_t bytes)
{
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(static_cast<const char*>(p) + at);
}

// Each stage reads only what an earlier one asked for: the object 12 ahead is requested now, four
// steps later its vertex and parameter pointers are read, and four steps after that the address of
// its values.
void PrefetchAhead(const TMapObjects& layer, const std::vector<int32_t>& candidates, size_t k)
{
    const size_t n = candidates.size();
    if (k + ObjectAhead < n) Prefetch(layer.Item(candidates[k + ObjectAhead]), sizeof(TMapObject));
    if (k + DataAhead < n) {
        const TMapObject* ahead = layer.Item(candidates[k + DataAhead]);
        if (!ahead->Tops().empty()) __builtin_prefetch(ahead->Tops().data());
        __builtin_prefetch(ahead->Params());
    }
    if (k + ValuesAhead < n) {
        const TObjectParam* params = layer.Item(candidates[k + ValuesAhead])->Params();
        if (params && params->Count() > 0) Prefetch(params->ValueAt(0), 2 * sizeof(TParamValue));
    }
}

// Pixels to map units relative to the origin, rounded outwards by a unit.
int64_t UnitsBelow(int64_t px, double d) { return int64_t(std::floor(double(px) * 100 / d)) - 1; }
// At d = 50, 10 pixels are 20 units, so this gives 21.
int64_t UnitsAbove(int64_t px, double d) { return int64_t(std::ceil(double(px) * 100 / d)) + 1; }

}  // namespace

TPageContentJob::TPageContentJob(const TMapPage& page, Canvas& canvas, const TContentView& view, TRenderCache* cache,
                                 std::vector<TBox> parts, int32_t margin, bool fillBackground)
    : m_page(page), m_canvas(canvas), m_view(view), m_cache(cache), m_parts(std::move(parts)),
      m_margin(std::max(margin, 0)), m_fillBackground(fillBackground)
{
    if (m_cache) m_cache->BeginPass();
}

// Compares list pointers and object counts only. The marks cover just the lists started so far, so
// a layer appended behind them does not make the job stale.
bool TPageContentJob::StillValid() const
{
    if (m_page.LayerCount() < int(m_layers.size())) return false;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const TMapObjects* layer = m_page.Layer(int(i));
        if (layer != m_layers[i].List || layer->Count() != m_layers[i].Count) return false;
    }
    if (m_levels.empty()) return true;
    const TMapCommLevels* levels = m_page.CommLevels();
    if (!levels || levels->Count() < int(m_levels.size())) return false;
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const TMapComms* level = levels->Layer(int(i));
        if (level != m_levels[i].List || level->Count() != m_levels[i].Count) return false;
    }
    return true;
}

// Fills m_candidates with ascending indexes into the list and rewinds m_next. The sources are
// tried in order: a result kept by CandidateCount, every index when there is no cache, then the
// reach index or the cache.
void TPageContentJob::Candidates(bool level, const void* list, int32_t count)
{
    m_candidates.clear();
    m_next = 0;
    for (TCounted& counted : m_counted) {
        // A kept result serves only while the list still has the count it was queried with.
        // Clearing List after the swap lets it be taken once.
        if (counted.List != list || counted.Count != count) continue;
        m_candidates.swap(counted.Candidates);
        counted.List = nullptr;
        return;
    }
    const double d = level ? double(m_view.S) : m_view.D;
    // Written as a negation so that a NaN scale also lands here; the conversions below divide by
    // d.
    if (!m_cache || !(d > 0)) {
        m_candidates.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i) m_candidates[size_t(i)] = i;
        return;
    }
    const int64_t minSide = level ? 0 : MinVisibleSide(d);
    auto query = [&](const TIndexQuery& q, std::vector<int32_t>& out) {
        if (level) m_cache->LevelCandidates(*static_cast<const TMapComms*>(list), q, out);
        else m_cache->LayerCandidates(*static_cast<const TMapObjects*>(list), q, out);
    };
    if (m_parts.empty()) {
        query({m_view.Ox, m_view.Oy, m_view.Ox + ViewUnits(m_view.W, d), m_view.Oy + ViewUnits(m_view.H, d), minSide},
              m_candidates);
        return;
    }
    // Buffers reused between calls on a thread to save allocations. Nothing in them has to survive
    // a call, so several jobs may share them.
    static thread_local std::vector<int32_t> found;
    static thread_local std::vector<size_t> runs;
    runs.clear();
    // The reach index must know the list for every part. One refusal drops what was gathered and
    // the margin queries below start afresh.
    if (m_reachIndex) {
        bool known = true;
        for (size_t k = 0; known && k < m_parts.size(); ++k) {
            const TBox& part = m_parts[k];
            const TIndexQuery q{m_view.Ox + UnitsBelow(part.X, d), m_view.Oy + UnitsBelow(part.Y, d),
                                m_view.Ox + UnitsAbove(int64_t(part.X) + part.Width, d),
                                m_view.Oy + UnitsAbove(int64_t(part.Y) + part.Height, d), minSide};
            known = m_reachIndex->Candidates(list, count, q, found);
            // A run is noted by its start: parts that find 3 and 2 objects give the runs 0 and 3.
            runs.push_back(m_candidates.size());
            m_candidates.insert(m_candidates.end(), found.begin(), found.end());
        }
        if (known) {
            UniteAscendingRuns(m_candidates, runs);
            return;
        }
        m_candidates.clear();
        runs.clear();
    }
    for (const TBox& part : m_parts) {
        // Summed in 64 bits so that a part near the int32 limits cannot overflow. With X = 100,
        // Width = 50 and a margin of 10 the span is 90 to 160 pixels, which at d = 50 asks for
        // units 179 to 321 from the origin.
        const int64_t left = int64_t(part.X) - m_margin, top = int64_t(part.Y) - m_margin;
        const int64_t right = int64_t(part.X) + part.Width + m_margin, bottom = int64_t(part.Y) + part.Height + m_margin;
        query({m_view.Ox + UnitsBelow(left, d), m_view.Oy + UnitsBelow(top, d), m_view.Ox + UnitsAbove(right, d),
               m_view.Oy + UnitsAbove(bottom, d), minSide},
              found);
        runs.push_back(m_candidates.size());
        m_candidates.insert(m_candidates.end(), found.begin(), found.end());
    }
    // The parts overlap at their corners; each object is drawn once, in order.
    UniteAscendingRuns(m_candidates, runs);
}

void TPageContentJob::NextLayer()
{
    while (++m_list < m_page.LayerCount()) {
        const TMapObjects* layer = m_page.Layer(m_list);
        // Hidden layers are marked too: StillValid pairs m_layers[i] with page layer i, so no
        // index may be left out.
        m_layers.push_back({layer, layer->Count()});
        if (!layer->Visible()) continue;
        Candidates(false, layer, layer->Count());
        return;
    }
    m_stage = Stage::Networks;
    // NextLevel increments before it reads, so -1 makes it begin at level 0.
    m_list = -1;
    NextLevel();
}

void TPageContentJob::NextLevel()
{
    const TMapCommLevels* levels = m_page.CommLevels();
    while (levels && ++m_list < levels->Count()) {
        const TMapComms* level = levels->Layer(m_list);
        m_levels.push_back({level, level->Count()});
        if (!level->Visible() || level->Hidden()) continue;
        Candidates(true, level, level->Count());
        return;
    }
    m_stage = Stage::Finished;
}

// Draws on from m_next in the current layer. False means that yield stopped it; true means that
// the list is used up and the next one, or the next stage, is set up.
bool TPageContentJob::StepLayers(const std::function<bool()>& yield)
{
    const TMapObjects& layer = *m_page.Layer(m_list);
    const TContentView& v = m_view;
    while (m_next < m_candidates.size()) {
        PrefetchAhead(layer, m_candidates, m_next);
        DrawObject(*layer.Item(m_candidates[m_next]), m_canvas, v.Ox, v.Oy, v.D, v.W, v.H);
        // Advanced before the question, so a job stopped here does not draw the same object again
        // when it resumes.
        ++m_next;
        if (++m_visited % ObjectsPerQuestion == 0 && yield && yield()) return false;
    }
    NextLayer();
    return true;
}

bool TPageContentJob::StepNetworks(const std::function<bool()>& yield)
{
    const TMapComms& level = *m_page.CommLevels()->Layer(m_list);
    const TContentView& v = m_view;
    while (m_next < m_candidates.size()) {
        PrefetchCommAhead(level, m_candidates, m_next);
        DrawCommObject(*level.CommObject(m_candidates[m_next]), m_canvas, v.Ox, v.Oy, v.S, v.W, v.H, m_parts);
        ++m_next;
        // m_visited runs on across lists and stages, so the question comes after the 16th, 32nd
        // and 48th object of the job, however small the levels are.
        if (++m_visited % ObjectsPerQuestion == 0 && yield && yield()) return false;
    }
    NextLevel();
    return true;
}

// Answers 0 once drawing has begun, since m_candidates and m_next then hold the place to resume
// from.
uint64_t TPageContentJob::CandidateCount()
{
    uint64_t count = 0;
    if (m_stage != Stage::Background) return count;
    m_counted.clear();
    auto keep = [&](const void* list, int32_t listCount) {
        count += m_candidates.size();
        m_counted.push_back({list, listCount, std::move(m_candidates)});
        m_candidates = {};
    };
    for (int l = 0; l < m_page.LayerCount(); ++l) {
        const TMapObjects* layer = m_page.Layer(l);
        if (!layer->Visible()) continue;
        Candidates(false, layer, layer->Count());
        keep(layer, layer->Count());
    }
    const TMapCommLevels* levels = m_page.CommLevels();
    for (int l = 0; levels && l < levels->Count(); ++l) {
        const TMapComms* level = levels->Layer(l);
        if (!level->Visible() || level->Hidden()) continue;
        Candidates(true, level, level->Count());
        keep(level, level->Count());
    }
    m_next = 0;
    return count;
}

// Done and Stale are final. Validity is checked once on entry, so a yield that lets the page
// change must also answer true; the next Run then sees the change.
TPageContentJob::State TPageContentJob::Run(const std::function<bool()>& yield)
{
    if (m_state != State::Running) return m_state;
    if (!StillValid()) return m_state = State::Stale;
    if (m_stage == Stage::Background) {
        if (m_fillBackground && m_parts.empty()) m_canvas.FillRect(0, 0, m_view.W, m_view.H, m_page.BGColor());
        // Outside its parts a paint of parts is not the picture anyway.
        if (m_fillBackground)
            for (const TBox& part : m_parts)
                m_canvas.FillRect(part.X, part.Y, ClampToInt32(int64_t(part.X) + part.Width),
                                  ClampToInt32(int64_t(part.Y) + part.Height), m_page.BGColor());
        // Set before NextLayer, which may itself move on to Networks or Finished when nothing is
        // visible.
        m_stage = Stage::Layers;
        NextLayer();
    }
    while (m_stage != Stage::Finished) {
        const bool going = m_stage == Stage::Layers ? StepLayers(yield) : StepNetworks(yield);
        // m_state is still Running here, which tells the caller to call Run again.
        if (!going) return m_state;
    }
    return m_state = State::Done;
}

}  // namespace kartolo
