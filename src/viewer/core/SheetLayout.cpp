/*
 * Works out how many sheets a map takes and the scale k, then derives the preview, hit testing and
 * each sheet's map region from them. Automatic, Manual and ByScale set the counts, k and the mode
 * together; until one succeeds k is 0 and Source returns zeros. SetPrinter changes only the page,
 * so one of the three has to run again after it. Sheets are numbered row by row from 0, and that
 * numbering is shared by Cell, SheetAt, Source and the crossed-out set.
 */
#include "viewer/core/SheetLayout.h"

#include <algorithm>
#include <cmath>

#include "base/SafeMath.h"

namespace kartolo {
namespace {

int32_t ClampCount(double value)
{
    // Written as a negation so that NaN also gives 1; both bounds are tested before the cast,
    // which keeps it in range.
    if (!(value >= 1)) return 1;
    if (value >= TSheetLayout::MaxCount) return TSheetLayout::MaxCount;
    return int32_t(value);
}

// Integer division plus one when there is a remainder.
int32_t CeilDiv(int32_t a, int32_t b) { return ClampCount(double(a / b + (a % b != 0 ? 1 : 0))); }

// Truncate, plus one when the value was not whole.
int32_t CeilCount(float value)
{
    const double whole = std::trunc(double(value));
    return ClampCount(whole + (double(value) != whole ? 1 : 0));
}

}  // namespace

TSheetLayout::TSheetLayout(const TMapArea& area, const TPrinterPage& printer) : m_area(area), m_printer(printer) {}

bool TSheetLayout::Fit(int32_t nx, int32_t ny)
{
    const TMapArea& a = m_area;
    const TPrinterPage& p = m_printer;
    if (a.W <= 0 || a.H <= 0 || p.Width <= 0 || p.Height <= 0) return false;
    const double sheetsX = double(nx) * p.Width;
    const double sheetsY = double(ny) * p.Height;
    // The tighter direction sets k, so the whole map fits. A map of 1000 × 500 units on 2 × 1
    // sheets of 600 × 800 pixels compares 2 with 1.5: width decides, and k = 1200 / 1000 = 1.2.
    if (double(a.W) / a.H > sheetsX / sheetsY)
        m_k = float(sheetsX / a.W);
    else
        m_k = float(sheetsY / a.H);
    m_nx = nx;
    m_ny = ny;
    // A sheet's number depends on the column count, so old marks would name other sheets under new
    // counts.
    m_crossedOut.clear();
    return true;
}

bool TSheetLayout::Automatic()
{
    if (m_area.W <= 0 || m_area.H <= 0 || m_printer.Width <= 0 || m_printer.Height <= 0) return false;
    if (!Fit(CeilDiv(m_area.W, m_printer.Width), CeilDiv(m_area.H, m_printer.Height))) return false;
    m_mode = TSheetMode::Automatic;
    return true;
}

bool TSheetLayout::Manual(int32_t nx, int32_t ny)
{
    if (!Fit(ClampCount(nx), ClampCount(ny))) return false;
    m_mode = TSheetMode::Manual;
    return true;
}

bool TSheetLayout::ByScale(int32_t scale, int32_t discret)
{
    const TMapArea& a = m_area;
    const TPrinterPage& p = m_printer;
    if (scale <= 0 || a.W <= 0 || a.H <= 0 || p.WidthMM <= 0 || p.HeightMM <= 0 || p.Width <= 0) return false;
    // Paper centimetres divided by the page's centimetres: 15000 units of 10 cm at 1:5000 take 30
    // cm, which on a 200 mm page is 1.5, so two columns.
    const float cx = float(double(a.W) * discret / scale / (p.WidthMM * 0.1));
    const float cy = float(double(a.H) * discret / scale / (p.HeightMM * 0.1));
    if (!std::isfinite(cx) || !std::isfinite(cy) || cx <= 0 || cy <= 0) return false;
    m_nx = CeilCount(cx);
    m_ny = CeilCount(cy);
    // Uses the fractional count, not the rounded one, so the asked scale holds and the last column
    // may be partly empty.
    m_k = float(double(cx) * p.Width / a.W);
    m_mode = TSheetMode::Scale;
    m_crossedOut.clear();
    return true;
}

void TSheetLayout::Toggle(int64_t sheet)
{
    if (sheet < 0 || sheet >= SheetCount()) return;
    // Erasing returns 0 when the sheet was not crossed out, and only then is it added.
    if (!m_crossedOut.erase(sheet)) m_crossedOut.insert(sheet);
}

TPreviewGeometry TSheetLayout::Preview(int32_t fw, int32_t fh) const
{
    TPreviewGeometry g;
    const TPrinterPage& p = m_printer;
    if (fw <= 0 || fh <= 0 || p.Width <= 0 || p.Height <= 0 || m_area.W <= 0 || m_area.H <= 0) return g;
    const double sheetsX = double(m_nx) * p.Width;
    const double sheetsY = double(m_ny) * p.Height;
    int32_t sw, sh;
    if (double(fw) / fh > sheetsX / sheetsY) {
        sw = TruncToInt32(sheetsX * fh / sheetsY);
        sh = fh;
    } else {
        sh = TruncToInt32(sheetsY * fw / sheetsX);
        sw = fw;
    }
    g.Sheets = {(fw - sw) / 2, (fh - sh) / 2, sw, sh};

    int32_t mw = sw, mh = sh;
    if (mh > 0 && double(mw) / mh >= double(m_area.W) / m_area.H)
        mw = TruncToInt32(double(mh) * m_area.W / m_area.H);
    else if (mw > 0)
        mh = TruncToInt32(double(mw) * m_area.H / m_area.W);
    g.MapWidth = mw;
    g.MapHeight = mh;

    if (m_mode == TSheetMode::Scale) {
        // The shrink factor x cancels out, leaving about sheetsX / k: the map units spanned by all
        // columns. Two 2000-pixel sheets at k = 0.5 give 8000 units.
        const float x = float(double(mw) / sheetsX);
        g.SourceWidth = (x > 0 && m_k > 0) ? TruncToInt32(double(mw) / m_k / x) : 0;
    } else {
        g.SourceWidth = m_area.W;
    }
    return g;
}

int32_t TSheetLayout::GridX(const TPixelRect& sheets, int32_t nx, int32_t i)
{
    return ClampToInt32(int64_t(i) * sheets.Width / nx + sheets.Left);
}

int32_t TSheetLayout::GridY(const TPixelRect& sheets, int32_t ny, int32_t i)
{
    return ClampToInt32(int64_t(i) * sheets.Height / ny + sheets.Top);
}

std::vector<int32_t> TSheetLayout::GridOffsets(int32_t extent, int32_t n)
{
    std::vector<int32_t> offsets;
    if (extent <= 0 || n <= 0) return offsets;
    if (n >= extent) {
        for (int32_t v = 0; v < extent; ++v) offsets.push_back(v);
        return offsets;
    }
    // Here the lines are more than a pixel apart, so no offset repeats: extent 10 with n = 4 gives
    // 0, 2, 5, 7.
    for (int32_t i = 0; i < n; ++i) offsets.push_back(int32_t(int64_t(i) * extent / n));
    return offsets;
}

TPixelRect TSheetLayout::Cell(const TPixelRect& sheets, int64_t sheet) const
{
    const int64_t col = sheet % m_nx;
    const int64_t row = sheet / m_nx;
    return {TruncToInt32(double(col) * sheets.Width / m_nx + sheets.Left),
            TruncToInt32(double(row) * sheets.Height / m_ny + sheets.Top), sheets.Width / m_nx,
            sheets.Height / m_ny};
}

int64_t TSheetLayout::SheetAt(const TPixelRect& sheets, int32_t x, int32_t y) const
{
    const int32_t cellW = sheets.Width / m_nx;
    const int32_t cellH = sheets.Height / m_ny;
    if (cellW <= 0 || cellH <= 0 || x < sheets.Left || y < sheets.Top) return -1;
    // The truncated cell width can leave spare pixels at the right: 100 pixels over 3 columns make
    // cells of 33, and offset 99 would be column 3, so it is held to column 2.
    const int64_t col = std::min<int64_t>((int64_t(x) - sheets.Left) / cellW, m_nx - 1);
    const int64_t row = std::min<int64_t>((int64_t(y) - sheets.Top) / cellH, m_ny - 1);
    return row * m_nx + col;
}

TSheetSource TSheetLayout::Source(int64_t sheet) const
{
    if (m_k <= 0 || sheet < 0 || sheet >= SheetCount()) return {};
    const int64_t col = sheet % m_nx;
    const int64_t row = sheet / m_nx;
    // Page pixels divided by k are map units: with a 2000-pixel page and k = 0.5, column 1 starts
    // 4000 units right of X0.
    return {TruncToInt32(double(col) * m_printer.Width / m_k + m_area.X0),
            TruncToInt32(double(row) * m_printer.Height / m_k + m_area.Y0),
            TruncToInt32(double(m_printer.Width) / m_k)};
}

}  // namespace kartolo
