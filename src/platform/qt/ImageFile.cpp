#include "platform/qt/ImageFile.h"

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

}  // namespace kartolo
