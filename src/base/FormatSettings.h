#pragma once
// The user's number and date formats, read from the locale once on first use.
// Tests set them explicitly.  Date and time formats use the Delphi-style
// pattern letters the system was written with ("dd.mm.yyyy", "hh:nn:ss").

#include <string>

namespace kartolo {

struct FormatSettings {
    char DecimalSeparator = '.';
    std::string ShortDateFormat = "dd.mm.yyyy";
    std::string LongTimeFormat = "hh:nn:ss";

    // The process-wide settings (read from the locale on first call).
    static FormatSettings& Current();
    static void Set(const FormatSettings& settings);
    static FormatSettings FromLocale();
};

}  // namespace kartolo
