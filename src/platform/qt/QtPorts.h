#pragma once
// The one call that hands the core what the Qt layer provides: script
// bitmaps drawn with QPainter and the user's number and date formats.  Every
// program and test main that uses the Qt layer makes it once at start, after
// the QApplication exists.  docs/architecture.md lists every piece of
// process-wide state and who sets it.

namespace kartolo {

void InstallQtPorts();
// Whether InstallQtPorts has run in this process.
bool QtPortsInstalled();

}  // namespace kartolo
