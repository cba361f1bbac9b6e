#include "platform/qt/QtStretch.h"

#include <cstring>
#include <vector>

namespace kartolo {

namespace {

// Source pixels [First, End) of one destination pixel.
struct TSpan {
    int32_t First = 0;
    int32_t End = 0;
};

// The spans of destination pixels from .. to − 1 when `source` pixels stretch
// over `dest`.
std::vector<TSpan> Spans(int32_t source, int32_t dest, int32_t from, int32_t to, StretchMode mode)
{
    std::vector<TSpan> spans;
    spans.reserve(size_t(to - from));
    for (int32_t i = from; i < to; ++i) {
        auto first = int32_t(int64_t(i) * source / dest);
        auto end = int32_t(int64_t(i + 1) * source / dest);
        if (end <= first || mode == StretchMode::ColorOnColor) end = first + 1;
        spans.push_back({first, end});
    }
    return spans;
}

// Every destination pixel is the AND of the source samples it covers, handed
// to `output`.  Rows of the source are merged first, then columns, so a
// shrink reads each source pixel of the visible part once.
template <class Sample, class Output>
QImage Resample(int32_t sourceWidth, int32_t sourceHeight, const TBox& dest, const QRect& visible,
                StretchMode mode, Sample sample, Output output)
{
    QImage out(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return out;
    const auto fromX = int32_t(int64_t(visible.left()) - dest.X);
    const auto fromY = int32_t(int64_t(visible.top()) - dest.Y);
    std::vector<TSpan> xs = Spans(sourceWidth, dest.Width, fromX, fromX + visible.width(), mode);
    std::vector<TSpan> ys = Spans(sourceHeight, dest.Height, fromY, fromY + visible.height(), mode);
    int32_t x0 = xs.front().First;
    std::vector<uint32_t> merged(size_t(xs.back().End - x0));
    for (int j = 0; j < out.height(); ++j) {
        std::fill(merged.begin(), merged.end(), 0xFFFFFFFFu);
        for (int32_t sy = ys[size_t(j)].First; sy < ys[size_t(j)].End; ++sy)
            for (size_t k = 0; k < merged.size(); ++k) merged[k] &= sample(x0 + int32_t(k), sy);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(j));
        for (int i = 0; i < out.width(); ++i) {
            uint32_t value = 0xFFFFFFFFu;
            for (int32_t sx = xs[size_t(i)].First; sx < xs[size_t(i)].End; ++sx)
                value &= merged[size_t(sx - x0)];
            line[i] = output(value);
        }
    }
    return out;
}

}  // namespace

QImage StretchMonoRaster(const TMonoBits& raster, const TBox& dest, const QRect& visible,
                         TColor setColor, StretchMode mode)
{
    const QRgb colour = ToQRgb(setColor);
    return Resample(
        raster.Width, raster.Height, dest, visible, mode,
        [&](int32_t x, int32_t y) { return raster.Pixel(x, y) ? 0xFFFFFFFFu : 0u; },
        [&](uint32_t value) { return value ? colour : QRgb(0); });
}

QImage StretchPicture(const QImage& source, const TBox& dest, const QRect& visible,
                      StretchMode mode)
{
    const QImage picture = source.format() == QImage::Format_ARGB32_Premultiplied
                               ? source
                               : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return Resample(
        picture.width(), picture.height(), dest, visible, mode,
        [&](int32_t x, int32_t y) {
            return uint32_t(reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x]);
        },
        [](uint32_t value) { return QRgb(value | 0xFF000000u); });
}

QImage PatternTile(const TMonoRaster& raster, TColor clearColor, TColor setColor)
{
    QImage tile(raster.Width, raster.Height, QImage::Format_ARGB32_Premultiplied);
    if (tile.isNull()) return tile;
    const TMonoBits bits = raster.View();
    const QRgb clear = ToQRgb(clearColor);
    const QRgb set = ToQRgb(setColor);
    for (int y = 0; y < raster.Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < raster.Width; ++x) line[x] = bits.Pixel(x, y) ? set : clear;
    }
    return tile;
}

QImage MonoImage(const TMonoBits& raster, TColor setColor)
{
    QImage image(raster.Width, raster.Height, QImage::Format_Mono);
    if (image.isNull()) return image;
    image.setColorTable({qRgba(0, 0, 0, 0), ToQRgb(setColor)});
    const size_t rowBytes = TMonoBits::RowBytes(raster.Width);
    const size_t copied = std::min(rowBytes, size_t(image.bytesPerLine()));
    for (int y = 0; y < raster.Height; ++y) {
        const uint8_t* row = raster.Bits.data() + size_t(raster.Height - 1 - y) * rowBytes;
        std::memcpy(image.scanLine(y), row, copied);
    }
    return image;
}

}  // namespace kartolo
