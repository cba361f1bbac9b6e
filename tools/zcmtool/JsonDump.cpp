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

ordered_json Float(float value)
{
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc()) return double(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

ordered_json Descriptors(const TParams& params)
{
    ordered_json list = ordered_json::array();
    for (int i = 0; i < params.Count(); ++i) {
        const TParam& p = *params.Item(i);
        list.push_back({{"id", p.Id()}, {"type", p.Type()}, {"name", Text(p.Name())}, {"flag", p.Flag()},
                        {"aux", Text(p.AuxText())}});
    }
    return list;
}

ordered_json Values(const TObjectParam& values)
{
    ordered_json list = ordered_json::array();
    for (int i = 0; i < values.Count(); ++i) {
        const TParamValue& v = *values.ValueAt(i);
        list.push_back({{"id", v.id}, {"type", v.type}, {"size", int32_t(v.bytes.size())},
                        {"text", Text(values.GetText(v.id))}});
    }
    return list;
}

ordered_json Marks(const TMapMarks& marks)
{
    ordered_json symbols = ordered_json::array();
    for (int i = 0; i < marks.Count(); ++i) {
        const TMapMark& mark = *marks.Item(i);
        ordered_json figures = ordered_json::array();
        for (const TMarkFigure& f : mark.Figures())
            figures.push_back({f.Kind, f.X1, f.Y1, f.X2, f.Y2, f.X3, f.Y3, f.X4, f.Y4, f.PenColor, f.BrushColor,
                               f.PenWidth});
        symbols.push_back({{"figures", figures}, {"params", Values(*mark.Params())}});
    }
    return {{"descriptors", Descriptors(*marks.Descriptors())}, {"symbols", symbols}};
}

namespace {

std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace

ordered_json Object(const TMapObject& o)
{
    ordered_json j = {
        {"Type", o.Type()},
        {"X", o.X()},
        {"Y", o.Y()},
        {"Width", o.Width()},
        {"Height", o.Height()},
        {"Color", o.Color()},
        {"ColorA", o.ColorA()},
        {"CaptionX", o.CaptionX()},
        {"CaptionY", o.CaptionY()},
        {"CaptionOrientation", o.CaptionOrientation()},
        {"CaptionSize", o.CaptionSize()},
        {"CaptionColor", o.CaptionColor()},
        {"ConstSize", o.ConstSize()},
        {"LineWidth", o.LineWidth()},
        {"MarkIndex", o.MarkIndex()},
        {"PictIndex", o.PictIndex()},
        {"reserved", o.Reserved()},
        {"params", Values(*o.Params())},
    };
    switch (o.Type()) {
    case ObjectBitmap:
        j["bitmapWordsPerRow"] = o.BitmapWordsPerRow();
        j["bitmapRows"] = o.BitmapRows();
        j["bitmapHex"] = Hex(o.BitmapBits());
        break;
    case ObjectPolyline: {
        ordered_json tops = ordered_json::array();
        for (const TPoint& p : o.Tops()) tops.push_back({p.X, p.Y});
        j["tops"] = tops;
        j["lineWord"] = o.LineWord();
        break;
    }
    case ObjectSymbolList:
        j["PictList"] = Marks(*o.PictList());
        break;
    default:
        break;
    }
    return j;
}

void Layer(JsonStream& out, const TMapObjects& layer)
{
    out.BeginObject();
    out.Key("Visible");
    out.Value(layer.Visible());
    out.Key("objectDescriptors");
    out.Value(Descriptors(*layer.ObjectDescriptors()));
    out.Key("layerDescriptors");
    out.Value(Descriptors(*layer.LayerDescriptors()));
    out.Key("params");
    out.Value(Values(*layer.Params()));
    out.Key("objects");
    out.BeginArray();
    for (int i = 0; i < layer.Count(); ++i) out.Value(Object(*layer.Item(i)));
    out.EndArray();
    out.EndObject();
}

void Page(JsonStream& out, const TMapPage& page)
{
    out.BeginObject();
    const ordered_json head = {{"Radius", page.Radius()},
                               {"Discret", page.Discret()},
                               {"M", page.M()},
                               {"lat0", page.Lat0()},
                               {"lon0", page.Lon0()},
                               {"Scale", page.Scale()},
                               {"BGColor", page.BGColor()},
                               {"gridStep", page.GridStep()},
                               {"gridLabels", page.GridLabels()},
                               {"currentLayer", page.CurrentLayer()},
                               {"paramDescriptors", Descriptors(*page.Descriptors())},
                               {"params", Values(*page.Params())}};
    for (const auto& [key, value] : head.items()) {
        out.Key(key);
        out.Value(value);
    }
    out.Key("layers");
    out.BeginArray();
    for (int i = 0; i < page.LayerCount(); ++i) Layer(out, *page.Layer(i));
    out.EndArray();
    out.Key("levels");
    Levels(out, *page.CommLevels());
    out.EndObject();
}

namespace {

ordered_json MenuItems(const auto& owner)
{
    ordered_json items = ordered_json::array();
    for (int i = 0; i < owner.Count(); ++i) {
        const TMapMenuItem& item = *owner.Item(i);
        ordered_json glyph = nullptr;
        if (item.Glyph()) glyph = *item.Glyph();
        items.push_back({{"word", item.Word()},
                         {"Caption", Text(item.Caption())},
                         {"ShortCut", Text(item.ShortCut())},
                         {"Function", Text(item.Function())},
                         {"Name", Text(item.Name())},
                         {"glyph", glyph},
                         {"items", MenuItems(item)}});
    }
    return items;
}

}  // namespace

ordered_json Script(const TMapScriptData& script)
{
    ordered_json menus = ordered_json::array();
    const TMapMenus& allMenus = *script.Menus();
    for (int i = 0; i < allMenus.Count(); ++i) {
        const TMapMenu& menu = *allMenus.Item(i);
        menus.push_back({{"Name", Text(menu.Name())}, {"items", MenuItems(menu)}});
    }
    ordered_json functions = ordered_json::array();
    const TMapFunctions& allFunctions = script.Functions();
    for (int i = 0; i < allFunctions.Count(); ++i) {
        const TMapFunction& f = *allFunctions.Item(i);
        functions.push_back({{"Name", Text(f.Name())}, {"text2", Text(f.Text2())}, {"Code", Text(f.Code())}});
    }
    ordered_json forms = ordered_json::array();
    const TMapForms& allForms = *script.Forms();
    for (int i = 0; i < allForms.Count(); ++i) {
        const TMapForm& f = *allForms.Item(i);
        forms.push_back({{"Type", f.Type()},
                         {"Left", f.Left()},
                         {"Top", f.Top()},
                         {"Width", f.Width()},
                         {"Height", f.Height()},
                         {"Name", Text(f.Name())},
                         {"Caption", Text(f.Caption())},
                         {"Code", Text(f.Code())}});
    }
    return {{"menus", menus},
            {"functions", {{"listWord", allFunctions.ListWord()}, {"items", functions}}},
            {"forms", forms}};
}

void Document(JsonStream& out, const TMapDocument& document)
{
    const TMapPages& all = *document.Pages();
    out.BeginObject();
    out.Key("version");
    out.Value(document.Version());
    out.Key("result");
    out.Value(document.Result());
    out.Key("paramDescriptors");
    out.Value(Descriptors(*document.Descriptors()));
    out.Key("params");
    out.Value(Values(*document.Params()));
    out.Key("mapMarks");
    Layer(out, *document.MapMarks());
    out.Key("commMarks");
    out.Value(Marks(*document.CommMarks()));
    out.Key("levels");
    Levels(out, *document.CommLevels());
    out.Key("currentPage");
    out.Value(all.CurrentPageIndex());
    out.Key("pages");
    out.BeginArray();
    for (int i = 0; i < all.Count(); ++i) Page(out, *all.Page(i));
    out.EndArray();
    out.Key("script");
    out.Value(Script(document.ScriptData()));
    out.EndObject();
}

}  // namespace kartolo::json
