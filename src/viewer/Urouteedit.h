#pragma once
// The route window "Таблица маршрутов": the route table with its buttons,
// the route search page (its tab hidden until the user asks for it) and the
// GPS page.  It works on the viewer session only; the map is reached through
// the session's host.

#include <QWidget>

#include <functional>

class QTabWidget;
class QToolButton;

namespace kartolo {

class TGPSForm;
class TRouteSearchPage;
class TRouteTable;
class TViewerSession;
class TZelDialogs;

class TRouteEdit final : public QWidget {
    Q_OBJECT

public:
    static constexpr int MinimumWidth = 370;
    static constexpr int MinimumHeight = 250;
    static constexpr int MaximumWidth = 378;

    // A tool window over `owner` (the main window), which it is centred on
    // when first shown.
    TRouteEdit(TViewerSession& session, const TZelDialogs& dialogs, QWidget* owner);
    ~TRouteEdit() override;

    QTabWidget* PageControl1 = nullptr;
    TRouteSearchPage* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    TRouteTable* RouteTable = nullptr;
    TGPSForm* GPSForm = nullptr;

    // The "GPS" page, which the GPS form fills.
    QWidget* GPSPage() const { return TabSheet3; }
    // Shows the window with the route search page on top.
    void ShowSearchPage();

    // The file and colour choices, replaceable so that tests can answer them.
    // An empty name (or an invalid colour) is a cancelled dialog.
    std::function<QString()> ChooseOpenFile;
    std::function<QString()> ChooseSaveFile;
    std::function<QColor(QColor)> ChooseColor;
    std::function<QString()> ChooseGpxOpenFile;
    std::function<QString()> ChooseGpxSaveFile;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void RouteTableDblClick();
    // "Импорт GPX...": the routes and track segments of a GPX file join the
    // routes; "Экспорт GPX...": the routes are written as GPX.
    void ImportGpx();
    void ExportGpx();
    // Leaving the table page; false when the user chose to keep recording.
    bool TabSheet2Hide();

signals:
    // The window was shown (true) or hidden (false): the menu item follows it.
    void VisibleChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildTablePage();
    QToolButton* AddButton(QWidget& panel, const char* name, const QIcon& icon, const char* utf8Hint);
    void ConnectControls();
    void PageChanged(int index);
    void SessionChanged(int change);
    void FormShow();
    void ShowRoutes();

    TViewerSession& m_session;
    const TZelDialogs& m_dialogs;
    int m_observer = 0;
    bool m_placed = false;
    int m_page = 0;
};

}  // namespace kartolo
