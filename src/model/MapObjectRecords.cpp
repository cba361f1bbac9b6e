// The four object records of the map file.  Every reader takes the fixed
// fields of its record all at once or not at all, checks each stored count
// against the bytes that remain, and leaves the rest of a damaged record
// unread; the layer continues at the record's end either way.

#include <algorithm>
#include <cstring>

#include "base/Chunk.h"
#include "model/MapObject.h"

namespace kartolo {
namespace {

constexpr uint32_t ConstSizeBit = 0x80000000u;
constexpr uint32_t CaptionSizeMask = 0xFFFFu;

uint32_t TagOf(int32_t type)
{
    switch (type) {
    case ObjectBitmap: return ObjectTag::Bitmap;
    case ObjectPolyline: return ObjectTag::Polyline;
    case ObjectSymbolRef: return ObjectTag::SymbolRef;
    case ObjectSymbolList: return ObjectTag::SymbolList;
    default: return 0;
    }
}

template <class... Ints>
bool ReadAll(ByteReader& in, Ints&... values)
{
    return (in.ReadI32(values) && ...);
}

}  // namespace

TMapObject::CaptionFields TMapObject::Caption() const
{
    const uint32_t packed = (m_constSize ? ConstSizeBit : 0) | (uint32_t(m_captionSize) & CaptionSizeMask);
    return {m_captionX, m_captionY, m_captionOrientation, int32_t(packed), m_captionColor};
}

void TMapObject::SetCaption(const CaptionFields& caption)
{
    m_captionX = caption.X;
    m_captionY = caption.Y;
    m_captionOrientation = caption.Orientation;
    m_captionSize = int32_t(uint32_t(caption.Packed) & CaptionSizeMask);
    m_constSize = (uint32_t(caption.Packed) & ConstSizeBit) != 0;
    SetCaptionColor(caption.Color);
}

bool TMapObject::ReadCaption(ByteReader& in, CaptionFields& c)
{
    return ReadAll(in, c.X, c.Y, c.Orientation, c.Packed, c.Color);
}

void TMapObject::WriteCaption(ByteWriter& out, const CaptionFields& c)
{
    for (int32_t v : {c.X, c.Y, c.Orientation, c.Packed, c.Color}) out.WriteI32(v);
}

// ---- reading -------------------------------------------------------------

size_t TMapObject::Read(const ByteReader& in, size_t offset, TMapMarks::ReadShare* share)
{
    const auto header = ReadChunkHeader(in, offset);
    if (!header) return 0;
    if (header->tag == TagOf(m_type)) {
        ByteReader body = PayloadReader(in, *header);
        switch (m_type) {
        case ObjectBitmap: ReadBitmap(body); break;
        case ObjectPolyline: ReadPolyline(body); break;
        case ObjectSymbolRef: ReadSymbolRef(body); break;
        case ObjectSymbolList: ReadSymbolList(body, share); break;
        }
    }
    if (m_type == ObjectSymbolList) m_list.marks->FinishReading();
    m_params.LineUp();
    BoxChanged();
    return header->End();
}

void TMapObject::ReadValues(const ByteReader& in, size_t pos)
{
    m_params.ReadLinedUp(in, pos);
}

void TMapObject::ReadBitmap(ByteReader& in)
{
    int32_t reserved, x, y, width, height, storedWords, storedRows, color;
    CaptionFields caption;
    if (!ReadAll(in, reserved, x, y, width, height, storedWords, storedRows, color) || !ReadCaption(in, caption))
        return;
    m_reserved = reserved;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    SetColor(color);
    SetCaption(caption);
    ReadBitmapBits(in, storedWords, storedRows);
}

// The raster is laid out from Width and Height.  A record whose stored words
// per row and rows disagree with them (the system never writes one) gives up
// the overlap of both layouts, row by row, as long as it carries at least the
// bytes that Width and Height call for; otherwise the object gets no raster,
// so that a damaged size never makes an allocation beyond the record.  The
// stored bits are skipped by their stored size.
void TMapObject::ReadBitmapBits(ByteReader& in, int32_t storedWords, int32_t storedRows)
{
    ReleaseBitmap();
    const bool storedFits = storedWords >= 0 && storedRows >= 0 &&
                            (storedWords == 0 || uint64_t(storedRows) <= in.Remaining() / 4 / uint64_t(storedWords));
    if (!storedFits) return;
    const uint64_t storedBytes = uint64_t(storedWords) * uint64_t(storedRows) * 4;
    const bool drawable = m_width > 0 && m_height > 0;
    const auto words = drawable ? int32_t((int64_t(m_width) + 31) / 32) : 0;
    const int32_t rows = drawable ? m_height : 0;
    if (uint64_t(words) * uint64_t(rows) * 4 <= storedBytes) {
        const size_t rowBytes = size_t(words) * 4;
        auto* bits = words && rows ? static_cast<uint8_t*>(AllocateIn(Arena(), rowBytes * size_t(rows))) : nullptr;
        const uint8_t* stored = in.Data() + in.Pos();
        const size_t copyRows = size_t(std::min(storedRows, rows));
        const size_t copyBytes = size_t(std::min(storedWords, words)) * 4;
        for (size_t r = 0; r < copyRows; ++r) {
            std::memcpy(bits + r * rowBytes, stored + r * size_t(storedWords) * 4, copyBytes);
            std::memset(bits + r * rowBytes + copyBytes, 0, rowBytes - copyBytes);
        }
        if (copyRows < size_t(rows)) std::memset(bits + copyRows * rowBytes, 0, (size_t(rows) - copyRows) * rowBytes);
        m_bitmap = {bits, bits ? words : 0, bits ? rows : 0};
    }
    in.Skip(size_t(storedBytes));
    ReadValues(in, in.Pos());
}

void TMapObject::ReadPolyline(ByteReader& in)
{
    int32_t reserved, color, colorA, markIndex, lineWord, count;
    CaptionFields caption;
    if (!ReadAll(in, reserved, color) || !ReadCaption(in, caption) ||
        !ReadAll(in, colorA, markIndex, lineWord, count))
        return;
    m_reserved = reserved;
    SetColor(color);
    SetCaption(caption);
    m_colorA = colorA;
    m_markIndex = markIndex;
    m_lineWord = lineWord;
    m_tops.Release(Arena());
    if (count < 0 || uint64_t(count) > in.Remaining() / 8) return;
    m_tops.Assign(Arena(), nullptr, size_t(count));
    for (TPoint& p : m_tops) ReadAll(in, p.X, p.Y);
    RecomputeBox();
    ReadValues(in, in.Pos());
}

void TMapObject::ReadSymbolRef(ByteReader& in)
{
    int32_t reserved, x, y, color, markIndex;
    CaptionFields caption;
    if (!ReadAll(in, reserved, x, y, color) || !ReadCaption(in, caption) || !ReadAll(in, markIndex)) return;
    m_reserved = reserved;
    m_x = x;
    m_y = y;
    SetCaption(caption);
    // The picture index in the colour word counts in the list that MarkIndex names.
    SetMarkIndex(markIndex);
    SetColor(color);
    ReadValues(in, in.Pos());
}

void TMapObject::ReadSymbolList(ByteReader& in, TMapMarks::ReadShare* share)
{
    int32_t reserved, x, y, indexWord;
    CaptionFields caption;
    if (!ReadAll(in, reserved, x, y, indexWord) || !ReadCaption(in, caption)) return;
    m_reserved = reserved;
    m_x = x;
    m_y = y;
    SetCaption(caption);
    if (const size_t next = m_list.marks->Read(in, in.Pos(), share)) ReadValues(in, next);
    // Only now does the table hold the symbol that the index word names.
    SetColor(indexWord);
}

// ---- writing -------------------------------------------------------------

void TMapObject::Write(ByteWriter& out) const
{
    switch (m_type) {
    case ObjectBitmap: WriteBitmap(out); break;
    case ObjectPolyline: WritePolyline(out); break;
    case ObjectSymbolRef: WriteSymbolRef(out); break;
    case ObjectSymbolList: WriteSymbolList(out); break;
    }
}

void TMapObject::WriteBitmap(ByteWriter& out) const
{
    ChunkScope record(out, ObjectTag::Bitmap);
    for (int32_t v : {m_reserved, m_x, m_y, m_width, m_height, m_bitmap.words, m_bitmap.rows, Color()}) out.WriteI32(v);
    WriteCaption(out, Caption());
    out.WriteBytes(m_bitmap.bits, BitmapBytes());
    m_params.Write(out);
}

void TMapObject::WritePolyline(ByteWriter& out) const
{
    ChunkScope record(out, ObjectTag::Polyline);
    out.WriteI32(m_reserved);
    out.WriteI32(Color());
    WriteCaption(out, Caption());
    for (int32_t v : {m_colorA, m_markIndex, m_lineWord, int32_t(m_tops.size())}) out.WriteI32(v);
    for (const TPoint& p : m_tops) {
        out.WriteI32(p.X);
        out.WriteI32(p.Y);
    }
    m_params.Write(out);
}

void TMapObject::WriteSymbolRef(ByteWriter& out) const
{
    ChunkScope record(out, ObjectTag::SymbolRef);
    for (int32_t v : {m_reserved, m_x, m_y, Color()}) out.WriteI32(v);
    WriteCaption(out, Caption());
    out.WriteI32(m_markIndex);
    m_params.Write(out);
}

void TMapObject::WriteSymbolList(ByteWriter& out) const
{
    ChunkScope record(out, ObjectTag::SymbolList);
    for (int32_t v : {m_reserved, m_x, m_y, Color()}) out.WriteI32(v);
    WriteCaption(out, Caption());
    m_list.marks->Write(out);
    m_params.Write(out);
}

}  // namespace kartolo
