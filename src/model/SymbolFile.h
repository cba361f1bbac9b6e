#pragma once
// Symbol files (".mrk", no magic).  A network symbols file holds the
// `CommMarks` table followed by the document's network levels; a map symbol
// library file holds the `MapMarks` layer.  Writes go through a temp file.

#include <string>

#include "base/FileIO.h"

namespace kartolo {

class TMapDocument;
class TMapMarks;

// Reads the symbol table at offset 0 into `marks`; false (and `marks`
// unchanged) when the file cannot be read or holds no symbol table.
bool LoadSymbolTable(const std::string& path, TMapMarks& marks);
FileWriteResult SaveNetworkSymbols(const TMapDocument& document, const std::string& path);
FileWriteResult SaveSymbolLibrary(const TMapDocument& document, const std::string& path);

}  // namespace kartolo
