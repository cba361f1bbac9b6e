#include "viewer/ServerRegistration.h"

#include <cstdio>

namespace kartolo {

bool RegisterAutomationServer(const std::string& executablePath)
{
    std::fprintf(stderr, "kartolo: registering the automation server (%s) is not available yet\n",
                 executablePath.c_str());
    return false;
}

bool UnregisterAutomationServer()
{
    std::fprintf(stderr, "kartolo: removing the automation server registration is not available yet\n");
    return false;
}

}  // namespace kartolo
