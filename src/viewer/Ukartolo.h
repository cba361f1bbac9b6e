#pragma once
// The viewer's main window: the map control with its tool bars, menus,
// navigators and status bar; opening maps; pages, scale, grid and compass.
// The working state that the route, GPS, print, settings and automation
// windows share lives in the viewer session, which the window fills (the
// settings record is read when the window is made and written when it
// closes) and serves as its host.

#include <QMainWindow>

#include <cstdint>
#include <string>
#include <vector>

#include "control/Zelcitymap.h"
#include "dialogs/Tzeldialogs.h"
#include "viewer/core/ViewerHost.h"
#include "viewer/core/ViewerSession.h"
#include "viewer/core/ViewerSettings.h"

class QKeyEvent;
class QLabel;
class QWheelEvent;

namespace kartolo {

class TAutomationServer;
class TControlBar;
class TViewerMemory;
class TMainMenu;
class TMapScripting;
class TMapPages;
class TMapPrint;
class TSetting;
class TExportImage;
class TRouteEdit;

class TMap : public QMainWindow, public TViewerHost {
    Q_OBJECT

public:
    // `arguments` is the command line without the program's name; its first
    // entry is opened when the window is first shown if it names a ".zcm"
    // file.  The settings file is looked for beside `executableFolder`.  The
    // session outlives the window and every window it makes.
    TMap(TViewerSession& session, std::vector<std::string> arguments, std::string executableFolder,
         QWidget* parent = nullptr);
    ~TMap() override;

    TViewerSession& Session() const { return m_session; }

    // Opens a map file and prepares the pages: scale 100, the grid label
    // kind of the settings, the routes and mobile-objects layers, page 0.
    void OpenMap(const std::string& fileName) override;
    void OpenMapForUser(const std::string& fileName);
    // One radio item per page; the current page's is checked and selected.
    void RebuildPagesMenu() override;
    // Makes the page current and takes its routes, mobile-objects and route
    // information layers; a route being laid is closed first.
    void SelectPage(int tag) override;

    // The host's side for the other windows.
    TMapDocument* Document() const override;
    void RepaintMap() override;
    void SetMapCursor(TMapCursorShape shape) override;
    int32_t MapWidth() const override;
    int32_t MapHeight() const override;
    bool Visible() const override { return isVisible(); }
    void SetVisible(bool visible) override { setVisible(visible); }
    // The automation server while the window owns the bus name.
    TAutomationServer* Automation() const { return m_automation; }

    ViewerSettings& Settings() { return m_session.Settings(); }
    const std::string& SettingsPath() const { return m_session.SettingsPath(); }
    TZelDialogs& ZelDialogs() { return m_dialogs; }
    // The first status bar panel.
    QString StatusText() const;
    void SetStatusText(const QString& text);
    // The view's centre goes to the point of the current page (map units),
    // as the find window puts it there.
    void CenterOn(int32_t x, int32_t y);
    // The open map's own menus, tool bars, forms and scripts.
    TMapScripting& Scripting() const { return *m_scripting; }

    // The window's parts, for the windows and tests that drive them.
    TZelCityMap* ZCMMap = nullptr;
    TControlBar* ControlBar1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    // Made when first asked for, then reused.
    TMapPrint& MapPrint();
    TSetting& Setting();
    TExportImage& ExportImage();
    // The route window, made with this window and hidden until asked for.
    TRouteEdit* RouteEdit = nullptr;

    // Handlers of the tool buttons, the scale box and the menu.
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void ScaleBoxSelect();
    void SpeedButton15Click();
    void SpeedButton8Click();
    void N3Click();
    void NExportClick();
    void N5Click();
    void N7Click();
    void N10Click();
    void N11Click();
    void N13Click();
    // The About box's result (-1 without the dialog library).
    int N14Click();
    void N16Click();
    void N17Click();
    void N18Click();
    void N20Click();
    // "Поиск маршрута...": the route window with its search page.
    void RouteSearchItemClick();

    // The view commands beyond the original tool bar: the whole page in the
    // window (Home), a step of the scale box around the view's centre, a pan
    // by a tenth of the view, a scale typed into the scale box.
    void FitToWindow();
    void ZoomAroundCentre(int step);
    void PanStep(int dx, int dy);
    void ScaleBoxTyped();

    // Handlers of the map control's events.
    void ZCMMapMouseMove(TZelCityMap* sender, TShiftState shift, int32_t x, int32_t y);
    void ZCMMapMouseDown(TZelCityMap* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void ZCMMapMouseUp(TZelCityMap* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void ZCMMapPaint(TZelCityMap* sender, Canvas& canvas, TMapPage* page, TMapRect viewRect);
    void ZCMMapObjectClick(TZelCityMap* sender, TMouseButton button, TShiftState shift, TMapObject* object);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the map into the control and gives its script data to the
    // scripting; the callers decide how its opening function may run.
    void ReadMap(const std::string& fileName);
    void BuildStatusBar();
    void ConnectControls();
    void FormCreate();
    void FormShow();
    void FormCloseQuery();

    TMapPages& Pages() const;
    // The current page when the document has pages, else none.
    TMapPage* ScalablePage() const;
    // Selects the scale box item and applies it.
    void ApplyScaleItem(int index);
    // Steps the scale box by one item; with a cursor position, the map point
    // under the cursor stays where it is.
    void StepScale(int step, const QPoint* around);
    // The navigators follow the view's origin: every change of it ends here.
    void ShowNavigators();
    bool MapKeyPressed(const QKeyEvent& key);
    bool MapWheel(const QWheelEvent& wheel);
    void SyncSwitchButtons();
    void ShowPageScale(const TMapPage& page);
    void FitContent(TMapPage& page, const TBox& content);
    void WarnIfDamaged(const std::string& fileName);

    TViewerSession& m_session;
    std::vector<std::string> m_arguments;
    std::string m_executableFolder;
    // Why the record on disk could not be read; it is then left as it is.
    std::string m_settingsProblem;
    TZelDialogs m_dialogs;
    TViewerMemory* m_memory = nullptr;
    TMapScripting* m_scripting = nullptr;
    TAutomationServer* m_automation = nullptr;
    QLabel* m_statusPanels[3] = {};
    bool m_shown = false;
    int m_observer = 0;
    int m_wheelAngle = 0;
    TMapPrint* m_mapPrint = nullptr;
    TSetting* m_setting = nullptr;
    TExportImage* m_exportImage = nullptr;
};

}  // namespace kartolo
