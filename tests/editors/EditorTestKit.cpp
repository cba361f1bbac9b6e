/*
 * Plays the user for dialogs, modal windows and pop-up menus. The dialog helpers find a widget by
 * its object name; when it is not there they do nothing or give an empty string. A step for a
 * modal window has to be queued before the window opens, because its loop then holds up the
 * caller.
 */
#include "EditorTestKit.h"

#include <dlfcn.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/ZelDialogsApi.h"

namespace kartolo::test {

std::string DialogLibraryFolder() { return TestDialogLibraryFolder(); }

void UseBuiltLibrary(TZelDialogs& dialogs) { dialogs.SetLibraryFolder(DialogLibraryFolder()); }

void PressButton(QDialog& dialog, const char* objectName)
{
    if (auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(objectName)))
        QTest::mouseClick(button, Qt::LeftButton);
}

void SetEdit(QDialog& dialog, const char* objectName, const QString& text)
{
    if (auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(objectName))) {
        // Typed as one insertion: the test keyboard has no Cyrillic keys.
        edit->selectAll();
        edit->insert(text);
    }
}

QString EditText(QDialog& dialog, const char* objectName)
{
    const auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(objectName));
    return edit ? edit->text() : QString();
}

void OnNextModal(std::function<void(QWidget&)> step)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Stopped before the step runs, since a step that enters an event loop would otherwise be
        // called again by the next tick.
        timer->stop();
        timer->deleteLater();
        step(*modal);
    });
    timer->start(1);
}

bool ChooseFromPopup(QWidget* target, QPoint at, const char* captionUtf8)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    // The event is handled before this returns, so the widget must open its menu without a loop of
    // its own for the next line to find it.
    QApplication::sendEvent(target, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    for (QAction* action : menu->actions()) {
        if (action->text() != QString::fromUtf8(captionUtf8)) continue;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return true;
    }
    ADD_FAILURE() << "the menu has no item " << captionUtf8;
    // A menu left open would catch the mouse input that follows.
    menu->close();
    return false;
}

}  // namespace kartolo::test
