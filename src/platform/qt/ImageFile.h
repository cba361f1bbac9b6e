#pragma once
// Pictures saved through the one safe way of replacing a file: encoded in
// memory first, so a full disk or a crash never leaves half a PNG.

#include <QImage>

#include <string>

#include "base/FileIO.h"

namespace kartolo {

// `format` as QImage names it ("PNG", "JPEG").
FileWriteResult SaveImageFile(const QImage& image, const std::string& path, const char* format);

}  // namespace kartolo
