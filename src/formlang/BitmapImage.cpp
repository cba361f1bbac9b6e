/*
 * Copies a 32-bit bitmap into a QImage of its own, optionally with one colour made transparent.
 */
#include "formlang/BitmapImage.h"

#include "script/Bitmap.h"

namespace kartolo {

QImage ImageOfBitmap(const TBitmap& bitmap, bool transparent)
{
    if (bitmap.Empty()) return {};
    const QImage shared(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                        int(bitmap.Width()) * 4, QImage::Format_RGB32);
    // `shared` merely points at the bitmap's pixels, so it must not be returned itself.
    if (!transparent) return shared.copy();
    QImage image = shared.convertToFormat(QImage::Format_ARGB32);
    // The conversion made every pixel opaque, so writing 0 clears both colour and alpha.
    const QRgb clear = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == clear) row[x] = 0;
    }
    return image;
}

}  // namespace kartolo
