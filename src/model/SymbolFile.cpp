/*
 * Reads a symbol table from the start of a file into a mark list, and writes a document's symbol
 * tables as bare chunks, put together in memory before any file is written.
 */
#include "model/SymbolFile.h"

#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "base/FileIO.h"
#include "model/MapDocument.h"
#include "model/MapMarks.h"
#include "model/MapObjects.h"
#include "networks/MapCommLevels.h"

namespace kartolo {

bool LoadSymbolTable(const std::string& path, TMapMarks& marks)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes) return false;
    ByteReader in(bytes->data(), bytes->size());
    auto chunk = ReadChunkHeader(in, 0);
    // Tested before `marks` is touched, so that a file starting with another chunk leaves the list
    // as it was.
    if (!chunk || (chunk->tag != MarkTag::Table && chunk->tag != MarkTag::OldTable)) return false;
    return marks.Read(in, 0) != 0;
}

FileWriteResult SaveNetworkSymbols(const TMapDocument& document, const std::string& path)
{
    ByteWriter out;
    document.CommMarks()->Write(out);
    // The levels come second, because LoadSymbolTable looks for the table at offset 0.
    document.CommLevels()->Write(out);
    return WriteFileAtomically(path, out.Bytes());
}

FileWriteResult SaveSymbolLibrary(const TMapDocument& document, const std::string& path)
{
    ByteWriter out;
    document.MapMarks()->Write(out);
    return WriteFileAtomically(path, out.Bytes());
}

}  // namespace kartolo
