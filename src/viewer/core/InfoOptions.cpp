/*
 * Sorts the command line into requests for information and unknown options, and composes the texts
 * that answer them. ParseInfoOptions only records what it finds, and nothing here prints or ends
 * the program. The help and version flags and the unknown option can all be set by one command
 * line, so the caller decides which goes first.
 */
#include "viewer/core/InfoOptions.h"

#include "base/Version.h"

namespace kartolo {
namespace {

// Options of ours that start the viewer; "--screenshot FILE" makes the
// documentation's pictures.
bool IsViewerOption(const std::string& argument) { return argument == "--screenshot"; }

// The toolkit takes its own options with one dash or two.
bool IsToolkitOption(const std::string& argument)
{
    // Names stand without dashes and must match whole. An option missing from this list is
    // reported as unknown when it is given with two dashes.
    static const char* const names[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "style",
                                        "stylesheet", "session", "reverse", "widgetcount", "display", "geometry",
                                        "qwindowgeometry", "qwindowicon", "qwindowtitle", "name", "title",
                                        "visual", "sync", "nograb", "dograb", "qmljsdebugger"};
    // Cuts the two dashes and any "=value": in "--style=fusion" the "=" is at 7, so 7 - 2 = 5
    // characters remain, "style". The argument must have at least two characters, or substr
    // throws; the caller tests the length first.
    const std::string name = argument.substr(2, argument.find('=') == std::string::npos ? std::string::npos
                                                                                          : argument.find('=') - 2);
    for (const char* known : names)
        if (name == known) return true;
    return false;
}

}  // namespace

TInfoOptions ParseInfoOptions(const std::vector<std::string>& arguments)
{
    TInfoOptions options;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "--version") {
            // "-h" is the one short form; "-version" with a single dash falls through and is
            // ignored.
            options.Version = true;
        } else if (argument.rfind("--", 0) == 0 && argument.size() > 2 && !IsViewerOption(argument) &&
                   !IsToolkitOption(argument) && options.Unknown.empty()) {
            // Later unknown options do not replace the first. A bare "--", single-dash options,
            // paths and "/" switches never get here, and neither does the file name after
            // "--screenshot" unless it starts with "--" itself.
            options.Unknown = argument;
        }
    }
    return options;
}

std::string HelpText()
{
    return "Использование: kartolo [КАРТА.zcm] [параметры Qt]\n"
           "Просмотр векторных карт города (.zcm) с инженерными сетями, маршрутами и GPS.\n"
           "\n"
           "  КАРТА.zcm         открыть карту (расширение .zcm, строчными буквами)\n"
           "  /regserver        зарегистрировать сервер автоматизации и завершить работу\n"
           "  /unregserver      снять регистрацию сервера автоматизации и завершить работу\n"
           "  --help            показать эту справку и завершить работу\n"
           "  --version         показать версию и завершить работу\n"
           "\n"
           "Настройки хранятся в Kartolo.ini рядом с программой, если её папка доступна для\n"
           "записи, иначе в $XDG_CONFIG_HOME/kartolo (обычно ~/.config/kartolo).\n"
           "Подробнее: man kartolo\n";
}

std::string VersionText(const std::string& dialogLibraryPath)
{
    std::string text = std::string("kartolo ") + Version::Text + " (сборка " + Version::Build + ")\n";
    // An empty path means that the dialog library was not found, and the text says so.
    text += "Библиотека диалогов: " + (dialogLibraryPath.empty() ? std::string("не найдена") : dialogLibraryPath);
    return text + "\n";
}

std::string UnknownOptionText(const std::string& option)
{
    // The option is quoted as it was typed, with its dashes and any "=value".
    return "kartolo: неизвестный параметр «" + option + "»; список параметров: kartolo --help\n";
}

}  // namespace kartolo
