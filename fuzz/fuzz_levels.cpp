// A network levels chunk on its own (the document's chunk 5, a page's last chunk).
#include "model/MapMarks.h"
#include "networks/MapCommLevels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto marks = kartolo::MakeRef<kartolo::TMapMarks>();
    marks->Add();
    auto levels = kartolo::MakeRef<kartolo::TMapCommLevels>(marks.Get(), nullptr);
    if (levels->Read(kartolo::ByteReader(data, size), 0)) levels->BuildModel();
    return 0;
}
