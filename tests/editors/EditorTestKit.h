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
#include "support/qt/DialogDriver.h"

namespace kartolo::test {

// The folder of the built libzeldialogs.so, found upwards of the test program.
std::string DialogLibraryFolder();
// Points `dialogs` at the built library.
void UseBuiltLibrary(TZelDialogs& dialogs);

// While it lives, every dialog of the built library goes to `step`.
class TDialogAnswers : public LibraryDialogDriver {
public:
    explicit TDialogAnswers(Step step) : LibraryDialogDriver(DialogLibraryFolder(), std::move(step)) {}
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
