#pragma once
// Registration of the automation server with the session bus: the
// "/regserver" and "/unregserver" switches of the command line.  Each says
// what it did on stdout, or why it failed on stderr, and returns whether it
// succeeded.

#include <string>

namespace kartolo {

// Writes the user's activation file for the server, naming this executable.
bool RegisterAutomationServer(const std::string& executablePath);
// Removes it; a registration that does not exist is no failure.
bool UnregisterAutomationServer();

}  // namespace kartolo
