#include "platform/qt/QtPorts.h"

#include "base/FormatSettings.h"
#include "platform/qt/QtBitmapCanvas.h"

namespace kartolo {
namespace {

bool g_installed = false;

}  // namespace

void InstallQtPorts()
{
    if (g_installed) return;
    InstallQtBitmapCanvas();
    // Read from the locale now, on the main thread, rather than on the first
    // number a dialog or a script happens to format.
    FormatSettings::Current();
    g_installed = true;
}

bool QtPortsInstalled() { return g_installed; }

}  // namespace kartolo
