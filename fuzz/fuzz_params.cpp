// Descriptor list followed by a value list, as every element stores them.
#include "model/ObjectParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto params = kartolo::MakeRef<kartolo::TParams>();
    kartolo::ByteReader in(data, size);
    size_t next = params->Read(in, 0);
    auto values = kartolo::MakeRef<kartolo::TObjectParam>(params.Get());
    if (next) values->Read(in, next);
    return 0;
}
