#pragma once
// Pieces every dialog of the library shares: text and colour conversion, the
// checks before a widget may be made, and the modal run with its test driver.

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/ZelDialogsApi.h"

class QDialog;
class QPalette;
class QWidget;

namespace kartolo {

QString FromCp1251(const char* text);  // nullptr reads as empty text
QString FromCp1251(std::string_view text);
std::string ToCp1251(const QString& text);

// System colours become the colour of the current palette's matching role.
QColor ResolveColour(int32_t colour, const QPalette& palette);
void SetForeground(QWidget& widget, const QColor& colour);
void SetBackground(QWidget& widget, const QColor& colour);

// Sides and positions beyond this are taken as this, so a wild description
// cannot ask for a window the size of a city.
int ClampPixels(int32_t value);

// Widgets need the application object and its thread; other callers get no
// dialog (and −1).
bool CanShowDialogs();

// Wraps a handler so that no exception reaches Qt's event loop; a handler
// that fails does nothing.
template <typename Handler>
auto Safely(Handler handler)
{
    return [handler]() {
        try {
            handler();
        } catch (...) {
        }
    };
}

// Shows the dialog modally, centred on the active window, and returns its
// result; an installed test driver answers it.
int RunModal(QDialog& dialog);
void SetTestDriver(ZelDlgTestDriver driver, void* context);

}  // namespace kartolo
