/*
 * Serialises a map document into one byte buffer, section after section, and can store it on disk.
 * The reader finds each section by where the one before it ended, so the order here must match
 * TMapDocument::Read.
 */
#include "model/MapFileWriter.h"

#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "base/FileIO.h"
#include "model/MapDocument.h"
#include "model/MapMarks.h"
#include "model/MapObjects.h"
#include "networks/MapCommLevels.h"
#include "script/MapScriptData.h"

namespace kartolo {

std::vector<uint8_t> WriteMapFile(const TMapDocument& document, int32_t version)
{
    ByteWriter out;
    out.WriteU32(MapFile::Magic);
    out.WriteI32(version);
    out.WriteI32(0);
    document.Descriptors()->Write(out);
    document.Params()->Write(out);
    document.MapMarks()->Write(out);
    document.CommMarks()->Write(out);
    document.CommLevels()->Write(out);
    document.Pages()->Write(out);
    if (version == 4) {
        // The scope opens and closes within this branch and leaves an empty chunk, which the
        // reader needs to step over before the script data.
        if (document.SkippedChunk().empty()) ChunkScope skipped(out, MapFile::SkippedChunkTag);
        else out.WriteBytes(document.SkippedChunk());
    }
    if (version >= 3) document.ScriptData().Write(out);
    return out.TakeBytes();
}

bool SaveMapFile(const TMapDocument& document, int32_t version, const std::string& path)
{
    return WriteFileAtomically(path, WriteMapFile(document, version)).Ok();
}

}  // namespace kartolo
