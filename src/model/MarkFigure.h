#pragma once
// The figure record of a symbol: twelve 32-bit integers, 48 bytes, the same
// in memory and in files.

#include <cstdint>

namespace kartolo {

struct TMarkFigure {
    int32_t Kind = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0, X4 = 0, Y4 = 0, PenColor = -1,
            BrushColor = -1, PenWidth = 0;
    friend bool operator==(const TMarkFigure&, const TMarkFigure&) = default;
};

inline constexpr int MarkFigureFields = 12;
inline constexpr int MarkFigureBytes = MarkFigureFields * 4;

enum FigureKind : int32_t {
    FigureLine = 1,
    FigureRectangle = 2,
    FigureEllipse = 3,
    FigureQuad = 4,
    FigureTriangle = 5,
    FigureArc = 6,
};

// Smallest and largest coordinates of a symbol's figures.
struct TMarkBounds {
    int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    friend bool operator==(const TMarkBounds&, const TMarkBounds&) = default;
};

namespace MarkTag {
inline constexpr uint32_t Symbol = 0x00120001, Table = 0x00130002, OldTable = 0x00130001;
}  // namespace MarkTag

}  // namespace kartolo
