#pragma once
// The options that tell about the program instead of starting it: --help and
// --version print and end without opening a window, and an option the
// program does not know is refused with a clear message.  The registration
// switches, the map to open and the toolkit's own options ("-platform",
// "-style" …) are not this file's business and pass.

#include <string>
#include <vector>

namespace kartolo {

struct TInfoOptions {
    bool Help = false;
    bool Version = false;
    // The first "--" option that is neither of ours nor the toolkit's.
    std::string Unknown;
};

// `arguments` without the program name.
TInfoOptions ParseInfoOptions(const std::vector<std::string>& arguments);

// UTF-8 texts for the terminal.
std::string HelpText();
std::string VersionText(const std::string& dialogLibraryPath);
std::string UnknownOptionText(const std::string& option);

}  // namespace kartolo
