/*
 * Turns a loaded document into one JSON tree, so that tests can compare whole maps by value or as
 * text. TreeDump at the end is the entry: it walks the document's own lists, then the pages with
 * their layers and network levels, then the script. The helpers mirror that nesting, and the ones
 * for descriptors, values, marks, layers and levels serve several owners. Nothing in the document
 * is changed, and the keys keep the order in which they are written here, so equal trees give
 * equal text.
 */
#include "TreeDump.h"

#include "base/Cp1251.h"
#include "model/MapDocument.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommStatus.h"
#include "networks/MapComms.h"
#include "script/MapScriptData.h"

namespace kartolo::test {
namespace {

using nlohmann::ordered_json;

// Strings in the model are Windows-1251, while the JSON library takes UTF-8 and throws on other
// bytes when it prints. Text from the model has to pass through here.
ordered_json Text(const std::string& cp1251) { return Cp1251::ToUtf8(cp1251); }

ordered_json Descriptors(const TParams& params)
{
    // Starting from array() makes an empty list print as [] and not as null. The other helpers do
    // the same.
    ordered_json list = ordered_json::array();
    for (int i = 0; i < params.Count(); ++i) {
        const TParam& p = *params.Item(i);
        // The JSON library reads a braced list as an object when each element is a pair that
        // starts with a string, and as an array otherwise. The shape of the braces therefore
        // decides the shape of the output.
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
        // The size is that of this value's raw bytes, but the text is looked up by id. Two values
        // with the same id would show the same text even where their bytes differ.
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
        // A figure is a bare array of twelve numbers, told apart by position alone: the kind, four
        // points as x and y, the pen and brush colours, the pen width. Changing the order changes
        // the meaning of every dump compared.
        for (const TMarkFigure& f : mark.Figures())
            figures.push_back({f.Kind, f.X1, f.Y1, f.X2, f.Y2, f.X3, f.Y3, f.X4, f.Y4, f.PenColor, f.BrushColor,
                               f.PenWidth});
        symbols.push_back({{"figures", figures}, {"params", Values(*mark.Params())}});
    }
    return {{"descriptors", Descriptors(*marks.Descriptors())}, {"symbols", symbols}};
}

std::string Hex(TArrayView<uint8_t> bytes)
{
    std::string out;
    // Two digits and the closing zero that snprintf writes.
    char pair[3];
    for (uint8_t b : bytes) {
        // The leading zero is kept, so 0x0A gives "0a" and every byte takes exactly two
        // characters.
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}

// Writes the fields common to all types first, whether or not the type makes use of them, then
// what belongs to the object's own type. A difference in a field that is idle for the type still
// shows in a comparison.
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
    // Bitmap rows, line vertices and symbol lists are asked for only from objects of the matching
    // type. Other types get no extra keys, so a missing key says that it does not apply, while an
    // empty list says that there is nothing in it.
    switch (o.Type()) {
    case ObjectBitmap:
        j["bitmapWordsPerRow"] = o.BitmapWordsPerRow();
        j["bitmapRows"] = o.BitmapRows();
        j["bitmapHex"] = Hex(o.BitmapBits());
        break;
    case ObjectPolyline: {
        ordered_json tops = ordered_json::array();
        // Two numbers with no leading string, so each vertex becomes the array [x, y] and not a
        // key with its value.
        for (const TPoint& p : o.Tops()) tops.push_back({p.X, p.Y});
        j["tops"] = tops;
        j["lineWord"] = o.LineWord();
        break;
    }
    case ObjectSymbolList:
        // A symbol list object carries marks of its own, dumped in the same form as the document's
        // commMarks.
        j["PictList"] = Marks(*o.PictList());
        break;
    default:
        break;
    }
    return j;
}

// Used both for the layers of a page and for the document's mapMarks, which are held as a layer.
ordered_json Layer(const TMapObjects& layer)
{
    ordered_json objects = ordered_json::array();
    for (int i = 0; i < layer.Count(); ++i) objects.push_back(Object(*layer.Item(i)));
    return {{"Visible", layer.Visible()},
            {"objectDescriptors", Descriptors(*layer.ObjectDescriptors())},
            {"layerDescriptors", Descriptors(*layer.LayerDescriptors())},
            {"params", Values(*layer.Params())},
            {"objects", objects}};
}

ordered_json Node(const TMapCommNode& node)
{
    ordered_json links = ordered_json::array();
    // Links are written as stored, by level, object, node and kind, and are not followed. Linked
    // nodes point at each other, so following them would never end.
    for (const TMapCommLink& link : node.Links())
        links.push_back({link.LinkLevel, link.LinkObject, link.LinkNode, link.LinkKind});
    return {{"X", node.X()},
            {"Y", node.Y()},
            {"Flags", node.Flags()},
            {"LayerIndex", node.LayerIndex()},
            {"ObjectIndex", node.ObjectIndex()},
            {"reserved", node.Reserved()},
            {"ActiveColor", node.ActiveColor()},
            {"PassiveColor", node.PassiveColor()},
            {"links", links}};
}

ordered_json States(const TMapCommStatus& states)
{
    ordered_json records = ordered_json::array();
    for (int i = 0; i < states.Count(); ++i) {
        ordered_json words = ordered_json::array();
        // The record is copied, so the loop below runs over a local value; its length comes from
        // the record type and is not repeated here.
        const TMapCommStatus::Record record = *states.Item(i);
        for (int32_t word : record) words.push_back(word);
        records.push_back(words);
    }
    return {{"records", records}, {"CurrentState", states.CurrentState()}};
}

// Puts the object's own fields before its states, parameters and nodes. A node's place in the
// array is its index in the object, so no index is written out.
ordered_json CommObject(const TMapComm& object)
{
    ordered_json nodes = ordered_json::array();
    for (int i = 0; i < object.NodesCount(); ++i) nodes.push_back(Node(*object.Node(i)));
    return {{"reservedA", object.ReservedA()},
            {"Color", object.Color()},
            {"Width", object.Width()},
            {"CaptionColor", object.CaptionColor()},
            {"CaptionNode", object.CaptionNode()},
            {"CaptionAlign", object.CaptionAlign()},
            {"CaptionSize", object.CaptionSize()},
            {"MarkIndex", object.MarkIndex()},
            {"FillMarkIndex", object.FillMarkIndex()},
            {"reservedB", object.ReservedB()},
            {"flags", object.Flags()},
            {"OneSided", object.OneSided()},
            {"left", object.Left()},
            {"top", object.Top()},
            {"HSize", object.HSize()},
            {"VSize", object.VSize()},
            {"states", States(*object.State())},
            {"params", Values(*object.Params())},
            {"nodes", nodes}};
}

// Serves the levels of a page and those the document holds itself. Hidden levels and invisible
// ones are listed like the others, with the two settings as separate keys.
ordered_json Levels(const TMapCommLevels& levels)
{
    ordered_json list = ordered_json::array();
    for (int i = 0; i < levels.Count(); ++i) {
        const TMapComms& level = *levels.Layer(i);
        ordered_json objects = ordered_json::array();
        for (int k = 0; k < level.Count(); ++k) objects.push_back(CommObject(*level.CommObject(k)));
        list.push_back({{"Visible", level.Visible()},
                        {"Hidden", level.Hidden()},
                        {"levelDescriptors", Descriptors(*level.LevelDescriptors())},
                        {"params", Values(*level.Params())},
                        {"objectDescriptors", Descriptors(*level.ObjectDescriptors())},
                        {"objects", objects}});
    }
    return list;
}

// Settings come first and the bulky layers and levels last, which keeps the head of a printed page
// readable. The layers are built beforehand because a braced list cannot hold a loop.
ordered_json Page(const TMapPage& page)
{
    ordered_json layers = ordered_json::array();
    for (int i = 0; i < page.LayerCount(); ++i) layers.push_back(Layer(*page.Layer(i)));
    return {{"Radius", page.Radius()},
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
            {"params", Values(*page.Params())},
            {"layers", layers},
            {"levels", Levels(*page.CommLevels())}};
}

// The parameter is a template in disguise: it takes a menu or a menu item, as both offer Count()
// and Item(i). The function calls itself for the submenu of each item, and an item without
// children ends the descent with an empty array.
ordered_json MenuItems(const auto& owner)
{
    ordered_json items = ordered_json::array();
    for (int i = 0; i < owner.Count(); ++i) {
        const TMapMenuItem& item = *owner.Item(i);
        // Stays null for an item without a glyph, which keeps that case apart from a glyph that is
        // there but empty. Glyph() is tested before it is dereferenced.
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

// Collects menus, functions and forms, each in the order of its list. Names, captions and code go
// through Text(), as they are Windows-1251 like the rest of the model.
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
    // The functions are wrapped in an object, unlike the menus and forms, because their list
    // carries a word of its own besides the items.
    return {{"menus", menus},
            {"functions", {{"listWord", allFunctions.ListWord()}, {"items", functions}}},
            {"forms", forms}};
}

}  // namespace

// Gathers the pages first and then sets them among the document's own fields. The result of the
// load is part of the tree, so two documents that hold the same map but ended their loading
// differently do not compare equal. The document needs no particular state beyond having its lists
// in place, since they are dereferenced without a check.
ordered_json TreeDump(const TMapDocument& document)
{
    const TMapPages& all = *document.Pages();
    ordered_json pages = ordered_json::array();
    for (int i = 0; i < all.Count(); ++i) pages.push_back(Page(*all.Page(i)));
    // The two sets of marks take different helpers: mapMarks is a layer of objects, commMarks a
    // plain list of symbols.
    return {{"version", document.Version()},
            {"result", document.Result()},
            {"paramDescriptors", Descriptors(*document.Descriptors())},
            {"params", Values(*document.Params())},
            {"mapMarks", Layer(*document.MapMarks())},
            {"commMarks", Marks(*document.CommMarks())},
            {"levels", Levels(*document.CommLevels())},
            {"currentPage", all.CurrentPageIndex()},
            {"pages", pages},
            {"script", Script(document.ScriptData())}};
}

}  // namespace kartolo::test
