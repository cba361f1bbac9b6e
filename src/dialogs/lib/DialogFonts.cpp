#include "dialogs/lib/DialogFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace kartolo {
namespace {

// A family that descriptions name, the installed family of the same
// widths, and the named family's cell ascent in ems (0: the twin's own is
// the same).
struct Twin {
    const char* named;
    const char* twin;
    bool bold;
    double ascent;
};

constexpr Twin Twins[] = {
    // No twin of the black weight is installed: the bold of the same widths
    // is the nearest, on the taller cell of the black face.
    {"Arial Black", "Liberation Sans", true, 2254.0 / 2048.0},
    {"Arial", "Liberation Sans", false, 0},
    {"MS Sans Serif", "Liberation Sans", false, 0},
    {"Times New Roman", "Liberation Serif", false, 0},
    {"Courier New", "Liberation Mono", false, 0},
};

// Used when not even the twin is installed: at least a face with Cyrillic.
constexpr const char* LastResort = "DejaVu Sans";

const Twin* TwinOf(const QString& family)
{
    for (const Twin& twin : Twins)
        if (family.compare(QLatin1String(twin.named), Qt::CaseInsensitive) == 0) return &twin;
    return nullptr;
}

bool Installed(const QString& family) { return QFontDatabase::hasFamily(family); }

// Descriptions are laid out in pixels for a 96-dot inch, where a size in
// points became a whole number of pixels.
int PixelsOf(int pointSize) { return int(std::lround(pointSize * 96.0 / 72.0)); }

// Lowers the twin's baseline to where the named family's tall cell put it.
int TopShift(const QFont& font, const Twin& twin)
{
    if (twin.ascent <= 0) return 0;
    const int wanted = int(std::lround(twin.ascent * QFontInfo(font).pixelSize()));
    return std::max(0, wanted - QFontMetrics(font).ascent());
}

}  // namespace

QFont DialogTextFont(const QFont& fallback)
{
    const Twin* twin = TwinOf(QStringLiteral("MS Sans Serif"));
    if (!twin || !Installed(QLatin1String(twin->twin))) return fallback;
    QFont font = fallback;
    font.setFamilies({QLatin1String(twin->twin), QLatin1String(LastResort)});
    font.setPixelSize(PixelsOf(8));
    return font;
}

DescribedFont ChooseDescribedFont(const QFont& base, const QString& family, int pointSize, bool bold)
{
    DescribedFont chosen{base, 0};
    if (pointSize > 0) chosen.font.setPixelSize(PixelsOf(pointSize));
    chosen.font.setBold(bold);
    if (family.isEmpty()) return chosen;
    const Twin* twin = TwinOf(family);
    if (Installed(family) || !twin) {
        chosen.font.setFamilies({family, QLatin1String(LastResort)});
        return chosen;
    }
    chosen.font.setFamilies({QLatin1String(twin->twin), QLatin1String(LastResort)});
    if (twin->bold) chosen.font.setBold(true);
    if (Installed(QLatin1String(twin->twin))) chosen.topShift = TopShift(chosen.font, *twin);
    return chosen;
}

}  // namespace kartolo
