/*
 * Gives checked access to integers, texts and pictures at byte offsets in memory the caller owns,
 * which must outlive the block object. Accesses are cleared by Holds first, so a refused read
 * returns nothing and a refused write returns false with no byte changed.
 */
#include "dialogs/lib/DialogData.h"

#include <algorithm>
#include <cstring>

namespace kartolo {

bool TDialogDataBlock::Holds(int64_t offset, size_t count) const
{
    if (offset < 0 || !m_data) return false;
    auto at = static_cast<uint64_t>(offset);
    // Subtracts instead of adding, since offset plus count could wrap. With size 10, offset 8 and
    // count 4, only 2 bytes remain and the answer is no.
    return at <= m_size && count <= m_size - at;
}

std::optional<int32_t> TDialogDataBlock::ReadInt32(int64_t offset) const
{
    if (!Holds(offset, 4)) return std::nullopt;
    const uint8_t* p = m_data + offset;
    // Built byte by byte, lowest first, so neither alignment nor the host's byte order matters: 01
    // 02 00 00 reads as 513.
    uint32_t value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(value);
}

bool TDialogDataBlock::WriteInt32(int64_t offset, int32_t value)
{
    if (!Holds(offset, 4)) return false;
    uint8_t* p = m_data + offset;
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(bits >> (8 * i));
    return true;
}

size_t TDialogDataBlock::TextCapacity(int64_t offset) const
{
    if (!Holds(offset, 1)) return 0;
    // At offset 90 of a 100-byte block 10 bytes remain, giving 9 characters. Zero means either
    // room for the terminator alone or an offset outside, so callers test Holds themselves.
    return std::min(TextFieldSize, m_size - static_cast<size_t>(offset)) - 1;
}

std::optional<std::string> TDialogDataBlock::ReadText(int64_t offset) const
{
    if (!Holds(offset, 1)) return std::nullopt;
    const char* p = reinterpret_cast<const char*>(m_data + offset);
    size_t length = 0;
    size_t capacity = TextCapacity(offset);
    while (length < capacity && p[length] != '\0') ++length;
    return std::string(p, length);
}

bool TDialogDataBlock::WriteText(int64_t offset, std::string_view text)
{
    if (!Holds(offset, 1)) return false;
    // The capacity already excludes the terminator, so p[length] below is inside the field even
    // when the text is cut.
    size_t length = std::min(text.size(), TextCapacity(offset));
    uint8_t* p = m_data + offset;
    std::memcpy(p, text.data(), length);
    p[length] = 0;
    return true;
}

std::optional<DialogPicture> TDialogDataBlock::ReadPicture(int64_t offset, int32_t boxWidth,
                                                           int32_t boxHeight) const
{
    std::optional<int32_t> width = ReadInt32(offset);
    std::optional<int32_t> height = ReadInt32(offset + 4);
    if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    if (*width > MaxPictureSide || *height > MaxPictureSide) return std::nullopt;
    // A negative box side counts as 0 and so gives no picture.
    const int32_t shownWidth = std::min(*width, std::max(boxWidth, 0));
    const int32_t shownHeight = std::min(*height, std::max(boxHeight, 0));
    if (shownWidth == 0 || shownHeight == 0) return std::nullopt;
    const bool larger = shownWidth < *width || shownHeight < *height;
    if (larger && m_size == UnknownSize) return std::nullopt;
    // Checks the full stored picture, not just the part shown. Sides are at most 4096 here, so the
    // product stays within 64 MiB.
    if (!Holds(offset + 8, size_t(*width) * size_t(*height) * 4)) return std::nullopt;
    DialogPicture picture;
    picture.width = shownWidth;
    picture.height = shownHeight;
    picture.pixels.reserve(size_t(shownWidth) * size_t(shownHeight));
    for (int32_t y = 0; y < shownHeight; ++y)
        for (int32_t x = 0; x < shownWidth; ++x) {
            // Rows are as long as the stored width, not the shown one: for width 10, the pixel x
            // 3, y 2 lies at offset + 8 + 23 * 4. The check above covers it, so the read can be
            // dereferenced.
            const int64_t at = offset + 8 + (int64_t(y) * *width + x) * 4;
            picture.pixels.push_back(static_cast<uint32_t>(*ReadInt32(at)));
        }
    return picture;
}

}  // namespace kartolo
