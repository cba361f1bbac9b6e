#include "platform/qt/QtBitmapCanvas.h"

#include <QImage>

#include "platform/qt/QtCanvas.h"
#include "script/Bitmap.h"

namespace kartolo {

void InstallQtBitmapCanvas()
{
    static const bool installed = [] {
        SetBitmapCanvasFactory([](TBitmap& bitmap) -> std::unique_ptr<Canvas> {
            if (bitmap.Empty()) return nullptr;
            // The bitmap's pixels are 0xFFRRGGBB words, rows top to bottom
            // without padding: exactly a QImage in RGB32 over the same buffer.
            QImage view(reinterpret_cast<uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                        qsizetype(bitmap.Width()) * 4, QImage::Format_RGB32);
            return std::make_unique<QtCanvas>(std::move(view));
        });
        return true;
    }();
    (void)installed;
}

}  // namespace kartolo
