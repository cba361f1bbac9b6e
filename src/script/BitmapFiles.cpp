/*
 * Chooses a codec from the file name and moves the picture between disk and codec. BMP and PNG
 * files are read whole into memory, while JPEG goes through stream hooks that may not be
 * installed. Saving encodes the entire picture before the file is touched.
 */
#include "script/BitmapFiles.h"

#include <fstream>
#include <sstream>

#include "base/FileIO.h"
#include "script/BmpCodec.h"
#include "script/JpegCodec.h"
#include "script/PngCodec.h"

namespace kartolo {
namespace {

enum class FileKind { None, Bmp, Png, Jpeg };

FileKind KindOf(const std::string& path)
{
    size_t dot = path.rfind('.');
    // The last dot may sit in a directory name: "a.b/c" gives ".b/c", which matches no kind.
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    if (extension == ".bmp") return FileKind::Bmp;
    if (extension == ".png") return FileKind::Png;
    if (extension == ".jpg" || extension == ".jpeg") return FileKind::Jpeg;
    return FileKind::None;
}

}  // namespace

void LoadBitmapFile(TBitmap& bitmap, const std::string& path)
{
    FileKind kind = KindOf(path);
    if (kind == FileKind::Jpeg) {
        const JpegHooks& hooks = CurrentJpegHooks();
        // Without a hook the file is not even opened.
        if (!hooks.Load) return;
        std::ifstream in(path, std::ios::binary);
        if (in) hooks.Load(bitmap, in);
        return;
    }
    if (kind == FileKind::None) return;
    auto bytes = ReadWholeFile(path);
    if (!bytes) return;
    if (kind == FileKind::Bmp) ReadBmp(*bytes, bitmap);
    else ReadPng(*bytes, bitmap);
}

void SaveBitmapFile(const TBitmap& bitmap, const std::string& path)
{
    std::optional<std::vector<uint8_t>> bytes;
    switch (KindOf(path)) {
    case FileKind::Bmp: bytes = WriteBmp(bitmap); break;
    case FileKind::Png: bytes = WritePng(bitmap); break;
    case FileKind::Jpeg: {
        const JpegHooks& hooks = CurrentJpegHooks();
        // Leaving here, before any write, keeps an existing file as it is.
        if (!hooks.Save) return;
        // The hook writes into memory; the file is then made (emptying an
        // existing one) from whatever it wrote.
        std::ostringstream out(std::ios::binary);
        hooks.Save(bitmap, out, "JPEG");
        std::string written = std::move(out).str();
        bytes.emplace(written.begin(), written.end());
        break;
    }
    case FileKind::None: return;
    }
    // Unset bytes mean there is nothing to write; a set but empty vector is still written.
    if (bytes) WriteFileAtomically(path, *bytes);
}

}  // namespace kartolo
