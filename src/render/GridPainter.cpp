#include "render/GridPainter.h"

#include <string>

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

// Lines for g = o, o + s, ... while g < o + units + s.  p = s × (g ÷ s) − o
// snaps g to the step; lines whose p is also on ten steps are drawn on an
// opaque background, which the dotted pen shows solid.
void DrawLines(const TMapPage& page, Canvas& canvas, const TGridView& view, Axis axis)
{
    const int64_t s = page.GridStep();
    const bool vertical = axis == Axis::Vertical;
    const int64_t o = vertical ? view.Ox : view.Oy;
    const int64_t units = vertical ? view.UnitsW : view.UnitsH;
    const bool labels = (page.GridLabels() & 0xFF) != 0;
    for (int64_t g = o; g < o + units + s; g += s) {
        const int64_t p = s * (g / s) - o;
        const int64_t q = s * (g / (10 * s)) * 10 - o;
        canvas.SetBackgroundMode(p == q ? BackgroundMode::Opaque : BackgroundMode::Transparent);
        const int32_t at = ClampToInt32(p * view.Scale / 100);
        if (view.Scale >= 100 || p == q) {
            if (vertical) canvas.DrawLine(at, 0, at, view.H);
            else canvas.DrawLine(0, at, view.W, at);
        }
        if (!labels) continue;
        canvas.SetBackgroundMode(BackgroundMode::Transparent);
        const std::string text = LabelText(page, axis, ClampToInt32(p + o), view.Oy);
        if (vertical) canvas.DrawText(ClampToInt32(int64_t(at) + 3), 3, text);
        else canvas.DrawText(3, ClampToInt32(int64_t(at) + 3), text);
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
    DrawLines(page, canvas, view, Axis::Vertical);
    DrawLines(page, canvas, view, Axis::Horizontal);
}

}  // namespace kartolo
