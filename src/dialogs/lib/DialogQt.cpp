/*
 * Converts Windows-1251 text and packed colours to Qt values and runs the library's dialogs
 * modally. A caller asks CanShowDialogs first, builds its dialog, then hands it to RunModal, which
 * centres it and blocks until it is answered. The installed test driver is shared state that
 * RunModal reads on every run.
 */
#include "dialogs/lib/DialogQt.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "base/Cp1251.h"
#include "dialogs/lib/DialogValues.h"

namespace kartolo {
namespace {

ZelDlgTestDriver g_driver = nullptr;
void* g_driverContext = nullptr;

QPalette::ColorRole RoleOfSystemColour(int index)
{
    switch (index) {
    case 5: return QPalette::Base;               // window background
    case 8: return QPalette::Text;               // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 16: return QPalette::Dark;              // button shadow
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;             // button highlight
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    case SystemColourButtonFace: return QPalette::Button;
    default: return QPalette::Window;
    }
}

void Centre(QDialog& dialog)
{
    // The size is settled first because the position is worked out from half the width and height.
    dialog.adjustSize();
    QRect area;
    if (QWidget* active = QApplication::activeWindow(); active && active != &dialog)
        area = active->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither an active window nor a screen the area stays invalid and the dialog is not
    // moved.
    if (area.isValid()) dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

}  // namespace

// Null is caught here because a string_view must not be made from a null pointer.
QString FromCp1251(const char* text) { return text ? FromCp1251(std::string_view(text)) : QString(); }

QString FromCp1251(std::string_view text) { return QString::fromStdString(Cp1251::ToUtf8(text)); }

std::string ToCp1251(const QString& text) { return Cp1251::FromUtf8(text.toStdString()); }

QColor ResolveColour(int32_t colour, const QPalette& palette)
{
    // 0x8000000F gives index 15, the palette's button colour; 0x000000FF carries no marker and
    // gives pure red, as red sits in the low byte.
    if (std::optional<int> index = SystemColourIndex(colour))
        return palette.color(QPalette::Active, RoleOfSystemColour(*index));
    auto bits = static_cast<uint32_t>(colour);
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

void SetForeground(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

void SetBackground(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without this a child widget lets its parent's background show through.
    widget.setAutoFillBackground(true);
}

int ClampPixels(int32_t value) { return std::clamp<int32_t>(value, -4096, 4096); }

bool CanShowDialogs()
{
    // The cast also fails for an application object without widget support, not just for a missing
    // one.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

int RunModal(QDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    Centre(dialog);
    if (g_driver) {
        // The queued call takes copies, so changing the driver meanwhile does not affect this run.
        ZelDlgTestDriver driver = g_driver;
        void* context = g_driverContext;
        // Queued, so it runs inside exec() once the dialog is on screen.
        QTimer::singleShot(0, &dialog, Safely([&dialog, driver, context] {
            driver(&dialog, context);
            // A driver that leaves the dialog open would block exec(); one that has answered has
            // already hidden it, and its result stands.
            if (dialog.isVisible()) dialog.reject();
        }));
    }
    return dialog.exec();
}

void SetTestDriver(ZelDlgTestDriver driver, void* context)
{
    g_driver = driver;
    g_driverContext = driver ? context : nullptr;
}

}  // namespace kartolo
