/*
 * Builds symbol files in memory and checks or applies the bytes of one read by the caller. The
 * checks parse into a scratch table at offset 0, where the writers put the symbols, and treat a
 * Read result of 0 as failure.
 */
#include "viewer/core/SymbolFiles.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "model/MapDocument.h"
#include "model/MapMarks.h"
#include "model/MapObjects.h"
#include "networks/MapCommLevels.h"

namespace kartolo {

std::string WithSymbolFileExtension(std::string fileName)
{
    const size_t slash = fileName.rfind('/');
    const size_t dot = fileName.rfind('.');
    // After a slash, a dot counts only past the first character of the last part, so "d/.a"
    // becomes "d/.a.mrk".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    if (!hasExtension) fileName += ".mrk";
    return fileName;
}

std::vector<uint8_t> NetworkSymbolFileBytes(const TMapDocument& document)
{
    ByteWriter out;
    document.CommMarks()->Write(out);
    document.CommLevels()->Write(out);
    return out.TakeBytes();
}

std::vector<uint8_t> MapSymbolFileBytes(const TMapDocument& document)
{
    ByteWriter out;
    document.MapMarks()->Write(out);
    return out.TakeBytes();
}

TSymbolFileCheck CheckNetworkSymbolFile(const std::vector<uint8_t>* bytes, const TMapDocument& document)
{
    if (!bytes) return TSymbolFileCheck::Unreadable;
    Ref<TMapMarks> candidate = MakeRef<TMapMarks>();
    if (candidate->Read(ByteReader(bytes->data(), bytes->size()), 0) == 0) return TSymbolFileCheck::Damaged;
    if (candidate->Count() < document.CommMarks()->Count()) return TSymbolFileCheck::TooFew;
    return TSymbolFileCheck::Acceptable;
}

bool ReplaceNetworkSymbols(TMapDocument& document, const std::vector<uint8_t>& bytes)
{
    const ByteReader in(bytes.data(), bytes.size());
    Ref<TMapMarks> candidate = MakeRef<TMapMarks>();
    // The trial read turns bad bytes down before the document's table is touched. The symbol count
    // is not compared here; CheckNetworkSymbolFile does that.
    if (candidate->Read(in, 0) == 0) return false;
    return document.CommMarks()->Read(in, 0) != 0;
}

}  // namespace kartolo
