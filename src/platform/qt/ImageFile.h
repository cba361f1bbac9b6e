#pragma once
// Pictures saved through the one safe way of replacing a file: encoded in
// memory first, so a full disk or a crash never leaves half a PNG.

#include <QImage>

#include <string>

#include "base/FileIO.h"

namespace kartolo {

// `format` as QImage names it ("PNG", "JPEG").
FileWriteResult SaveImageFile(const QImage& image, const std::string& path, const char* format);
// One PDF page of the picture's size at `dotsPerInch`, the picture filling it.
FileWriteResult SavePdfFile(const QImage& image, const std::string& path, int dotsPerInch = 96);
// PDF when the name ends in ".pdf" (any letter case), PNG otherwise.
FileWriteResult SavePictureFile(const QImage& image, const std::string& path);
bool IsPdfFileName(const std::string& path);

}  // namespace kartolo
