/*
 * Encodes a picture into a byte buffer, as a raster image or a one-page PDF, and hands the
 * finished bytes to WriteFileAtomically. The file name's ending picks the encoder; a failed
 * encoding returns before the target path is touched.
 */
#include "platform/qt/ImageFile.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <QBuffer>
#include <QByteArray>

namespace kartolo {

FileWriteResult SaveImageFile(const QImage& image, const std::string& path, const char* format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) return {"cannot encode the picture for " + path};
    return WriteFileAtomically(path, std::vector<uint8_t>(encoded.begin(), encoded.end()));
}

FileWriteResult SavePdfFile(const QImage& image, const std::string& path, int dotsPerInch)
{
    if (image.isNull() || dotsPerInch <= 0) return {"no picture to write to " + path};
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    {
        // Painter and writer both end with this block, so the PDF is complete before `encoded` is
        // read.
        QPdfWriter writer(&buffer);
        writer.setResolution(dotsPerInch);
        // At 96 dots per inch, 960 pixels become 720 points.
        const QSizeF points(image.width() * 72.0 / dotsPerInch, image.height() * 72.0 / dotsPerInch);
        // ExactMatch prevents snapping to a standard paper size; zero margins let the drawing area
        // span the page.
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        writer.setCreator(QStringLiteral("Kartolo"));
        QPainter painter;
        if (!painter.begin(&writer)) return {"cannot start a PDF for " + path};
        painter.drawImage(QRect(0, 0, writer.width(), writer.height()), image);
        painter.end();
    }
    return WriteFileAtomically(path, std::vector<uint8_t>(encoded.begin(), encoded.end()));
}

bool IsPdfFileName(const std::string& path)
{
    // For names under four characters, size() - 4 would wrap and substr throw.
    return path.size() >= 4 && QString::fromStdString(path.substr(path.size() - 4)).compare(".pdf", Qt::CaseInsensitive) == 0;
}

FileWriteResult SavePictureFile(const QImage& image, const std::string& path)
{
    return IsPdfFileName(path) ? SavePdfFile(image, path) : SaveImageFile(image, path, "PNG");
}

}  // namespace kartolo
