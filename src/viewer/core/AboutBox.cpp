/*
 * Supplies what the About dialog is opened with: its caption, a text describing its controls, and
 * a binary block holding the logo pixels.
 */
#include "viewer/core/AboutBox.h"

#include "base/ByteWriter.h"
#include "base/Cp1251.h"
#include "base/Version.h"

namespace kartolo {

std::string AboutCaption() { return Cp1251::FromUtf8("О программе Kartolo"); }

std::string AboutDescription()
{
    using namespace About;
    std::string d;
    d += "{";
    d += "CANCELBUTTON(1,200,180,70,25,0,Ok)";
    d += "GROUPBOX(10,4,106,211,0,0,) { IMAGE(0,3,8,100,200,0) ";
    d += "}LABELEX(132,10,0,0,Arial Black,0,10,BOLD,ZEL) LABELEX(130,10,0,0,Arial Black,0,30,BOLD,Kartolo) "
         "LABEL(130,80,0,0,0,Version ";
    d += Version::Major;
    d += ".";
    d += Version::Minor;
    d += " [Build ";
    d += Version::Build;
    d += "]) ";
    d += Cp1251::FromUtf8("LABEL(130,100,0,0,0,© Kartolo developers) ");
    d += "LABEL(130,120,0,0,16711680,https://kartolo.example.org) ";
    d += "LABEL(130,140,0,0,0,Technical support: ) ";
    d += "LABEL(230,140,0,0,16711680,help@kartolo.example)";
    d += " }";
    return d;
}

std::vector<uint8_t> AboutDataBlock(std::span<const uint32_t> pixels, int32_t width, int32_t height)
{
    using namespace About;
    ByteWriter out;
    // The block has the same size whatever picture is passed: 8 + 100 × 200 × 4 = 80008 bytes.
    out.WriteI32(LogoWidth);
    out.WriteI32(LogoHeight);
    for (int32_t y = 0; y < LogoHeight; ++y)
        for (int32_t x = 0; x < LogoWidth; ++x) {
            // A negative width counts as 0 here, or the cast to size_t would wrap to a huge
            // number.
            size_t at = size_t(y) * size_t(width > 0 ? width : 0) + size_t(x);
            // Without the x test a narrow picture would wrap: at width 60, x = 70 in row 0 would
            // pick up pixel 10 of row 1.
            bool inside = x < width && y < height && at < pixels.size();
            out.WriteU32(inside ? pixels[at] : 0);
        }
    return out.TakeBytes();
}

}  // namespace kartolo
