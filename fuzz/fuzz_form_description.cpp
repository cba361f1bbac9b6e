// The form description parser, with controls that are plain records so that
// every encoded value (fonts, item lists, glyphs, pictures) is decoded.
#include <memory>
#include <vector>

#include "formlang/core/FormParser.h"
#include "formlang/core/GridCells.h"
#include "script/Bitmap.h"
#include "script/ScriptFont.h"
#include "script/ScriptStrings.h"

namespace {

using namespace kartolo;

// Stands in for one control of a form: values written to it are accepted and dropped, while reads
// hand out members of the matching type.
class TFuzzStore final : public IFormPropertyStore {
public:
    explicit TFuzzStore(TZDClass cls) : m_properties(cls) {}
    // The store keeps the grid by raw pointer and gives up its hold here through Release, not
    // delete; a copied store would release the same grid twice.
    ~TFuzzStore() override { m_cells->Release(); }

    const TDesignPropertyList& Properties() const override { return m_properties; }
    TDesignValue Get(std::string_view name) override
    {
        // A name that Find doesn't know becomes onClick, which has no case below, so it ends in
        // the empty default value just like a known property of another kind.
        switch (m_properties.Find(name).value_or(TDesignProperty::onClick)) {
        case TDesignProperty::Font: return TDesignValue::OfFont(m_font);
        case TDesignProperty::Items: return TDesignValue::OfStrings(m_items);
        case TDesignProperty::Glyph: case TDesignProperty::Bitmap: return TDesignValue::OfBitmap(m_picture);
        case TDesignProperty::Cells: return TDesignValue::OfCells(*m_cells);
        default: return {};
        }
    }
    bool SetText(std::string_view, std::string_view) override { return true; }
    bool SetValue(std::string_view, const Variant&) override { return true; }

private:
    TDesignPropertyList m_properties;
    TFontRecord m_font;
    TStringList m_items;
    TBitmap m_picture;
    TGridCells* m_cells = new TGridCells(5, 5);
};

class TFuzzFactory final : public IFormControlFactory {
public:
    // Each store is allocated on its own, so the returned reference stays good when the vector
    // grows, until the factory goes.
    IFormPropertyStore& CreateControl(TZDClass cls, IFormPropertyStore*) override
    {
        m_controls.push_back(std::make_unique<TFuzzStore>(cls));
        return *m_controls.back();
    }

private:
    std::vector<std::unique_ptr<TFuzzStore>> m_controls;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFuzzFactory factory;
    ParseFormDescription(std::string_view(reinterpret_cast<const char*>(data), size), factory);
    return 0;
}
