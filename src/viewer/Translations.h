#pragma once
// The toolkit's own texts (the open and save dialogs, "Cancel", "Look in")
// in the user's language, so they match the Russian of the rest of the
// interface: Russian when the locale is Russian or says nothing (C, POSIX),
// otherwise the locale's language when the toolkit has it.

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace kartolo {

// The language the toolkit's texts are loaded in for this locale name.
QString ToolkitLanguage(const QString& localeName);

// Loads and installs the toolkit's translation; false when none was found
// (the texts then stay English).
bool InstallToolkitTranslations(QCoreApplication& app, const QString& localeName = QLocale::system().name());

}  // namespace kartolo
