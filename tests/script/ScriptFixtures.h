#pragma once
// Small builders for script data fixtures: a sample with every kind of
// record, and helpers to write hand-made chunks and read bytes back.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "base/Cp1251.h"
#include "script/MapScriptData.h"

namespace kartolo::test {

inline std::vector<uint8_t> Written(const TMapScriptData& data, bool withForms = true)
{
    ByteWriter out;
    data.Write(out, withForms);
    return out.TakeBytes();
}

inline size_t ReadFrom(TMapScriptData& data, const std::vector<uint8_t>& bytes)
{
    ByteReader in(bytes.data(), bytes.size());
    return data.Read(in, 0);
}

inline TMapGlyph CountingGlyph()
{
    TMapGlyph glyph;
    for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = 0x00010203u * uint32_t(i + 1);
    return glyph;
}

// Two menus (one nested, with a glyph and Russian text), a plain and a
// scrambled function, a plain and a scrambled form.
inline void FillSample(TMapScriptData& data)
{
    TMapMenus& menus = *data.Menus();
    menus.Add("Main");
    TMapMenu* main = menus.Item(0);
    TMapMenuItem* file = main->Insert(0, "file", Cp1251::FromUtf8("&Файл"), "", "");
    file->SetWord(7);
    TMapMenuItem* open = file->Insert(0, "open", Cp1251::FromUtf8("Открыть"), "Ctrl+O", "OpenMap");
    open->SetGlyph(CountingGlyph());
    file->Insert(1, "", "-", "", "");
    main->Insert(1, "help", "Help", "F1", "ShowHelp");
    menus.Add("Tools_2");

    TMapFunctions& functions = data.Functions();
    functions.SetListWord(0x12345678);
    functions.Add("OpenMap");
    functions.Item(0)->SetText2("second");
    functions.Item(0)->SetCode("begin\r\n  Open;\r\nend");
    functions.Add("ShowHelp");
    functions.Item(1)->SetCode(std::string(300, 'x') + Cp1251::FromUtf8("ё"));
    functions.Item(1)->SetScrambled(true);

    TMapForms& forms = *data.Forms();
    forms.Add("Info", MapFormDescribed);
    forms.Item(0)->SetCaption(Cp1251::FromUtf8("Сведения"));
    forms.Item(0)->SetCode("Label1: Label\n");
    forms.Item(0)->SetStoredBounds(-5, 12, 300, 200);
    forms.Item(0)->SetScrambled(true);
    forms.Add("Plain", MapFormText);
}

// Writes a chunk whose payload `fill` writes.
template <class Fill>
void WriteChunk(ByteWriter& out, uint32_t tag, Fill fill)
{
    ChunkScope chunk(out, tag);
    fill();
}

inline void WriteInts(ByteWriter& out, std::initializer_list<int32_t> values)
{
    for (int32_t value : values) out.WriteI32(value);
}

}  // namespace kartolo::test
