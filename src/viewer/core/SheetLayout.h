#pragma once
// How a map rectangle is spread over printer sheets, and how the print
// dialog's preview shows it: the sheet counts, the printer pixels per map
// unit k, the sheets that are crossed out, the preview's sheets area, its
// grid and cells, and the map region each sheet prints.  The arithmetic
// keeps the dialog's integer and single-precision steps, so a preview and
// a print made from the same numbers always agree.
//
// The selection keeps only the crossed-out sheets: a count of sheets as
// large as the count fields allow (268435455 each way) costs no memory
// until the user clicks.

#include <cstdint>
#include <set>
#include <vector>

namespace kartolo {

struct TPrinterPage {
    int32_t Width = 0;  // device pixels
    int32_t Height = 0;
    int32_t DpiX = 0;
    int32_t DpiY = 0;
    int32_t WidthMM = 0;  // printable size
    int32_t HeightMM = 0;
};

struct TMapArea {
    int32_t X0 = 0;
    int32_t Y0 = 0;
    int32_t W = 0;
    int32_t H = 0;
};

struct TPixelRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// The preview's geometry for one size of the preview.
struct TPreviewGeometry {
    TPixelRect Sheets;  // the white sheets area
    int32_t MapWidth = 0;  // the map box, at the area's top-left
    int32_t MapHeight = 0;
    int32_t SourceWidth = 0;  // map units rendered into the map box
};

// What one sheet prints: the region at (X, Y), RegionWidth map units wide,
// into the printer's whole page.
struct TSheetSource {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t RegionWidth = 0;
};

enum class TSheetMode { Automatic, Manual, Scale };

class TSheetLayout {
public:
    static constexpr int32_t MaxCount = 268435455;

    TSheetLayout() = default;
    TSheetLayout(const TMapArea& area, const TPrinterPage& printer);

    const TMapArea& Area() const { return m_area; }
    const TPrinterPage& Printer() const { return m_printer; }
    void SetPrinter(const TPrinterPage& printer) { m_printer = printer; }
    TSheetMode Mode() const { return m_mode; }
    int32_t CountX() const { return m_nx; }
    int32_t CountY() const { return m_ny; }
    int64_t SheetCount() const { return int64_t(m_nx) * m_ny; }
    float K() const { return m_k; }

    // nx := ⌈W / pw⌉, ny := ⌈H / ph⌉, k by the fitting rule.  False (and
    // nothing changed) for an empty map or printer page.
    bool Automatic();
    // The given counts (clamped to 1 … MaxCount), k by the fitting rule.
    bool Manual(int32_t nx, int32_t ny);
    // The map at 1:scale with `discret` centimetres per map unit on paper of
    // the printer's millimetre size.  False (and nothing changed) when the
    // numbers give no finite sheet count.
    bool ByScale(int32_t scale, int32_t discret);

    bool Selected(int64_t sheet) const { return sheet >= 0 && sheet < SheetCount() && !m_crossedOut.count(sheet); }
    void Toggle(int64_t sheet);
    void SelectAll() { m_crossedOut.clear(); }
    const std::set<int64_t>& CrossedOut() const { return m_crossedOut; }
    int64_t SelectedCount() const { return SheetCount() - int64_t(m_crossedOut.size()); }

    // For a preview of fw × fh pixels; all zero when nothing fits.
    TPreviewGeometry Preview(int32_t fw, int32_t fh) const;
    // The x of vertical grid line i (0 … nx − 1) and the y of horizontal line i.
    static int32_t GridX(const TPixelRect& sheets, int32_t nx, int32_t i);
    static int32_t GridY(const TPixelRect& sheets, int32_t ny, int32_t i);
    // The distinct offsets i·extent/n for i = 0 … n − 1: with more lines
    // than pixels every pixel has one, so at most `extent` are drawn.
    static std::vector<int32_t> GridOffsets(int32_t extent, int32_t n);
    TPixelRect Cell(const TPixelRect& sheets, int64_t sheet) const;
    // The sheet under a preview click, or -1 (left of or above the area,
    // or cells narrower than a pixel).
    int64_t SheetAt(const TPixelRect& sheets, int32_t x, int32_t y) const;

    TSheetSource Source(int64_t sheet) const;

private:
    bool Fit(int32_t nx, int32_t ny);

    TMapArea m_area;
    TPrinterPage m_printer;
    TSheetMode m_mode = TSheetMode::Automatic;
    int32_t m_nx = 1;
    int32_t m_ny = 1;
    float m_k = 0;
    std::set<int64_t> m_crossedOut;
};

}  // namespace kartolo
