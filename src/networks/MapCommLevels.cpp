#include "networks/MapCommLevels.h"

#include "base/Chunk.h"

namespace kartolo {

size_t TMapCommLevels::Read(const ByteReader& in, size_t offset)
{
    auto chunk = ReadChunkHeader(in, offset);
    return chunk ? chunk->End() : 0;
}

void TMapCommLevels::Write(ByteWriter& out) const
{
    ChunkScope levels(out, CommTag::Levels);
    out.WriteI32(0);
}

}  // namespace kartolo
