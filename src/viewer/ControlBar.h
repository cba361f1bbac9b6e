#pragma once
// The band at the top of the main window: three tool bars (open; the scale
// buttons and the scale box; grid and compass) and, in a second row, the two
// coordinate navigators.

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QIcon;
class QToolBar;
class QToolButton;

namespace kartolo {

class TMapNavigate;

class TControlBar final : public QWidget {
    Q_OBJECT

public:
    explicit TControlBar(QWidget* parent = nullptr);

    QToolButton* SpeedButton1 = nullptr;  // open a map
    QToolButton* SpeedButton4 = nullptr;  // scale 1:1
    QToolButton* SpeedButton5 = nullptr;  // zoom out
    QToolButton* SpeedButton6 = nullptr;  // zoom in
    QToolButton* FitButton = nullptr;     // the whole page in the window
    QComboBox* ScaleBox = nullptr;
    QToolButton* SpeedButton15 = nullptr;  // grid, down while shown
    QToolButton* SpeedButton8 = nullptr;   // compass, down while shown
    TMapNavigate* XNavigator = nullptr;
    TMapNavigate* YNavigator = nullptr;

private:
    QToolBar* AddToolBar(QHBoxLayout& row, const char* name);
    QToolButton* AddButton(QToolBar& bar, const char* name, const QIcon& icon, const char* utf8Hint);
};

}  // namespace kartolo
