#pragma once
// Answers the dialog library's dialogs from a test.  It loads the same
// library file the wrapper will load (so the driver stays installed across
// the wrapper's own loads and unloads), hands every dialog shown to `step`,
// and keeps the caption and the main text of each in order.

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace kartolo::test {

// The folder of the dialog library's test build, the one that exports the
// driver hook.  Every test that drives dialogs loads the library from here.
std::string TestDialogLibraryFolder();
// The folder of the library the program ships with (no driver hook).
std::string ShippedDialogLibraryFolder();

class LibraryDialogDriver {
public:
    using Step = std::function<void(QDialog&)>;

    LibraryDialogDriver(const std::string& libraryFolder, Step step);
    ~LibraryDialogDriver();
    LibraryDialogDriver(const LibraryDialogDriver&) = delete;
    LibraryDialogDriver& operator=(const LibraryDialogDriver&) = delete;

    bool Installed() const { return m_installed; }
    int Dialogs() const { return int(captions.size()); }

    std::vector<QString> captions;
    std::vector<QString> texts;  // a message box's text, empty for other dialogs

private:
    static void Trampoline(void* dialog, void* context);

    void* m_handle = nullptr;
    bool m_installed = false;
    Step m_step;
};

}  // namespace kartolo::test
