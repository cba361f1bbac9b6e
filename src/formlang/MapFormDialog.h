#pragma once
// The top-level window of a map form: keeps an HTML form's browser 20
// pixels wider than itself, and closes itself when it loses activation
// while it is a context form.

#include <QDialog>

class QTextBrowser;

namespace kartolo {

class TMapFormDialog final : public QDialog {
public:
    explicit TMapFormDialog(QWidget* parent) : QDialog(parent) {}

    QTextBrowser* Browser() const { return m_browser; }
    void SetBrowser(QTextBrowser* browser);
    void SetCloseOnDeactivation(bool on) { m_closeOnDeactivation = on; }
    bool ClosesOnDeactivation() const { return m_closeOnDeactivation; }
    // The browser's own scroll bar lies beyond the window's right edge.
    static constexpr int BrowserExtraWidth = 20;
    void FitBrowser();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextBrowser* m_browser = nullptr;
    bool m_closeOnDeactivation = false;
};

}  // namespace kartolo
