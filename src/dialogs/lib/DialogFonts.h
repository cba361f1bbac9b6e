#pragma once
// The fonts of described dialogs.  Descriptions place their texts for the
// fonts of the desktop they were written on: an 8-point sans serif for plain
// texts, and families such as "Arial Black" by name.  Where a named family
// is not installed, fontconfig would hand out whatever it likes (a wide sans
// with other heights) and the texts run into each other; a metric twin of
// the family takes its place instead, and where the twin stands shorter
// above its capitals than the family, its text is lowered to keep the
// capitals where the description expects them.

#include <QFont>
#include <QString>

namespace kartolo {

// The font every text of a described dialog starts from.
QFont DialogTextFont(const QFont& fallback);

struct DescribedFont {
    QFont font;
    // Pixels to leave above the text so its capitals stand where the named
    // family's would (0 when the family itself is installed).
    int topShift = 0;
};

// `base` with the family the description names (or a twin of it) at the
// point size and weight asked for; a size of 0 keeps the base's.
DescribedFont ChooseDescribedFont(const QFont& base, const QString& family, int pointSize, bool bold);

}  // namespace kartolo
