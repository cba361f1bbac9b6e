/*
 * Turns the logo into a flat list of BGR pixels, row by row from the top, packs it into the
 * dialog's data block and returns what the dialog library answers.
 */
#include "viewer/AboutDialog.h"

#include <vector>

#include "dialogs/Tzeldialogs.h"
#include "editors/EditorColors.h"
#include "viewer/ToolGlyphs.h"
#include "viewer/core/AboutBox.h"

namespace kartolo {

int ShowAboutBox(const TZelDialogs& dialogs)
{
    // The format gives one 32-bit QRgb per pixel, which the cast below depends on.
    const QImage logo = Glyphs::Logotip().convertToFormat(QImage::Format_RGB32);
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(logo.width()) * size_t(logo.height()));
    for (int y = 0; y < logo.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(logo.constScanLine(y));
        for (int x = 0; x < logo.width(); ++x)
            pixels.push_back(uint32_t(ToBgr(QColor::fromRgb(line[x]))));
    }
    // Kept in a local because the dialog gets only a span over it.
    std::vector<uint8_t> block = AboutDataBlock(pixels, logo.width(), logo.height());
    return dialogs.FreeDialog(AboutCaption(), AboutDescription(), std::span<uint8_t>(block), About::DialogWidth,
                              About::DialogHeight);
}

}  // namespace kartolo
