#pragma once
// Loading and saving script bitmaps by file name.  The kind of file is told
// by the name's text from its last "." on, compared exactly: ".bmp", ".png",
// ".jpg" and ".jpeg" (through the JPEG hooks, when installed).  Any other
// name does nothing; errors are swallowed, as scripts expect.

#include <string>

#include "script/Bitmap.h"

namespace kartolo {

// `path` is UTF-8.  A failed load leaves the bitmap as it was.
void LoadBitmapFile(TBitmap& bitmap, const std::string& path);
// Writes through a temp file, so a failure never leaves half a picture.
void SaveBitmapFile(const TBitmap& bitmap, const std::string& path);

}  // namespace kartolo
