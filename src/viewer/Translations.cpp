/*
 * Picks the language for Qt's own texts from a locale name and installs the matching qtbase
 * translation.
 */
#include "viewer/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kartolo {

QString ToolkitLanguage(const QString& localeName)
{
    // "ru_RU.UTF-8" gives "ru", and "C.UTF-8" gives "c", which then falls back to Russian.
    const QString language = localeName.section('_', 0, 0).section('.', 0, 0).toLower();
    if (language.isEmpty() || language == "c" || language == "posix") return "ru";
    return language;
}

bool InstallToolkitTranslations(QCoreApplication& app, const QString& localeName)
{
    // Installing does not pass ownership, so the application is made the parent and keeps the
    // translator alive.
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load("qtbase_" + ToolkitLanguage(localeName), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace kartolo
