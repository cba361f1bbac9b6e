#pragma once
// A value read from a control's property store: a number, a flag, a text,
// an alignment, one of the control's objects (borrowed from the control),
// or nothing for a name the store does not have.

#include <cstdint>
#include <string>

#include "formlang/core/FormClasses.h"

namespace kartolo {

class IDispatch;
class IScriptFont;
class IScriptStrings;
class TBitmap;
class TGridCells;

struct TDesignValue {
    enum class Kind : uint8_t { Empty, Integer, Boolean, Text, Alignment, Font, Strings, Bitmap, Cells, Automation };

    Kind Type = Kind::Empty;
    int32_t Number = 0;
    bool Flag = false;
    // Windows-1251.
    std::string Text;
    IScriptFont* Font = nullptr;
    IScriptStrings* Strings = nullptr;
    TBitmap* Picture = nullptr;
    TGridCells* GridCells = nullptr;
    // A hosted component's automation object; none when there is no component.
    IDispatch* Automation = nullptr;

    static TDesignValue Integer(int32_t value) { return Make(Kind::Integer, [&](TDesignValue& v) { v.Number = value; }); }
    static TDesignValue Boolean(bool value) { return Make(Kind::Boolean, [&](TDesignValue& v) { v.Flag = value; }); }
    static TDesignValue OfText(std::string text) { return Make(Kind::Text, [&](TDesignValue& v) { v.Text = std::move(text); }); }
    static TDesignValue Alignment(TDesignAlign align)
    {
        return Make(Kind::Alignment, [&](TDesignValue& v) { v.Number = int32_t(align); });
    }
    static TDesignValue OfFont(IScriptFont& font) { return Make(Kind::Font, [&](TDesignValue& v) { v.Font = &font; }); }
    static TDesignValue OfStrings(IScriptStrings& list)
    {
        return Make(Kind::Strings, [&](TDesignValue& v) { v.Strings = &list; });
    }
    static TDesignValue OfBitmap(TBitmap& bitmap) { return Make(Kind::Bitmap, [&](TDesignValue& v) { v.Picture = &bitmap; }); }
    static TDesignValue OfCells(TGridCells& cells) { return Make(Kind::Cells, [&](TDesignValue& v) { v.GridCells = &cells; }); }
    static TDesignValue OfAutomation(IDispatch* object)
    {
        return Make(Kind::Automation, [&](TDesignValue& v) { v.Automation = object; });
    }

private:
    template <class Fill>
    static TDesignValue Make(Kind type, Fill fill)
    {
        TDesignValue value;
        value.Type = type;
        fill(value);
        return value;
    }
};

}  // namespace kartolo
