/*
 * Builds date, time and decimal settings from the user's locale and keeps one shared copy for the
 * program. The copy is made on first use, and setting new values overwrites it in place, so
 * references already handed out see the change.
 */
#include "base/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>

namespace kartolo {
namespace {

// Turns a strftime pattern ("%d.%m.%Y", "%H:%M:%S") into the pattern letters
// the system's format routines understand.
std::string FromStrftime(std::string_view pattern, std::string fallback)
{
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Literal characters pass through, and so does a lone '%' at the end.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        switch (pattern[++i]) {
        case 'd': case 'e': out += "dd"; break;
        case 'm': out += "mm"; break;
        case 'Y': out += "yyyy"; break;
        case 'y': out += "yy"; break;
        case 'H': case 'I': out += "hh"; break;
        // Minutes are "nn" because "mm" is the month: "%I:%M %p" becomes "hh:nn ampm".
        case 'M': out += "nn"; break;
        case 'S': out += "ss"; break;
        case 'p': out += "ampm"; break;
        // One unknown letter drops the whole pattern rather than leaving a gap.
        default: return fallback;
        }
    }
    return out.empty() ? fallback : out;
}

}  // namespace

FormatSettings FormatSettings::FromLocale()
{
    FormatSettings settings;
    locale_t user = newlocale(LC_ALL_MASK, "", nullptr);
    if (!user) return settings;
    const char* point = nl_langinfo_l(RADIXCHAR, user);
    // The setting holds a single char, so a longer separator leaves the default.
    if (point && point[0] && !point[1]) settings.DecimalSeparator = point[0];
    settings.ShortDateFormat = FromStrftime(nl_langinfo_l(D_FMT, user), settings.ShortDateFormat);
    settings.LongTimeFormat = FromStrftime(nl_langinfo_l(T_FMT, user), settings.LongTimeFormat);
    // Comes last, as the strings from nl_langinfo_l belong to this locale.
    freelocale(user);
    return settings;
}

FormatSettings& FormatSettings::Current()
{
    static FormatSettings current = FromLocale();
    return current;
}

void FormatSettings::Set(const FormatSettings& settings) { Current() = settings; }

}  // namespace kartolo
