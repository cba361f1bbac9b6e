/*
 * Writes a map document as JSON straight to a stream, without building a tree of it first.
 * Document works downwards through pages, layers and objects, and the same few functions for
 * descriptors, parameter values and symbols serve at several levels. A function that writes a
 * complete value expects its caller to have just written the key or opened the array; KindMembers
 * instead adds members to an object already open. Text and Float return ready JSON values for
 * callers that build a small tree.
 */
#include "JsonDump.h"

#include <charconv>
#include <cstdlib>

#include "base/Cp1251.h"
#include "model/MapDocument.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "script/MapScriptData.h"

namespace kartolo::json {

using nlohmann::ordered_json;

ordered_json Text(const std::string& cp1251) { return Cp1251::ToUtf8(cp1251); }

// Gives the number as a person would write it. Widening 0.1f directly would print
// 0.10000000149011612; the shortest text that identifies the float is "0.1", and reading that back
// as a double prints as 0.1.
ordered_json Float(float value)
{
    // to_chars adds no terminator but strtod needs one. The shortest text of a float is well under
    // 32 characters, so there is room for it.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc()) return double(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

void Descriptors(JsonStream& out, const TParams& params)
{
    // The callback writes only members; Objects supplies the array and the braces around each
    // entry.
    out.Objects(params.Count(), [&](int i) {
        const TParam& p = *params.Item(i);
        out.Int("id", p.Id());
        out.Int("type", p.Type());
        out.Text("name", p.Name());
        out.Int("flag", p.Flag());
        out.Text("aux", p.AuxText());
    });
}

void Values(JsonStream& out, const TObjectParam& values)
{
    out.Objects(values.Count(), [&](int i) {
        const TParamValue& v = *values.ValueAt(i);
        out.Int("id", v.id);
        out.Int("type", v.type);
        // The length of the stored bytes, which need not be the length of the text below.
        out.Int("size", int32_t(v.bytes.size()));
        // The text is looked up by id, while the loop itself goes by position.
        out.Text("text", values.GetText(v.id));
    });
}

namespace {

// Writes a figure as twelve bare numbers, so a reader knows them by position alone: the kind, four
// X and Y pairs, the two colours and the pen width. Changing the order changes the format.
void Figure(JsonStream& out, const TMarkFigure& f)
{
    out.BeginArray();
    for (int32_t field : {f.Kind, f.X1, f.Y1, f.X2, f.Y2, f.X3, f.Y3, f.X4, f.Y4, f.PenColor, f.BrushColor,
                          f.PenWidth})
        out.Int(field);
    out.EndArray();
}

}  // namespace

// Serves both the document's network symbols and the private symbols of a symbol list object, so
// the two have the same shape in the output.
void Marks(JsonStream& out, const TMapMarks& marks)
{
    out.BeginObject();
    out.Key("descriptors");
    Descriptors(out, *marks.Descriptors());
    out.Key("symbols");
    out.Objects(marks.Count(), [&](int i) {
        const TMapMark& mark = *marks.Item(i);
        out.Key("figures");
        out.ArrayOf(mark.Figures(), [&](const TMarkFigure& f) { Figure(out, f); });
        out.Key("params");
        Values(out, *mark.Params());
    });
    out.EndObject();
}

namespace {

// The members only some kinds of object have, after the common ones.
void KindMembers(JsonStream& out, const TMapObject& o)
{
    switch (o.Type()) {
    case ObjectBitmap: {
        out.Int("bitmapWordsPerRow", o.BitmapWordsPerRow());
        out.Int("bitmapRows", o.BitmapRows());
        const TArrayView<uint8_t> bits = o.BitmapBits();
        out.Key("bitmapHex");
        // JSON has no binary type, so the bits are written as hexadecimal text.
        out.HexString({bits.data(), bits.size()});
        break;
    }
    case ObjectPolyline:
        out.Key("tops");
        // Each vertex is a pair, so the points (0, 0) and (10, 5) become [[0,0],[10,5]].
        out.ArrayOf(o.Tops(), [&](const TPoint& p) {
            out.BeginArray();
            out.Int(p.X);
            out.Int(p.Y);
            out.EndArray();
        });
        out.Int("lineWord", o.LineWord());
        break;
    case ObjectSymbolList:
        out.Key("PictList");
        Marks(out, *o.PictList());
        break;
    default:
        break;
    }
}

}  // namespace

// The common members are written for every type of object, whether or not that type uses them.
// KindMembers must run before EndObject, because it adds to the same object.
void Object(JsonStream& out, const TMapObject& o)
{
    out.BeginObject();
    out.Int("Type", o.Type());
    out.Int("X", o.X());
    out.Int("Y", o.Y());
    out.Int("Width", o.Width());
    out.Int("Height", o.Height());
    out.Int("Color", o.Color());
    out.Int("ColorA", o.ColorA());
    out.Int("CaptionX", o.CaptionX());
    out.Int("CaptionY", o.CaptionY());
    out.Int("CaptionOrientation", o.CaptionOrientation());
    out.Int("CaptionSize", o.CaptionSize());
    out.Int("CaptionColor", o.CaptionColor());
    out.Bool("ConstSize", o.ConstSize());
    out.Int("LineWidth", o.LineWidth());
    out.Int("MarkIndex", o.MarkIndex());
    out.Int("PictIndex", o.PictIndex());
    out.Int("reserved", o.Reserved());
    out.Key("params");
    Values(out, *o.Params());
    KindMembers(out, o);
    out.EndObject();
}

// Used for the layers of a page and also for the document's symbol library, which is itself a list
// of objects.
void Layer(JsonStream& out, const TMapObjects& layer)
{
    out.BeginObject();
    out.Bool("Visible", layer.Visible());
    out.Key("objectDescriptors");
    Descriptors(out, *layer.ObjectDescriptors());
    out.Key("layerDescriptors");
    Descriptors(out, *layer.LayerDescriptors());
    out.Key("params");
    Values(out, *layer.Params());
    out.Key("objects");
    // Array rather than Objects, because Object writes its own braces.
    out.Array(layer.Count(), [&](int i) { Object(out, *layer.Item(i)); });
    out.EndObject();
}

void Page(JsonStream& out, const TMapPage& page)
{
    out.BeginObject();
    out.Int("Radius", page.Radius());
    out.Int("Discret", page.Discret());
    out.Int("M", page.M());
    out.Int("lat0", page.Lat0());
    out.Int("lon0", page.Lon0());
    out.Int("Scale", page.Scale());
    out.Int("BGColor", page.BGColor());
    out.Int("gridStep", page.GridStep());
    out.Int("gridLabels", page.GridLabels());
    out.Int("currentLayer", page.CurrentLayer());
    out.Key("paramDescriptors");
    Descriptors(out, *page.Descriptors());
    out.Key("params");
    Values(out, *page.Params());
    out.Key("layers");
    out.Array(page.LayerCount(), [&](int i) { Layer(out, *page.Layer(i)); });
    out.Key("levels");
    // These are the page's own network levels; the document's are written separately by Document.
    Levels(out, *page.CommLevels());
    out.EndObject();
}

namespace {

// An absent glyph is written as null, because the caller has already written the key and a value
// must follow.
void Glyph(JsonStream& out, const std::optional<TMapGlyph>& glyph)
{
    if (!glyph) {
        out.Null();
        return;
    }
    out.ArrayOf(*glyph, [&](uint32_t word) { out.Int(word); });
}

// Takes a menu or a menu item, since both offer Count and Item, and calls itself for the submenu
// of each item. The recursion ends at an item that has no items of its own.
void MenuItems(JsonStream& out, const auto& owner)
{
    out.Objects(owner.Count(), [&](int i) {
        const TMapMenuItem& item = *owner.Item(i);
        out.Int("word", item.Word());
        out.Text("Caption", item.Caption());
        out.Text("ShortCut", item.ShortCut());
        out.Text("Function", item.Function());
        out.Text("Name", item.Name());
        out.Key("glyph");
        Glyph(out, item.Glyph());
        out.Key("items");
        MenuItems(out, item);
    });
}

void Menus(JsonStream& out, const TMapMenus& menus)
{
    out.Objects(menus.Count(), [&](int i) {
        const TMapMenu& menu = *menus.Item(i);
        out.Text("Name", menu.Name());
        out.Key("items");
        MenuItems(out, menu);
    });
}

void Functions(JsonStream& out, const TMapFunctions& functions)
{
    // An object around the list, not a bare array, because the list carries a word of its own.
    out.BeginObject();
    out.Int("listWord", functions.ListWord());
    out.Key("items");
    out.Objects(functions.Count(), [&](int i) {
        const TMapFunction& f = *functions.Item(i);
        out.Text("Name", f.Name());
        out.Text("text2", f.Text2());
        out.Text("Code", f.Code());
    });
    out.EndObject();
}

void Forms(JsonStream& out, const TMapForms& forms)
{
    out.Objects(forms.Count(), [&](int i) {
        const TMapForm& f = *forms.Item(i);
        out.Int("Type", f.Type());
        out.Int("Left", f.Left());
        out.Int("Top", f.Top());
        out.Int("Width", f.Width());
        out.Int("Height", f.Height());
        out.Text("Name", f.Name());
        out.Text("Caption", f.Caption());
        out.Text("Code", f.Code());
    });
}

}  // namespace

void Script(JsonStream& out, const TMapScriptData& script)
{
    out.BeginObject();
    out.Key("menus");
    Menus(out, *script.Menus());
    out.Key("functions");
    Functions(out, script.Functions());
    out.Key("forms");
    Forms(out, *script.Forms());
    out.EndObject();
}

// The root of the dump. The order of the calls is the order of the members in the output.
void Document(JsonStream& out, const TMapDocument& document)
{
    const TMapPages& all = *document.Pages();
    out.BeginObject();
    out.Int("version", document.Version());
    out.Int("result", document.Result());
    out.Key("paramDescriptors");
    Descriptors(out, *document.Descriptors());
    out.Key("params");
    Values(out, *document.Params());
    out.Key("mapMarks");
    // The library goes through Layer and the network symbols through Marks, so these two
    // neighbours differ in shape.
    Layer(out, *document.MapMarks());
    out.Key("commMarks");
    Marks(out, *document.CommMarks());
    out.Key("levels");
    Levels(out, *document.CommLevels());
    out.Int("currentPage", all.CurrentPageIndex());
    out.Key("pages");
    out.Array(all.Count(), [&](int i) { Page(out, *all.Page(i)); });
    out.Key("script");
    Script(out, document.ScriptData());
    out.EndObject();
}

}  // namespace kartolo::json
