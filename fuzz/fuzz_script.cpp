// The script data section (menus, functions, forms).
#include "script/MapScriptData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kartolo::TMapScriptData script;
    script.Read(kartolo::ByteReader(data, size), 0);
    return 0;
}
