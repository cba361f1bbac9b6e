/*
 * Converts between the bytes of a route file and its records. ReadRouteFile checks the magic, the
 * version and the count, then walks from chunk to chunk and gives the body of each route record to
 * ReadRecordBody; the first error discards the records read so far and returns a Damaged result.
 * WriteRouteFile puts out the same layout, with one ChunkScope around each record and another
 * around its values. A record with a foreign tag keeps its place in the list but carries nothing
 * except the tag.
 */
#include "viewer/core/RouteFile.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "model/Param.h"

namespace kartolo {
namespace {

constexpr size_t VertexBytes = 8;
// The smallest record: tag and length with nothing after them.
constexpr size_t SmallestRecord = 8;

TRouteFileContent Damaged(std::string why)
{
    TRouteFileContent content;
    content.Status = TRouteFileStatus::Damaged;
    content.Error = std::move(why);
    return content;
}

std::string RecordError(size_t index, const std::string& what)
{
    // The index counts from 0 and the message from 1, so index 0 is reported as "route record 1".
    return "route record " + std::to_string(index + 1) + ": " + what;
}

// The values of a chunk that must hold whole (id, size, bytes) entries.
bool ReadValues(ByteReader r, std::vector<TRouteValue>& values)
{
    while (!r.AtEnd()) {
        int32_t id = 0, size = 0;
        if (!r.ReadI32(id) || !r.ReadI32(size)) return false;
        // Tested before ReadBytes, so a false length goes no further: a size of 100 with 20 bytes
        // left ends the reading here.
        if (size < 0 || size_t(size) > r.Remaining()) return false;
        TRouteValue value{id, {}};
        if (!r.ReadBytes(size_t(size), value.Bytes)) return false;
        values.push_back(std::move(value));
    }
    return true;
}

// The body of a record (its reader bounded to the L bytes); empty text when
// it is whole, else what is wrong with it.
std::string ReadRecordBody(ByteReader r, TRouteRecord& record)
{
    int32_t count = 0;
    if (!r.ReadI32(record.Color) || !r.ReadI32(record.CaptionX) || !r.ReadI32(record.CaptionY) ||
        !r.ReadI32(record.CaptionOrientation) || !r.ReadI32(record.CaptionSize) ||
        !r.ReadI32(record.CaptionColor) || !r.ReadI32(record.LineWord) || !r.ReadI32(count))
        return "the record is shorter than its fields";
    // Dividing the remainder instead of multiplying the count cannot overflow. With 20 bytes left,
    // 20 / 8 is 2, so a count of 3 is refused.
    if (count < 0 || size_t(count) > r.Remaining() / VertexBytes)
        return "its " + std::to_string(count) + " vertices do not fit in the record";
    record.Tops.resize(size_t(count));
    for (TGeoPoint& top : record.Tops) {
        // The results need no check: the count was proved to fit above.
        r.ReadF32(top.Lat);
        r.ReadF32(top.Lon);
    }
    // A record that ends with its vertices simply has no values.
    if (r.AtEnd()) return {};
    auto chunk = ReadChunkHeader(r, r.Pos());
    if (!chunk) return "its parameter values run past the record";
    // A chunk with another tag is no error; the record is then whole but has no values.
    if (chunk->tag == ParamTag::ValueList && !ReadValues(PayloadReader(r, *chunk), record.Values))
        return "a parameter value runs past its list";
    return {};
}

void WriteRecord(ByteWriter& out, const TRouteRecord& record)
{
    ChunkScope scope(out, record.Tag);
    // The record is still written, without a body, so that the count in the file header stays
    // right.
    if (record.Tag != RouteRecordTag) return;
    for (int32_t field : {record.Color, record.CaptionX, record.CaptionY, record.CaptionOrientation,
                          record.CaptionSize, record.CaptionColor, record.LineWord})
        out.WriteI32(field);
    out.WriteI32(int32_t(record.Tops.size()));
    for (const TGeoPoint& top : record.Tops) {
        out.WriteF32(top.Lat);
        out.WriteF32(top.Lon);
    }
    // Declared after the record's scope and so destroyed before it: the values chunk is closed
    // while the record is still open. It is written even when there are no values.
    ChunkScope values(out, ParamTag::ValueList);
    for (const TRouteValue& value : record.Values) {
        out.WriteI32(value.Id);
        out.WriteI32(int32_t(value.Bytes.size()));
        out.WriteBytes(value.Bytes);
    }
}

}  // namespace

std::string TRouteRecord::Text(int32_t id) const
{
    // The first value with the id wins. Bytes without a NUL come back whole, since find then gives
    // npos and substr takes everything.
    for (const TRouteValue& value : Values)
        if (value.Id == id) return value.Bytes.substr(0, value.Bytes.find('\0'));
    return {};
}

void TRouteRecord::SetText(int32_t id, const std::string& text)
{
    // Cut at the first NUL and given exactly one at the end, so "ab" is stored as three bytes and
    // Text returns "ab".
    std::string bytes = text.substr(0, text.find('\0')) + '\0';
    for (TRouteValue& value : Values)
        if (value.Id == id) {
            value.Bytes = std::move(bytes);
            return;
        }
    Values.push_back({id, std::move(bytes)});
}

TRouteFileContent ReadRouteFile(std::span<const uint8_t> bytes)
{
    ByteReader in(bytes.data(), bytes.size());
    int32_t magic = 0, version = 0, count = 0;
    // A file too short to hold both numbers also counts as NotRouteFile, not as Damaged.
    if (!in.ReadI32(magic) || !in.ReadI32(version) || magic != RouteFileMagic || version != RouteFileVersion) {
        TRouteFileContent content;
        content.Status = TRouteFileStatus::NotRouteFile;
        return content;
    }
    if (!in.ReadI32(count)) return Damaged("the file ends before its number of routes");
    // Bounds the reserve below by the real size: 40 bytes left allow at most 5 records.
    if (count < 0 || size_t(count) > in.Remaining() / SmallestRecord)
        return Damaged("its " + std::to_string(count) + " routes do not fit in the file");

    TRouteFileContent content;
    content.Records.reserve(size_t(count));
    size_t pos = in.Pos();
    for (size_t i = 0; i < size_t(count); ++i) {
        auto chunk = ReadChunkHeader(in, pos);
        if (!chunk) return Damaged(RecordError(i, "it runs past the end of the file"));
        TRouteRecord record;
        record.Tag = chunk->tag;
        if (record.Tag == RouteRecordTag) {
            std::string error = ReadRecordBody(PayloadReader(in, *chunk), record);
            if (!error.empty()) return Damaged(RecordError(i, error));
        }
        content.Records.push_back(std::move(record));
        // The next record is found by this one's length, not by where the body reader stopped, so
        // bytes after the known fields are skipped.
        pos = chunk->End();
    }
    return content;
}

std::vector<uint8_t> WriteRouteFile(const std::vector<TRouteRecord>& records)
{
    ByteWriter out;
    out.WriteI32(RouteFileMagic);
    out.WriteI32(RouteFileVersion);
    out.WriteI32(int32_t(records.size()));
    for (const TRouteRecord& record : records) WriteRecord(out, record);
    return out.TakeBytes();
}

}  // namespace kartolo
