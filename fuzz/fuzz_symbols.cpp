// A symbol table chunk (".mrk" files and symbol list objects).
#include "model/MapMarks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto marks = kartolo::MakeRef<kartolo::TMapMarks>();
    marks->Read(kartolo::ByteReader(data, size), 0);
    return 0;
}
