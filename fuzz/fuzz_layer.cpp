// A layer chunk with its object records.
#include "model/MapObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto library = kartolo::MakeRef<kartolo::TMapObjects>();
    auto layer = kartolo::MakeRef<kartolo::TMapObjects>(library.Get(), nullptr);
    layer->Read(kartolo::ByteReader(data, size), 0);
    return 0;
}
