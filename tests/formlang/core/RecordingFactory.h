#pragma once
// A control factory without widgets: each control is a record of its class,
// its parent and the texts it was given, with a font, a list, a bitmap and
// cells of its own for the object properties its class has.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formlang/core/FormParser.h"
#include "formlang/core/GridCells.h"
#include "script/Bitmap.h"
#include "script/ScriptFont.h"
#include "script/ScriptStrings.h"

namespace kartolo::test {

class TRecordStore final : public IFormPropertyStore {
public:
    TRecordStore(TZDClass cls, int parent) : Class(cls), Parent(parent), m_properties(cls) {}
    ~TRecordStore() override { m_cells->Release(); }

    TZDClass Class;
    // Index of the parent record, -1 for the form.
    int Parent;
    // Every (name, text) the parser set, in order.
    std::vector<std::pair<std::string, std::string>> Texts;
    std::vector<std::string> Loaded;
    TFontRecord Font;
    TStringList Items;
    TBitmap Picture;

    const TDesignPropertyList& Properties() const override { return m_properties; }
    TDesignValue Get(std::string_view name) override
    {
        auto property = m_properties.Find(name);
        if (!property) return {};
        switch (*property) {
        case TDesignProperty::Font: return TDesignValue::OfFont(Font);
        case TDesignProperty::Items: return TDesignValue::OfStrings(Items);
        case TDesignProperty::Glyph: case TDesignProperty::Bitmap: return TDesignValue::OfBitmap(Picture);
        case TDesignProperty::Cells: return TDesignValue::OfCells(*m_cells);
        default: return TDesignValue::OfText(Text(name));
        }
    }
    bool SetText(std::string_view name, std::string_view text) override
    {
        Texts.emplace_back(name, text);
        return true;
    }
    bool SetValue(std::string_view, const Variant&) override { return false; }
    void ObjectLoaded(std::string_view name) override { Loaded.emplace_back(name); }

    // The last text set for the name, letter case ignored as the store does.
    std::string Text(std::string_view name) const
    {
        int wanted = m_properties.IndexOf(name);
        for (auto it = Texts.rbegin(); it != Texts.rend(); ++it)
            if (wanted >= 0 && m_properties.IndexOf(it->first) == wanted) return it->second;
        return {};
    }

private:
    TDesignPropertyList m_properties;
    TGridCells* m_cells = new TGridCells(5, 5);
};

class TRecordingFactory final : public IFormControlFactory {
public:
    std::vector<std::unique_ptr<TRecordStore>> Controls;

    IFormPropertyStore& CreateControl(TZDClass cls, IFormPropertyStore* parent) override
    {
        int parentIndex = -1;
        for (size_t i = 0; i < Controls.size(); ++i)
            if (Controls[i].get() == parent) parentIndex = int(i);
        Controls.push_back(std::make_unique<TRecordStore>(cls, parentIndex));
        return *Controls.back();
    }
    TRecordStore& operator[](size_t i) { return *Controls.at(i); }
};

}  // namespace kartolo::test
