#pragma once
// The map's symbol sets as symbol files (".mrk"): the network symbols with
// the document's own network levels after them, the map symbols as the
// library layer; and the check a network symbol file must pass before it
// may replace the document's table.  Saving replaces the file whole or not
// at all.

#include <cstdint>
#include <string>
#include <vector>

namespace kartolo {

class TMapDocument;

// ".mrk" is added to a name whose last part has no extension.
std::string WithSymbolFileExtension(std::string fileName);

// The network symbol table chunk at offset 0, then the document's network
// levels chunk.
std::vector<uint8_t> NetworkSymbolFileBytes(const TMapDocument& document);
// The library layer chunk at offset 0.
std::vector<uint8_t> MapSymbolFileBytes(const TMapDocument& document);

enum class TSymbolFileCheck {
    Unreadable,  // the file cannot be read
    Damaged,     // no whole symbol table at offset 0
    TooFew,      // fewer symbols than the document's table uses
    Acceptable,
};

TSymbolFileCheck CheckNetworkSymbolFile(const std::vector<uint8_t>* bytes, const TMapDocument& document);
// Reads the file's table into the document's network symbols; false (and
// nothing changed) when the bytes hold no whole table.
bool ReplaceNetworkSymbols(TMapDocument& document, const std::vector<uint8_t>& bytes);

}  // namespace kartolo
