/*
 * Turns input from the tool buttons, menu, keyboard, wheel and dropped files into changes of the
 * map control's current page or of the shared session, then asks for a repaint. ReadMap loads a
 * map in a fixed order: the old scripts are detached, the document is replaced, viewer layers are
 * added, the session is told, the pages menu is rebuilt and the new scripts are attached. Zoom
 * steps and fitting go through the scale box, where ScaleBoxSelect writes the chosen scale to the
 * page. The grid and compass menu items hold the switch state, and the tool buttons copy it. The
 * session keeps a host pointer and a change callback into this window, so the destructor has to
 * withdraw both.
 */
#include "viewer/Ukartolo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <optional>

#include "base/Cp1251.h"
#include "base/MessagePort.h"
#include "editors/Mapnavigate.h"
#include "model/MapPages.h"
#include "render/Compass.h"
#include "viewer/AboutDialog.h"
#include "viewer/ControlBar.h"
#include "viewer/MainMenu.h"
#include "viewer/MapScripting.h"
#include "viewer/ViewerMemory.h"
#include "viewer/ExportImage.h"
#include "viewer/Umapprint.h"
#include "viewer/Usetting.h"
#include "viewer/automation/AutomationServer.h"
#include "viewer/RouteParamsDialog.h"
#include "viewer/Urouteedit.h"
#include "viewer/core/CursorText.h"
#include "viewer/core/ViewSteps.h"
#include "viewer/core/StartupSwitches.h"
#include "viewer/core/ViewerLayers.h"

namespace kartolo {
namespace {

// Pixel widths of the status panels, left to right. BuildStatusBar indexes this and m_statusPanels
// with the same counter, so the two arrays and its loop bound must keep the same length.
constexpr int StatusPanelWidths[3] = {200, 100, 50};

// Paths travel through the map code as bytes in the platform's file name encoding.
// QFile::decodeName reverses this wherever such a path is shown, so the two calls must stay paired
// for names outside ASCII.
std::string NativeName(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The local ".zcm" file a drag carries, or empty text.
QString DroppedMap(const QMimeData* data)
{
    // When several files are dragged, the first local one that passes IsMapArgument wins and the
    // rest are ignored. The same test decides in FormShow whether a command line argument is
    // opened.
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        QString path = url.toLocalFile();
        if (IsMapArgument(NativeName(path))) return path;
    }
    return {};
}

}  // namespace

// The order of construction matters. The menu, control bar, map control and route window must
// exist before ConnectControls dereferences them, and FormCreate needs the first three to attach
// navigators and read the menu's switch states.
TMap::TMap(TViewerSession& session, std::vector<std::string> arguments, std::string executableFolder,
           QWidget* parent)
    : QMainWindow(parent),
      m_session(session),
      m_arguments(std::move(arguments)),
      m_executableFolder(std::move(executableFolder))
{
    setObjectName("Map");
    setWindowTitle("Map");
    setMinimumSize(536, 365);
    resize(1000, 700);
    setAcceptDrops(true);

    MainMenu1 = new TMainMenu(*menuBar(), *this);
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ControlBar1 = new TControlBar(client);
    layout->addWidget(ControlBar1);
    ZCMMap = new TZelCityMap(client);
    ZCMMap->setObjectName("ZCMMap");
    layout->addWidget(ZCMMap, 1);
    setCentralWidget(client);
    BuildStatusBar();

    ZCMMap->HTTPCaching = true;
    ZCMMap->CommStateSelector = true;
    ZCMMap->OnMapMouseMove = [this](TZelCityMap* s, TShiftState shift, int32_t x, int32_t y) {
        ZCMMapMouseMove(s, shift, x, y);
    };
    ZCMMap->OnMapMouseDown = [this](TZelCityMap* s, TMouseButton b, TShiftState shift, int32_t x, int32_t y) {
        ZCMMapMouseDown(s, b, shift, x, y);
    };
    ZCMMap->OnMapMouseUp = [this](TZelCityMap* s, TMouseButton b, TShiftState shift, int32_t x, int32_t y) {
        ZCMMapMouseUp(s, b, shift, x, y);
    };
    ZCMMap->OnMapPaint = [this](TZelCityMap* s, Canvas& canvas, TMapPage* page, TMapRect r) {
        ZCMMapPaint(s, canvas, page, r);
    };
    ZCMMap->OnMapObjectClick = [this](TZelCityMap* s, TMouseButton b, TShiftState shift, TMapObject* o) {
        ZCMMapObjectClick(s, b, shift, o);
    };
    // The filter lets the window see the map control's wheel and key events before the control
    // does; eventFilter decides which of them go no further.
    ZCMMap->installEventFilter(this);

    m_dialogs.set_Button1("Ok");
    m_dialogs.set_Button2("Cancel");
    m_dialogs.set_FonColor(int32_t(0x8000000Fu));

    RouteEdit = new TRouteEdit(m_session, m_dialogs, this);
    ConnectControls();
    FormCreate();
    m_automation = new TAutomationServer(m_session, this);
    // Ending for the last automation client still writes the settings.
    m_automation->SetTerminate([this] { close(), QCoreApplication::quit(); });
    // Whoever changes a route (a window, the GPS, an automation client), the map shows it.
    m_observer = m_session.Subscribe([this](TSessionChange change) {
        // Other kinds of session change pass without a repaint. The callback captures this window,
        // so the subscription number is kept for the destructor to cancel.
        if (change == TSessionChange::Routes || change == TSessionChange::SelectedRoute ||
            change == TSessionChange::EditedRoute || change == TSessionChange::RouteSearch)
            ZCMMap->update();
    });
}

TMap::~TMap()
{
    // The map's scripts and what they built go while the map and the window are whole.
    m_scripting->Detach();
    // The session outlives the window. Its callback would otherwise reach for ZCMMap after the
    // window is gone, and the host pointer cleared next would dangle in the same way.
    m_session.Unsubscribe(m_observer);
    m_session.SetHost(nullptr);
    // The navigators are the control bar's; detach them before either goes.
    ZCMMap->set_XNavigator(nullptr);
    ZCMMap->set_YNavigator(nullptr);
}

// Creates the three panels and names them StatusPanel0 to StatusPanel2. Panel 0 is the one that
// StatusText, SetStatusText and the cursor position use.
void TMap::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(bar);
        m_statusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        // Fixed, so that a long text in degree mode does not push the others.
        m_statusPanels[i]->setFixedWidth(StatusPanelWidths[i]);
        m_statusPanels[i]->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(m_statusPanels[i]);
    }
}

void TMap::ConnectControls()
{
    TControlBar& bar = *ControlBar1;
    connect(bar.SpeedButton1, &QToolButton::clicked, this, &TMap::SpeedButton1Click);
    connect(bar.SpeedButton4, &QToolButton::clicked, this, &TMap::SpeedButton4Click);
    connect(bar.SpeedButton5, &QToolButton::clicked, this, &TMap::SpeedButton5Click);
    connect(bar.SpeedButton6, &QToolButton::clicked, this, &TMap::SpeedButton6Click);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex. Code that
    // selects an item itself therefore has to call ScaleBoxSelect, as ApplyScaleItem does.
    connect(bar.ScaleBox, &QComboBox::activated, this, &TMap::ScaleBoxSelect);
    connect(bar.SpeedButton15, &QToolButton::clicked, this, &TMap::SpeedButton15Click);
    connect(bar.SpeedButton8, &QToolButton::clicked, this, &TMap::SpeedButton8Click);
    connect(bar.FitButton, &QToolButton::clicked, this, &TMap::FitToWindow);
    connect(bar.ScaleBox->lineEdit(), &QLineEdit::returnPressed, this, &TMap::ScaleBoxTyped);

    TMainMenu& menu = *MainMenu1;
    connect(menu.N2, &QAction::triggered, this, &TMap::SpeedButton1Click);
    connect(menu.N3, &QAction::triggered, this, &TMap::N3Click);
    connect(menu.NExport, &QAction::triggered, this, &TMap::NExportClick);
    connect(menu.N20, &QAction::triggered, this, &TMap::N20Click);
    connect(menu.N5, &QAction::triggered, this, &TMap::N5Click);
    connect(menu.N17, &QAction::triggered, this, &TMap::N17Click);
    connect(menu.N16, &QAction::triggered, this, &TMap::N16Click);
    connect(menu.N18, &QAction::triggered, this, &TMap::N18Click);
    connect(menu.N13, &QAction::triggered, this, &TMap::N13Click);
    connect(menu.N10, &QAction::triggered, this, &TMap::N10Click);
    connect(menu.N11, &QAction::triggered, this, &TMap::N11Click);
    connect(menu.N7, &QAction::triggered, this, &TMap::N7Click);
    connect(menu.N14, &QAction::triggered, this, [this] { N14Click(); });
    connect(menu.FitItem, &QAction::triggered, this, &TMap::FitToWindow);
    // QWidget::update has several overloads, and qOverload<> picks the one without arguments. No
    // handler stores the switch, because ZCMMapPaint reads the item's checked state at each paint.
    connect(menu.ScaleBarItem, &QAction::triggered, ZCMMap, qOverload<>(&QWidget::update));
    connect(menu.RouteSearchItem, &QAction::triggered, this, &TMap::RouteSearchItemClick);
    connect(menu.GpxImportItem, &QAction::triggered, RouteEdit, &TRouteEdit::ImportGpx);
    connect(menu.GpxExportItem, &QAction::triggered, RouteEdit, &TRouteEdit::ExportGpx);
    // The check mark follows the route window's own signal, so it stays right however that window
    // is closed. setChecked does not emit triggered, so this cannot call N17Click back.
    connect(RouteEdit, &TRouteEdit::VisibleChanged, menu.N17, &QAction::setChecked);
    connect(&menu, &TMainMenu::PageChosen, this, &TMap::SelectPage);
}

// Finishes the set-up once the controls are connected. The settings path must be set before the
// record is read, and m_memory must exist before the scripting object, which is given a reference
// to it.
void TMap::FormCreate()
{
    m_session.SetHost(this);
    m_session.PageSelected(nullptr);
    ZCMMap->set_XNavigator(ControlBar1->XNavigator);
    ZCMMap->set_YNavigator(ControlBar1->YNavigator);
    // The compass item starts checked, so the compass starts shown.
    SetCompassSwitch(MainMenu1->N11->isChecked());
    m_session.SetSettingsPath(ViewerSettings::FilePath(m_executableFolder));
    ViewerSettingsLoad loaded = ViewerSettings::Read(m_session.SettingsPath());
    m_session.SetSettings(loaded.Settings);
    // Kept for the whole run: FormShow reports it once the window is visible, and FormCloseQuery
    // refuses to write while it is not empty. The settings the reader returned are used either
    // way.
    m_settingsProblem = loaded.Problem;
    const QString settingsFolder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(m_session.SettingsPath()))).path();
    m_memory = new TViewerMemory(settingsFolder, *MainMenu1->RecentMenu, this);
    m_scripting = new TMapScripting(*this, *m_memory, *MainMenu1->MapMenu);
    connect(m_memory, &TViewerMemory::MapChosen, this, [this](const QString& path) {
        OpenMapForUser(NativeName(path));
    });
    SyncSwitchButtons();
    m_memory->RestoreGeometry(*this);
    // Keys go to the map, not to a navigator's seconds box.
    ZCMMap->setFocusPolicy(Qt::StrongFocus);
    ZCMMap->setFocus();
    ZCMMap->OnMapMove = [this](TZelCityMap*, TMapPage*) { ShowNavigators(); };
    ZCMMap->OnLayersChange = [this](TZelCityMap*, int) { m_session.PageLayersChanged(); };
}

void TMap::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown) return;
    // A window can be hidden and shown again many times, but FormShow must run once. The flag is
    // set before the call, so a show event that arrives while FormShow displays a message or opens
    // a map does not start it again.
    m_shown = true;
    FormShow();
}

void TMap::FormShow()
{
    // The proxy and tile settings have no use in this viewer yet.
    Setting().SetPageVisible(TSetting::Google, false);
    if (!m_settingsProblem.empty())
        ShowMessage("Файл настроек «" + m_session.SettingsPath() + "» не прочитан (" + m_settingsProblem +
                    "). Используются настройки по умолчанию, файл не будет перезаписан.");
    if (m_arguments.empty() || !IsMapArgument(m_arguments.front())) return;
    OpenMapForUser(m_arguments.front());
}

// The close is accepted whatever happens to the settings: a failed save is reported by
// FormCloseQuery but does not keep the window open.
void TMap::closeEvent(QCloseEvent* event)
{
    m_memory->SaveGeometry(*this);
    FormCloseQuery();
    event->accept();
}

void TMap::FormCloseQuery()
{
    // A record we could not read is the user's to look at, not ours to replace.
    if (!m_settingsProblem.empty()) return;
    if (FileWriteResult saved = m_session.Settings().Save(m_session.SettingsPath()); !saved)
        ShowMessage("Настройки не сохранены в файл «" + m_session.SettingsPath() + "»: " + saved.Error);
}

TMapPages& TMap::Pages() const { return *ZCMMap->Document()->Pages(); }

// The common guard of the scale, pan and grid commands: a null result means no page to act on, and
// callers return without changing anything.
TMapPage* TMap::ScalablePage() const { return Pages().Count() > 0 ? ZCMMap->CurrentPage() : nullptr; }

QString TMap::StatusText() const { return m_statusPanels[0]->text(); }

void TMap::SetStatusText(const QString& text) { m_statusPanels[0]->setText(text); }

void TMap::CenterOn(int32_t x, int32_t y)
{
    TMapPage* page = ScalablePage();
    if (!page) return;
    const int64_t scale = page->Scale();
    // The page keeps the map point at the view's top left corner, so half the view, converted from
    // pixels to map units, is subtracted. With a view 800 pixels wide and scale 200, x = 1000
    // gives 1000 - 400 * 100 / 200 = 800. The division relies on a scale other than 0.
    page->SetViewCoord(int32_t(x - (ZCMMap->width() / 2) * 100 / scale), int32_t(y - (ZCMMap->height() / 2) * 100 / scale));
    ShowNavigators();
    ZCMMap->update();
}

TMapDocument* TMap::Document() const { return ZCMMap->Document(); }

void TMap::RepaintMap() { ZCMMap->update(); }

void TMap::SetMapCursor(TMapCursorShape shape)
{
    if (shape == TMapCursorShape::HandPoint)
        ZCMMap->setCursor(Qt::PointingHandCursor);
    else
        ZCMMap->unsetCursor();
}

int32_t TMap::MapWidth() const { return ZCMMap->width(); }

int32_t TMap::MapHeight() const { return ZCMMap->height(); }

void TMap::OpenMap(const std::string& fileName)
{
    ReadMap(fileName);
    m_scripting->RunOpeningFunction(false);
}

void TMap::ReadMap(const std::string& fileName)
{
    m_session.ResetRouteSearch();
    // The selection is a pointer to an object of the map being replaced, so it is dropped before
    // the document is read anew.
    m_session.SetSelectedRoute(nullptr);

    // The old map's scripts must not outlive it: the document is read anew in place.
    m_scripting->Detach();
    ZCMMap->set_FileName(fileName);
    setWindowTitle("Kartolo - " + QFile::decodeName(QByteArray::fromStdString(ZCMMap->get_FileName())));
    WarnIfDamaged(fileName);

    SpeedButton4Click();
    // setChecked does not emit triggered, so N10Click does not run and no grid step is written
    // here. SelectPage, reached through RebuildPagesMenu, sets the item again from the page's own
    // step.
    MainMenu1->N10->setChecked(true);
    TMapPages& pages = Pages();
    pages.SetCurrentPage(0);
    ApplyGridCoordMode(pages, m_session.Settings().GridCoordMode());
    AddViewerLayers(pages);
    // Page 0 is made current again after the layers are added, so that MapOpened and the pages
    // menu both start from it.
    pages.SetCurrentPage(0);
    m_session.MapOpened(pages);
    RebuildPagesMenu();
    // Under the name it was read from: a file that could not be read leaves
    // the old map, whose scripts keep the old map's answer.
    m_scripting->Attach(*ZCMMap->Document(), ZCMMap->ReadFileName());
    // Only a map that was there and read goes on the list: the document keeps
    // its last result when a file cannot even be opened.
    const QFileInfo opened(QFile::decodeName(QByteArray::fromStdString(fileName)));
    if (ZCMMap->Document()->Result() == 0 && opened.isFile() && opened.isReadable())
        m_memory->NoteOpened(opened.filePath());
    // A map larger than the window opens whole.
    if (TMapPage* page = ScalablePage()) {
        const TBox content = page->GetSize();
        // The sizes compare directly because at scale 100 one map unit takes one pixel. A content
        // box of 1200 by 500 in a 900 by 600 view is fitted, since one side being too large is
        // enough; a smaller map stays at scale 100.
        if (content.Width > ZCMMap->width() || content.Height > ZCMMap->height()) FitContent(*page, content);
    }
}

// A map the user opened may ask at once whether its scripts may run; one an
// automation client opened runs its opening script only when allowed before.
void TMap::OpenMapForUser(const std::string& fileName)
{
    ReadMap(fileName);
    m_scripting->RunOpeningFunction(true);
    ZCMMap->update();
}

void TMap::FitToWindow()
{
    if (TMapPage* page = ScalablePage()) FitContent(*page, page->GetSize());
}

// The content box is measured once by the caller: on a large city that is a
// walk over every object.
void TMap::FitContent(TMapPage& page, const TBox& content)
{
    // ApplyScaleItem works on the control's current page, so the page passed in has to be that
    // one, as it is in both callers. The scale is settled before the view is centred, and the
    // navigators are refreshed last because the origin has moved.
    ApplyScaleItem(FitScaleItem({content.Width, content.Height}, ZCMMap->width(), ZCMMap->height()));
    page.CentreViewOn(content, ZCMMap->width(), ZCMMap->height());
    ShowNavigators();
    ZCMMap->update();
}

void TMap::ZoomAroundCentre(int step)
{
    const QPoint centre(ZCMMap->width() / 2, ZCMMap->height() / 2);
    StepScale(step, &centre);
}

void TMap::PanStep(int dx, int dy)
{
    TMapPage* page = ScalablePage();
    if (!page) return;
    const TPoint origin =
        PannedOrigin(page->GetViewCoord(), page->Scale(), ZCMMap->width(), ZCMMap->height(), dx, dy);
    page->SetViewCoord(origin.X, origin.Y);
    ShowNavigators();
    ZCMMap->update();
}

// Enter in the scale box: a whole number in the box's range is the scale,
// anything else puts back the scale the page has.
void TMap::ScaleBoxTyped()
{
    TMapPage* page = ScalablePage();
    if (!page) return;
    if (std::optional<int32_t> scale = TypedScale(ControlBar1->ScaleBox->currentText().toStdString())) {
        page->SetScale(*scale);
        ZCMMap->update();
    }
    // Runs for both outcomes: an accepted number is matched to its list item, and a rejected text
    // is replaced by the page's unchanged scale.
    ShowPageScale(*page);
}

// A map read only in part is shown, but never as if it were whole.
void TMap::WarnIfDamaged(const std::string& fileName)
{
    const TReadDiagnostics& diagnostics = ZCMMap->Document()->Diagnostics();
    // A non-zero result leaves without a message from here; the warning is for a map that was read
    // with damage noted along the way.
    if (ZCMMap->Document()->Result() != 0 || !diagnostics.Damaged()) return;
    const QString name = QFile::decodeName(QByteArray::fromStdString(fileName));
    ShowMessage(("Файл карты «" + name + "» повреждён: ").toStdString() + diagnostics.Text() +
                ". Показана только прочитанная часть.");
}

// Page names are stored in Windows-1251 and converted to UTF-8 for the menu. The action that comes
// back carries its page index as data, and SelectPage is called directly because checking an item
// from code emits no triggered signal.
void TMap::RebuildPagesMenu()
{
    TMapPages& pages = Pages();
    std::vector<std::string> names;
    for (int i = 0; i < pages.Count(); ++i)
        names.push_back(Cp1251::ToUtf8(pages.Page(i)->Params()->GetText(PageParam::PageName)));
    if (QAction* current = MainMenu1->RebuildPages(names, pages.CurrentPageIndex()))
        SelectPage(current->data().toInt());
}

void TMap::SelectPage(int tag)
{
    // The question is the last operand, so it is asked only while GPS polling and an edited route
    // coincide. Answer 2 keeps the current page, and any other answer goes on to close the route.
    if (m_session.GPSPolling() && m_session.EditedRoute() &&
        m_dialogs.MsgBox(Cp1251::FromUtf8("Предупреждение"), Cp1251::FromUtf8("Завершить запись маршрута с GPS?"),
                         "ICONQUESTION") == 2) {
        // The page item the user clicked is checked by now; the current page stays.
        const QList<QAction*> items = MainMenu1->PageItems();
        const int current = Pages().CurrentPageIndex();
        if (current >= 0 && current < items.size()) items[current]->setChecked(true);
        return;
    }
    // The route is closed while its own page is still current, before SetCurrentPage moves on.
    if (m_session.EditedRoute()) N18Click();
    m_session.ResetRouteSearch();

    TMapPages& pages = Pages();
    pages.SetCurrentPage(tag);
    TMapPage* page = pages.Page(tag);
    if (!page) return;
    ZCMMap->SetFindPage(page);
    // The item takes its state from the page, not the other way round. Running N10Click here would
    // overwrite the page's step: a page with step 250 would end up with 100.
    MainMenu1->N10->setChecked(page->GridStep() != 0);
    SyncSwitchButtons();
    ShowPageScale(*page);
    m_session.PageSelected(page);
    ShowNavigators();
    ZCMMap->update();
}

// Shows the scale without applying it. For a page at 137 with no such item, findText gives -1, the
// selection is cleared and "137" is written as free text. StepScale passes both the box index and
// the page's scale to ScaleStep, so it can be called in that state too.
void TMap::ShowPageScale(const TMapPage& page)
{
    QComboBox& box = *ControlBar1->ScaleBox;
    const QString scale = QString::number(page.Scale());
    box.setCurrentIndex(box.findText(scale, Qt::MatchExactly));
    // A scale that is no item still shows, so the box never reads empty.
    if (box.currentIndex() < 0) box.setEditText(scale);
}

void TMap::ScaleBoxSelect()
{
    TMapPage* page = ScalablePage();
    if (!page) return;
    // The scale comes from the box's text, so the box must already show the wanted item. The
    // view's origin is untouched, which keeps the top left corner fixed while the rest of the map
    // grows or shrinks.
    page->SetScale(ScaleFromText(ControlBar1->ScaleBox->currentText().toStdString()));
    ZCMMap->update();
}

void TMap::ApplyScaleItem(int index)
{
    ControlBar1->ScaleBox->setCurrentIndex(index);
    ScaleBoxSelect();
}

void TMap::SpeedButton4Click()
{
    if (!ScalablePage()) return;
    ApplyScaleItem(ScaleItem100);
}

void TMap::SpeedButton5Click() { StepScale(-1, nullptr); }

void TMap::SpeedButton6Click() { StepScale(+1, nullptr); }

void TMap::StepScale(int step, const QPoint* around)
{
    TMapPage* page = ScalablePage();
    if (!page) return;
    int next = ScaleStep(ControlBar1->ScaleBox->currentIndex(), page->Scale(), step);
    // A negative index means there is no item to step to, so the scale and the view stay as they
    // are.
    if (next < 0) return;
    if (!around) {
        ApplyScaleItem(next);
        return;
    }
    // The point under the cursor has to be taken before the scale changes, since the same pixel
    // shows another map point afterwards.
    TPoint fixed = ZCMMap->MapPointAt(around->x(), around->y());
    ApplyScaleItem(next);
    const int64_t scale = page->Scale();
    // Solves for the origin that puts the fixed point back under the cursor at the new scale. For
    // map X 500 under pixel 200 at scale 200, the origin is 500 - 200 * 100 / 200 = 400, and (500
    // - 400) * 200 / 100 is pixel 200 again.
    page->SetViewCoord(int32_t(fixed.X - around->x() * 100 / scale), int32_t(fixed.Y - around->y() * 100 / scale));
    ShowNavigators();
}

// The navigators follow the view's origin; the control moves them only
// while panning.
void TMap::ShowNavigators()
{
    if (ZCMMap->XNavigator()) ZCMMap->XNavigator()->ShowCoord();
    if (ZCMMap->YNavigator()) ZCMMap->YNavigator()->ShowCoord();
}

// Wheel events on the map always stop here. A key stops here only if MapKeyPressed used it; any
// other key goes on to the base class and from there to the control.
bool TMap::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ZCMMap && event->type() == QEvent::Wheel) return MapWheel(*static_cast<QWheelEvent*>(event));
    if (watched == ZCMMap && event->type() == QEvent::KeyPress && MapKeyPressed(*static_cast<QKeyEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// + and − (with or without Ctrl) step the scale box around the view's
// centre; the arrows pan by a tenth of the view.
bool TMap::MapKeyPressed(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Plus:
    // Plus and equals share a key on many layouts, as do minus and underscore, so zooming works
    // with or without Shift.
    case Qt::Key_Equal: ZoomAroundCentre(+1); return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: ZoomAroundCentre(-1); return true;
    case Qt::Key_Left: PanStep(-1, 0); return true;
    case Qt::Key_Right: PanStep(+1, 0); return true;
    case Qt::Key_Up: PanStep(0, -1); return true;
    case Qt::Key_Down: PanStep(0, +1); return true;
    default: return false;
    }
}

bool TMap::MapWheel(const QWheelEvent& wheel)
{
    // A notch is 120; touch pads send smaller steps that add up to one.
    m_wheelAngle += wheel.angleDelta().y();
    const QPoint at = wheel.position().toPoint();
    while (m_wheelAngle >= 120) {
        m_wheelAngle -= 120;
        StepScale(+1, &at);
    }
    while (m_wheelAngle <= -120) {
        m_wheelAngle += 120;
        StepScale(-1, &at);
    }
    return true;
}

void TMap::N10Click()
{
    SyncSwitchButtons();
    TMapPage* page = ScalablePage();
    if (!page) return;
    // A step of 0 means no grid, which is how SelectPage reads it back. Switching the grid off and
    // on again therefore gives the page a step of 100, whatever it had before.
    page->SetGridStep(MainMenu1->N10->isChecked() ? 100 : 0);
    ZCMMap->update();
}

// Copies in one direction, from the menu items to the buttons. A handler must change the menu item
// first, or the button falls back to the item's state.
void TMap::SyncSwitchButtons()
{
    ControlBar1->SpeedButton15->setChecked(MainMenu1->N10->isChecked());
    ControlBar1->SpeedButton8->setChecked(MainMenu1->N11->isChecked());
}

void TMap::SpeedButton15Click()
{
    // The click is turned into a change of the menu item, and N10Click is called by hand because
    // setChecked does not trigger it. SpeedButton8Click works the same way for the compass.
    MainMenu1->N10->setChecked(!MainMenu1->N10->isChecked());
    N10Click();
}

void TMap::N11Click()
{
    SyncSwitchButtons();
    // The compass switch takes no page, unlike the grid step, and SelectPage leaves it alone, so
    // it carries over when the page changes.
    SetCompassSwitch(MainMenu1->N11->isChecked());
    ZCMMap->update();
}

void TMap::SpeedButton8Click()
{
    MainMenu1->N11->setChecked(!MainMenu1->N11->isChecked());
    N11Click();
}

void TMap::SpeedButton1Click()
{
    QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromUtf8("Файлы карт (*.zcm)"));
    // The path is empty when the user cancels the file dialog; the open map then stays as it is.
    if (path.isEmpty()) return;
    OpenMapForUser(NativeName(path));
}

void TMap::N5Click() { close(); }

int TMap::N14Click() { return ShowAboutBox(m_dialogs); }

// F9 (the item's shortcut) shows the layers window and hides it again.
void TMap::N7Click() { ZCMMap->set_LayersEdit(!ZCMMap->get_LayersEdit()); }

// A find window already on screen only changes its page.
void TMap::N20Click()
{
    if (ZCMMap->get_FindDialog())
        ZCMMap->SetFindPage(ZCMMap->CurrentPage());
    else
        ZCMMap->ShowFindDialog(ZCMMap->CurrentPage(), -1, -1);
}

TMapPrint& TMap::MapPrint()
{
    if (!m_mapPrint) m_mapPrint = new TMapPrint(m_session, m_dialogs, this);
    return *m_mapPrint;
}

void TMap::N3Click() { MapPrint().Open(m_session.Page(), 0, 0, 0, 0); }

TExportImage& TMap::ExportImage()
{
    if (!m_exportImage)
        m_exportImage = new TExportImage(m_session, m_dialogs, [this] { return ZCMMap->grab().toImage(); }, this);
    return *m_exportImage;
}

void TMap::NExportClick() { ExportImage().exec(); }

TSetting& TMap::Setting()
{
    if (!m_setting) m_setting = new TSetting(m_session, this);
    return *m_setting;
}

// Either button: the grid labels follow the record, which "Ok" may have changed.
void TMap::N13Click()
{
    Setting().Edit();
    ApplyGridCoordMode(Pages(), m_session.Settings().GridCoordMode());
    ZCMMap->update();
}


void TMap::N16Click() { LayNewRoute(m_session, m_dialogs); }

void TMap::N17Click()
{
    if (RouteEdit->isVisible()) {
        RouteEdit->close();
        return;
    }
    // Puts the route window 10 pixels inside this window's right edge on every showing. With this
    // window at x 100 and 1000 wide, a route window 300 wide goes to 100 + 1000 - 300 - 10 = 790.
    RouteEdit->move(x() + width() - RouteEdit->width() - 10, y() + 120);
    RouteEdit->show();
}

void TMap::N18Click() { m_session.CloseRoute(); }

void TMap::RouteSearchItemClick() { RouteEdit->ShowSearchPage(); }

void TMap::ZCMMapMouseMove(TZelCityMap*, TShiftState shift, int32_t x, int32_t y)
{
    TMapPage* page = ZCMMap->CurrentPage();
    if (!page) return;
    // When there is no text for the position, the panel keeps what it showed before.
    if (auto text = CursorPositionText(*page, m_session.Settings().CursorCoordMode(), x, y))
        m_statusPanels[0]->setText(QString::fromStdString(*text));
    TMapObject* selected = m_session.SelectedRoute();
    // A drag needs the left button held, a point index other than -1 and a selected route.
    // Releasing any button over the map sets the index back to -1 and so ends the drag.
    if ((shift & Shift::ssLeft) && m_session.DraggedPoint() != -1 && selected) {
        selected->SetTopCoord(m_session.DraggedPoint(), x, y);
        ZCMMap->update();
    }
}

void TMap::ZCMMapMouseUp(TZelCityMap*, TMouseButton, TShiftState, int32_t, int32_t) { m_session.SetDraggedPoint(-1); }

void TMap::ZCMMapMouseDown(TZelCityMap*, TMouseButton button, TShiftState, int32_t x, int32_t y)
{
    if (button != mbLeft) return;
    switch (m_session.MapLeftPressed(x, y)) {
    case TMapPress::RefusedWhilePolling:
        // Texts for this dialog are converted to Windows-1251 first, whereas ShowMessage is given
        // its literals unconverted; a new message has to follow the form its function is given
        // here.
        m_dialogs.MsgBox("Zel Kartolo",
                         Cp1251::FromUtf8("Выполняется запись маршрута с GPS. Для ручной записи маршрута "
                                          "остановите опрос GPS!"),
                         "ICONWARNING");
        break;
    case TMapPress::NoRouteInfo:
        m_dialogs.MsgBox(Cp1251::FromUtf8("Не найдена информация о маршрутах"),
                         Cp1251::FromUtf8("На открытой карте не найдан слой с информацией о маршрутах. Этот слой "
                                          "должен иметь идентификатор \"ROUTESINFO\""),
                         "ICONWARNING");
        break;
    default:
        break;
    }
    ZCMMap->update();
}

void TMap::ZCMMapObjectClick(TZelCityMap*, TMouseButton button, TShiftState, TMapObject* object)
{
    // A length comes back only for some clicks, and the message depends on it. The repaint below
    // happens in either case, because a click may have changed what the session marks on the map.
    if (auto metres = m_session.ObjectClicked(object, button == mbLeft, button == mbRight))
        ShowMessage("Длина маршрута " + std::to_string(*metres) + " метров");
    ZCMMap->update();
}

void TMap::ZCMMapPaint(TZelCityMap*, Canvas& canvas, TMapPage* page, TMapRect viewRect)
{
    if (!page) return;
    // The position is passed as a pointer so that null can stand for no GPS fix.
    TMapOverlay::Paint(canvas, *page, viewRect.Left, viewRect.Top, m_session.RouteStartNode(),
                       m_session.RouteEndNode(), m_session.HasGPSFix() ? &m_session.GPSPosition() : nullptr);
    if (MainMenu1->ScaleBarItem->isChecked()) {
        const TSize size = canvas.Size();
        // The bar is placed from the canvas size, not from map coordinates, so it stays near the
        // lower left corner while the map pans. On a canvas 600 high its y is 588.
        TMapOverlay::DrawScaleBar(canvas, ScaleBarFor(page->Discret(), page->Scale(), 150), 10, size.Height - 12);
    }
}

void TMap::dragEnterEvent(QDragEnterEvent* event)
{
    // Without acceptance here Qt delivers no drop for this drag, so files that are not maps are
    // turned away at the window's edge.
    if (!DroppedMap(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMap::dropEvent(QDropEvent* event)
{
    QString path = DroppedMap(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    OpenMapForUser(NativeName(path));
}

}  // namespace kartolo
