#pragma once
// The caller's data block of a parameter dialog, read and written only
// within the bytes the caller declared.  A block given without a size (the
// original entry point) is trusted as far as the description reaches.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartolo {

struct DialogPicture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00BBGGRR, row by row from the top
};

class TDialogDataBlock {
public:
    static constexpr size_t UnknownSize = SIZE_MAX;
    // Callers leave this much for each text field, terminator included.
    static constexpr size_t TextFieldSize = 256;
    // The largest side of a picture without a box size of its own.
    static constexpr int32_t MaxPictureSide = 4096;

    TDialogDataBlock(void* data, size_t size) : m_data(static_cast<uint8_t*>(data)), m_size(data ? size : 0) {}

    // Whether `count` bytes at `offset` belong to the block.
    bool Holds(int64_t offset, size_t count) const;

    std::optional<int32_t> ReadInt32(int64_t offset) const;
    bool WriteInt32(int64_t offset, int32_t value);

    // The text field at `offset`: up to the terminator, at most the field's
    // capacity less one byte.  Nothing when not a byte of it is in the block.
    std::optional<std::string> ReadText(int64_t offset) const;
    // Cuts the text to the field and terminates it; bytes after the
    // terminator are left as they were.
    bool WriteText(int64_t offset, std::string_view text);
    // Characters a field at `offset` takes, terminator excluded.
    size_t TextCapacity(int64_t offset) const;

    // int32 width, int32 height, then the rows; the picture given is its
    // top-left part within the box.  An empty picture, one not wholly in the
    // block or wider than MaxPictureSide gives nothing; so does one larger
    // than the box in a block of unknown size, where only the box's bytes
    // can be trusted to be the caller's.
    std::optional<DialogPicture> ReadPicture(int64_t offset, int32_t boxWidth, int32_t boxHeight) const;

private:
    uint8_t* m_data;
    size_t m_size;
};

}  // namespace kartolo
