#include "render/GridPainter.h"

#include <string>
#include <vector>

#include "base/Cp1251.h"
#include "base/SafeMath.h"
#include "model/MapPage.h"

namespace kartolo {
namespace {

enum class Axis { Vertical, Horizontal };

// The label of the grid line at map coordinate v (x for vertical lines,
// y for horizontal ones); an unknown kind writes an empty text.
std::string LabelText(const TMapPage& page, Axis axis, int32_t v, int32_t oy)
{
    const int32_t kind = (page.GridLabels() >> 8) & 0xFF;
    const TPageGeo& geo = page.Geo();
    if (kind == GridLabelKind::Metre) return geo.MetreLabel(v);
    if (kind != GridLabelKind::Degree) return {};
    const TDegreeLabel label = axis == Axis::Vertical ? geo.LongitudeLabel(v, oy) : geo.LatitudeLabel(v);
    return Cp1251::ToUtf8(label.Text());
}

// Where the labels already written lie: a label is written only where it
// meets none of them, so labels never stand over each other.
struct TLabelRects {
    std::vector<TBox> Written;

    bool Free(const TBox& box) const
    {
        for (const TBox& w : Written) {
            const bool apart = int64_t(box.X) >= int64_t(w.X) + w.Width || int64_t(w.X) >= int64_t(box.X) + box.Width ||
                               int64_t(box.Y) >= int64_t(w.Y) + w.Height || int64_t(w.Y) >= int64_t(box.Y) + box.Height;
            if (!apart) return false;
        }
        return true;
    }
};

// Lines for g = o, o + s, ... while g < o + units + s.  p = s × (g ÷ s) − o
// snaps g to the step; lines whose p is also on ten steps are drawn on an
// opaque background, which the dotted pen shows solid.
//
// Labels go only with the lines that are drawn (below scale 100 only every
// tenth): a label for every step ran together into a black bar at small
// scales.  A label that would cover one written before it is left out;
// vertical lines are labelled first, so the corner where the two rows meet
// keeps the label of the first vertical line.
void DrawLines(const TMapPage& page, Canvas& canvas, const TGridView& view, Axis axis, TLabelRects& labels)
{
    const int64_t s = page.GridStep();
    const bool vertical = axis == Axis::Vertical;
    const int64_t o = vertical ? view.Ox : view.Oy;
    const int64_t units = vertical ? view.UnitsW : view.UnitsH;
    const bool withLabels = (page.GridLabels() & 0xFF) != 0;
    for (int64_t g = o; g < o + units + s; g += s) {
        const int64_t p = s * (g / s) - o;
        const int64_t q = s * (g / (10 * s)) * 10 - o;
        if (view.Scale < 100 && p != q) continue;
        canvas.SetBackgroundMode(p == q ? BackgroundMode::Opaque : BackgroundMode::Transparent);
        const int32_t at = ClampToInt32(p * view.Scale / 100);
        if (vertical) canvas.DrawLine(at, 0, at, view.H);
        else canvas.DrawLine(0, at, view.W, at);
        if (!withLabels) continue;
        const std::string text = LabelText(page, axis, ClampToInt32(p + o), view.Oy);
        const TSize size = canvas.MeasureText(text);
        const int32_t x = vertical ? ClampToInt32(int64_t(at) + 3) : 3;
        const int32_t y = vertical ? 3 : ClampToInt32(int64_t(at) + 3);
        const TBox box{x, y, size.Width, size.Height};
        if (!labels.Free(box)) continue;
        canvas.SetBackgroundMode(BackgroundMode::Transparent);
        canvas.DrawText(x, y, text);
        if (size.Width > 0 && size.Height > 0) labels.Written.push_back(box);
    }
}

}  // namespace

void DrawGrid(const TMapPage& page, Canvas& canvas, const TGridView& view)
{
    if (page.GridStep() <= 0) return;
    canvas.SetPen(TPen::Dotted(0));
    canvas.SetBackgroundColor(0);
    // Labels are in the surface's own font and colour, whatever the
    // captions before them selected.
    canvas.SetFont(TFont::Default());
    canvas.SetTextColor(0);
    TLabelRects labels;
    DrawLines(page, canvas, view, Axis::Vertical, labels);
    DrawLines(page, canvas, view, Axis::Horizontal, labels);
}

}  // namespace kartolo
