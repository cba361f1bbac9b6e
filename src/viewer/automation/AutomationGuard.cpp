/*
 * Converts text between Qt strings and the map's Windows-1251 strings, going through UTF-8 both
 * ways.
 */
#include "viewer/automation/AutomationGuard.h"

#include "base/Cp1251.h"

namespace kartolo {

std::string ClientText(const QString& text) { return Cp1251::FromUtf8(text.toUtf8().toStdString()); }

QString MapText(const std::string& cp1251) { return QString::fromStdString(Cp1251::ToUtf8(cp1251)); }

}  // namespace kartolo
