#pragma once
// What the editors' windows share: on their own they are tool windows that
// stay on top, without minimise and maximise buttons; inside a control they
// are plain children without a border.  Each is filled by a page control.

#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace kartolo {

inline constexpr Qt::WindowFlags EditorWindowFlags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                                    Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

inline Qt::WindowFlags EditorFlagsFor(const QWidget* parent) { return parent ? Qt::Widget : EditorWindowFlags; }

// Makes `content` fill `host` without margins.
inline void FillWith(QWidget* host, QWidget* content)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(host);
    layout->addWidget(content);
}

// Escape hides the window, as it closes every tool window.
inline void CloseOnEscape(QWidget* window)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::hide);
}

inline QTabWidget* FillWithTabs(QWidget* window)
{
    auto* tabs = new QTabWidget(window);
    FillWith(window, tabs);
    return tabs;
}

// A tab that `content` fills.
inline void AddFilledTab(QTabWidget* tabs, const char* titleUtf8, QWidget* content)
{
    auto* tab = new QWidget(tabs);
    FillWith(tab, content);
    tabs->addTab(tab, QString::fromUtf8(titleUtf8));
}

}  // namespace kartolo
