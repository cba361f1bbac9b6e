/*
 * Refits the browser after each resize, once Qt has handled it, and hides rather than destroys a
 * context form that loses activation; without a browser, fitting does nothing.
 */
#include "formlang/MapFormDialog.h"

#include <QEvent>
#include <QTextBrowser>

namespace kartolo {

void TMapFormDialog::SetBrowser(QTextBrowser* browser)
{
    m_browser = browser;
    FitBrowser();
}

void TMapFormDialog::FitBrowser()
{
    if (m_browser) m_browser->setGeometry(0, 0, width() + BrowserExtraWidth, height());
}

bool TMapFormDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && m_closeOnDeactivation) hide();
    return QDialog::event(event);
}

void TMapFormDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FitBrowser();
}

}  // namespace kartolo
