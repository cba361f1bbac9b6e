#pragma once
// How far beyond its box anything an object draws can lie: the pixels of its picture, caption, pen and markers, and every
// pixel position its drawing computes.  A constant-size symbol keeps its
// natural size in pixels at every scale, a caption runs on past its box by
// its text; the index finds objects by their boxes, so a paint of part of a
// view widens that part by this reach to find everything that can draw there.
//
// Captions are measured in the caption font (once for each distinct text,
// at a large cell, and scaled: text advances are unhinted, so widths grow
// in proportion to the cell).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kartolo {

class Canvas;
class TObjectParam;
class TMapPage;

struct TPageReach {
    // Pixels at any scale, and map units that scale with the view.
    int64_t Pixels = 0;
    int64_t Units = 0;

    // The reach in pixels at scale d (percent), with room for rounding.
    int32_t AtScale(double d) const;
};

class TMapComm;
class TMapObject;

// The reach of single objects; captions measured once for each text, or,
// where texts are too many to shape one by one, bounded by the advances of
// their characters (each measured once) with room for kerning.
class TReachMeasure {
public:
    enum class Texts { Measured, Bounded };
    explicit TReachMeasure(Canvas& measure, Texts texts = Texts::Measured) : m_measure(measure), m_texts(texts) {}

    TPageReach Of(const TMapObject& o);
    TPageReach Of(const TMapComm& o);

private:
    // The width of a text at a cell height, one pixel over.
    int64_t TextWidth(const std::string& text, int64_t cell);
    // How far a caption whose cell starts at (x, y) from the box's corner
    // runs past the box of w × h.
    int64_t CaptionBeyond(const TObjectParam* params, int32_t id, int64_t x, int64_t y, int64_t cell, int32_t turn,
                          int64_t w, int64_t h);

    // The width at the measuring cell: shaped, or the bound.
    int64_t WidthAtMeasureCell(const std::string& text);

    Canvas& m_measure;
    Texts m_texts;
    std::unordered_map<std::string, int64_t> m_widths;
    std::vector<int64_t> m_advances;  // of each byte, once the bound is first asked
};


}  // namespace kartolo
