#pragma once
// A font as scripts see it: face name, colour, size in points and style.  The
// form controls implement it over their own fonts; TFontRecord is the plain
// implementation the core and the tests use.

#include <cstdint>
#include <string>
#include <string_view>

namespace kartolo {

// Style bits, as scripts read and write them.
namespace FontStyle {
inline constexpr int32_t StrikeOut = 1;
inline constexpr int32_t Underline = 2;
inline constexpr int32_t Italic = 4;
inline constexpr int32_t Bold = 8;
inline constexpr int32_t All = Bold | Italic | Underline | StrikeOut;
}  // namespace FontStyle

class IScriptFont {
public:
    virtual ~IScriptFont() = default;
    // Face names in the model's code page (Windows-1251).
    virtual std::string Name() const = 0;
    virtual void SetName(std::string_view name) = 0;
    // 0x00BBGGRR.
    virtual int32_t Color() const = 0;
    virtual void SetColor(int32_t color) = 0;
    virtual int32_t Size() const = 0;
    virtual void SetSize(int32_t points) = 0;
    // FontStyle bits.
    virtual int32_t Style() const = 0;
    virtual void SetStyle(int32_t style) = 0;
};

struct TFontRecord final : IScriptFont {
    std::string FaceName = "Arial";
    int32_t FontColor = 0;
    int32_t Points = 8;
    int32_t Styles = 0;

    std::string Name() const override { return FaceName; }
    void SetName(std::string_view name) override { FaceName = name; }
    int32_t Color() const override { return FontColor; }
    void SetColor(int32_t color) override { FontColor = color; }
    int32_t Size() const override { return Points; }
    void SetSize(int32_t points) override { Points = points; }
    int32_t Style() const override { return Styles; }
    void SetStyle(int32_t style) override { Styles = style & FontStyle::All; }
};

}  // namespace kartolo
