// The viewer's entry point: the automation server's registration switches
// end the program at once; otherwise the main window opens, with the map
// named by the first argument.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "base/MessagePort.h"
#include "formlang/OwnComponents.h"
#include "platform/qt/ImageFile.h"
#include "platform/qt/QtPorts.h"
#include "viewer/DialogMessagePort.h"
#include "viewer/MapScripting.h"
#include "viewer/ServerRegistration.h"
#include "viewer/Translations.h"
#include "viewer/Ukartolo.h"
#include "dialogs/Tzeldialogs.h"
#include "viewer/core/InfoOptions.h"
#include "viewer/core/StartupSwitches.h"
#include "viewer/core/ViewerSession.h"

namespace {

std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string ExecutablePath(const char* argv0)
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0 ? argv0 : "") : path.string();
}

int RunSwitches(const kartolo::TStartupSwitches& switches, const std::string& executable)
{
    bool ok = true;
    if (switches.Register) ok = kartolo::RegisterAutomationServer(executable) && ok;
    if (switches.Unregister) ok = kartolo::UnregisterAutomationServer() && ok;
    return ok ? 0 : 1;
}

// "--screenshot FILE" after the map saves the window's picture once it has
// been painted and ends; it makes the pictures of the documentation.
QString ScreenshotFile(std::vector<std::string>& arguments)
{
    for (size_t i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "--screenshot") {
            QString file = QFile::decodeName(QByteArray::fromStdString(arguments[i + 1]));
            arguments.erase(arguments.begin() + long(i), arguments.begin() + long(i) + 2);
            return file;
        }
    return {};
}

// The dialog-library message port for as long as the window lives, however
// it ends.
class TMessagePortScope {
public:
    explicit TMessagePortScope(kartolo::IMessagePort& port) { kartolo::SetMessagePort(&port); }
    ~TMessagePortScope() { kartolo::SetMessagePort(nullptr); }
    TMessagePortScope(const TMessagePortScope&) = delete;
    TMessagePortScope& operator=(const TMessagePortScope&) = delete;
};

int RunWindow(int argc, char** argv)
{
    // Qt has taken its own options out of argv by now.
    std::vector<std::string> arguments = Arguments(argc, argv);
    QString screenshot = ScreenshotFile(arguments);
    kartolo::TViewerSession session;
    kartolo::TMap form(session, arguments, QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    form.Scripting().SetAskAtOpening(screenshot.isEmpty());
    kartolo::TDialogMessagePort messages(form.ZelDialogs());
    TMessagePortScope port(messages);
    form.show();
    if (!screenshot.isEmpty())
        QTimer::singleShot(1500, &form, [&form, screenshot] {
            kartolo::FileWriteResult written =
                kartolo::SaveImageFile(form.grab().toImage(), QFile::encodeName(screenshot).toStdString(), "PNG");
            if (!written) std::fprintf(stderr, "kartolo: %s\n", written.Error.c_str());
            form.close();
        });
    return QApplication::exec();
}

int RunViewer(int argc, char** argv)
{
    QApplication app(argc, argv);
    kartolo::InstallQtPorts();
    // Described map forms may host our own components by class id.
    kartolo::RegisterOwnComponents();
    kartolo::InstallToolkitTranslations(app);
    try {
        return RunWindow(argc, argv);
    } catch (const std::exception& error) {
        // The window cannot go on; say why in a box, then end cleanly.
        QMessageBox::critical(nullptr, "Kartolo", QString::fromUtf8("Непредвиденная ошибка: ") + error.what());
        return 1;
    }
}

// The dialog library the program will load, or where it looks for one.
std::string DialogLibraryPath()
{
    kartolo::TZelDialogs dialogs;
    const std::vector<std::string> candidates = dialogs.LibraryCandidates();
    for (const std::string& path : candidates)
        if (std::filesystem::is_regular_file(path)) return path;
    std::string searched;
    for (const std::string& path : candidates) searched += (searched.empty() ? "" : ", ") + path;
    return searched.empty() ? std::string() : "не найдена (ищется: " + searched + ")";
}

// --help and --version print and end; an unknown option is refused.  Nothing
// here needs a display.
std::optional<int> RunInfoOptions(const std::vector<std::string>& arguments)
{
    const kartolo::TInfoOptions options = kartolo::ParseInfoOptions(arguments);
    if (options.Help) {
        std::fputs(kartolo::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::fputs(kartolo::VersionText(DialogLibraryPath()).c_str(), stdout);
        return 0;
    }
    if (!options.Unknown.empty()) {
        std::fputs(kartolo::UnknownOptionText(options.Unknown).c_str(), stderr);
        return 2;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    if (std::optional<int> status = RunInfoOptions(Arguments(argc, argv))) return *status;
    kartolo::TStartupSwitches switches = kartolo::ParseStartupSwitches(Arguments(argc, argv));
    if (switches.Any()) return RunSwitches(switches, ExecutablePath(argc > 0 ? argv[0] : nullptr));
    try {
        return RunViewer(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kartolo: %s\n", error.what());
        return 1;
    }
}
