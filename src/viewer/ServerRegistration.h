#pragma once
// Registration of the automation server with the session bus: the
// "/regserver" and "/unregserver" switches of the command line.

#include <string>

namespace kartolo {

// The automation server is not part of this build yet: both say so on
// stderr and return false, so the switches end the program with a failure
// rather than claiming a registration that never happened.
bool RegisterAutomationServer(const std::string& executablePath);
bool UnregisterAutomationServer();

}  // namespace kartolo
