#pragma once
// What the editor tests drive the widgets with: the dialog library answered
// by a test (each dialog it shows is handed to a step that reads it and
// presses a button), the platform's own modal windows, pop-up menus.

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/Tzeldialogs.h"

namespace kartolo::test {

// The folder of the built libzeldialogs.so, found upwards of the test program.
std::string DialogLibraryFolder();
// Points `dialogs` at the built library.
void UseBuiltLibrary(TZelDialogs& dialogs);

// While it lives, every dialog of the library goes to `step`.  It keeps the
// caption and the main text of each in order.
class TDialogAnswers {
public:
    using Step = std::function<void(QDialog&)>;
    explicit TDialogAnswers(Step step);
    ~TDialogAnswers();
    TDialogAnswers(const TDialogAnswers&) = delete;
    TDialogAnswers& operator=(const TDialogAnswers&) = delete;

    bool Installed() const { return m_installed; }
    std::vector<QString> captions;
    std::vector<QString> texts;  // a message box's text, empty for other dialogs

private:
    static void Trampoline(void* dialog, void* context);
    void* m_handle = nullptr;
    bool m_installed = false;
    Step m_step;
};

// Steps for the usual answers.
void PressButton(QDialog& dialog, const char* objectName);
void SetEdit(QDialog& dialog, const char* objectName, const QString& text);
QString EditText(QDialog& dialog, const char* objectName);

// Runs `step` on the next modal window of the platform (a colour dialog, a
// message box, a window of the editors) once its loop runs.
void OnNextModal(std::function<void(QWidget&)> step);

// Right-clicks `target` at `at`; when a pop-up menu opens, chooses the item
// with the caption and gives true, else false (no menu was offered).
bool ChooseFromPopup(QWidget* target, QPoint at, const char* captionUtf8);

}  // namespace kartolo::test
