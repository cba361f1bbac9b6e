#pragma once
// Answers the library's dialogs from a test: loads the same library file the
// wrapper will load (so the driver stays installed across the wrapper's own
// loads and unloads) and hands every dialog shown to `step`.

#include <QApplication>
#include <QDialog>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>

#include "dialogs/Tzeldialogs.h"
#include "support/qt/DialogDriver.h"

namespace kartolo::test {

inline std::string BuiltLibraryFolder() { return TestDialogLibraryFolder(); }

inline TZelDialogs BuiltDialogs()
{
    TZelDialogs dialogs;
    dialogs.SetLibraryFolder(BuiltLibraryFolder());
    return dialogs;
}

// The shared driver over the library this build made.
class ScopedDialogDriver : public LibraryDialogDriver {
public:
    explicit ScopedDialogDriver(Step step) : LibraryDialogDriver(BuiltLibraryFolder(), std::move(step)) {}
};

// Gives the application's button face a colour no other role has, so a
// test can tell it apart from the window colour, and restores it.
class ScopedButtonFace {
public:
    explicit ScopedButtonFace(QColor face) : m_saved(QApplication::palette())
    {
        QPalette palette = m_saved;
        palette.setColor(QPalette::Button, face);
        QApplication::setPalette(palette);
    }
    ~ScopedButtonFace() { QApplication::setPalette(m_saved); }
    ScopedButtonFace(const ScopedButtonFace&) = delete;
    ScopedButtonFace& operator=(const ScopedButtonFace&) = delete;

private:
    QPalette m_saved;
};

template <typename T>
T* Child(QDialog& dialog, const char* name)
{
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

inline void Click(QDialog& dialog, const char* buttonName)
{
    if (auto* button = Child<QPushButton>(dialog, buttonName)) QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace kartolo::test
