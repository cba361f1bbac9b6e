/*
 * Builds the band's widgets in two rows, the tool bars above the coordinate navigators, and
 * publishes them through the class's pointers. It connects no signals, so the buttons, the scale
 * box and the navigators do nothing until their user wires them up. Everything is created in the
 * constructor and belongs to the Qt parent tree, so the pointers are valid as long as the band is
 * and must not be deleted separately.
 */
#include "viewer/ControlBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/Mapnavigate.h"
#include "viewer/ToolGlyphs.h"
#include "viewer/core/CursorText.h"

namespace kartolo {

TControlBar::TControlBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("ControlBar1");
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    auto* tools = new QHBoxLayout;
    QToolBar* files = AddToolBar(*tools, "ToolBar1");
    SpeedButton1 = AddButton(*files, "SpeedButton1", Glyphs::Open(), "Загрузить карту");

    QToolBar* scale = AddToolBar(*tools, "ToolBar2");
    SpeedButton4 = AddButton(*scale, "SpeedButton4", Glyphs::ActualSize(), "Масштаб отображения 1:1");
    SpeedButton5 = AddButton(*scale, "SpeedButton5", Glyphs::ZoomOut(), "Уменьшить масштаб отображения");
    SpeedButton6 = AddButton(*scale, "SpeedButton6", Glyphs::ZoomIn(), "Увеличить масштаб отображения");
    FitButton = AddButton(*scale, "FitButton", Glyphs::FitAll(), "Вся карта (Home)");
    ScaleBox = new QComboBox(this);
    ScaleBox->setObjectName("ScaleBox");
    ScaleBox->setEditable(true);
    // A scale typed by hand is not added to the list, so the items stay the same as ScaleItems and
    // their indexes keep their meaning.
    ScaleBox->setInsertPolicy(QComboBox::NoInsert);
    ScaleBox->setFixedWidth(70);
    for (int32_t item : ScaleItems) ScaleBox->addItem(QString::number(item));
    // ScaleItem100 is an index into the items, not a percentage, so the box must be filled first.
    ScaleBox->setCurrentIndex(ScaleItem100);
    scale->addWidget(ScaleBox);

    QToolBar* view = AddToolBar(*tools, "ToolBar3");
    SpeedButton15 = AddButton(*view, "SpeedButton15", Glyphs::Grid(), "Сетка");
    SpeedButton8 = AddButton(*view, "SpeedButton8", Glyphs::Compass(), "Компас");
    // The switches show whether they are on; the window keeps them in step
    // with the "Вид" items.
    for (QToolButton* button : {SpeedButton15, SpeedButton8}) button->setCheckable(true);
    // The stretch takes the spare width, which keeps the bars together at the left when the window
    // grows.
    tools->addStretch(1);
    rows->addLayout(tools);

    auto* navigators = new QHBoxLayout;
    navigators->setContentsMargins(4, 2, 4, 4);
    XNavigator = new TMapNavigate(this);
    XNavigator->setObjectName("XNavigator");
    YNavigator = new TMapNavigate(this);
    YNavigator->setObjectName("YNavigator");
    // A navigator places its boxes itself and has no size hint; keep the
    // size it gave itself.
    for (TMapNavigate* navigator : {XNavigator, YNavigator}) {
        navigator->setFixedSize(navigator->size());
        navigators->addWidget(navigator);
    }
    navigators->addStretch(1);
    rows->addLayout(navigators);
}

QToolBar* TControlBar::AddToolBar(QHBoxLayout& row, const char* name)
{
    // The row is not yet part of the band's layout when bars are added, so the bar gets its parent
    // here rather than from the layout.
    auto* bar = new QToolBar(this);
    bar->setObjectName(name);
    bar->setIconSize(QSize(20, 20));
    row.addWidget(bar);
    return bar;
}

QToolButton* TControlBar::AddButton(QToolBar& bar, const char* name, const QIcon& icon, const char* utf8Hint)
{
    auto* button = new QToolButton(&bar);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(icon);
    // Hints are UTF-8 literals with Cyrillic text and need this explicit conversion.
    button->setToolTip(QString::fromUtf8(utf8Hint));
    bar.addWidget(button);
    return button;
}

}  // namespace kartolo
