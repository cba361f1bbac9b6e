// A whole map file through the document reader.
#include "model/MapDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto doc = kartolo::MakeRef<kartolo::TMapDocument>();
    doc->Read(kartolo::ByteReader(data, size), 0);
    return 0;
}
