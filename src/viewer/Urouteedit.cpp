/*
 * Runs the floating route window: a table of the session's routes with buttons to lay, close,
 * delete, load, save and hide them, beside a search page and a GPS page. The buttons mostly change
 * the session, whose notices come back through SessionChanged and refresh the table. Route indexes
 * start at 0 but table rows for routes at 1, so handlers convert between them. Leaving the table
 * page closes the route being laid, after a question if GPS is recording it. Files and colours are
 * picked through replaceable functions, and an empty path or invalid colour means the user
 * cancelled.
 */
#include "viewer/Urouteedit.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Cp1251.h"
#include "base/FileIO.h"
#include "base/MessagePort.h"
#include "dialogs/Tzeldialogs.h"
#include "gpx/GpxFile.h"
#include "model/MapObjects.h"
#include "viewer/RouteGlyphs.h"
#include "viewer/Ugpsform.h"
#include "viewer/RouteParamsDialog.h"
#include "viewer/RouteSearchPage.h"
#include "viewer/RouteTable.h"
#include "viewer/core/RouteStorage.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

const char* const RouteFilesFilter = "Файлы маршрутов (*.zrt)";
const char* const GpxFilesFilter = "Файлы GPX (*.gpx)";

// Red is in the lowest byte: 0x0080FF gives red 255, green 128, blue 0. The top byte is ignored.
QColor FromBgr(int32_t colour)
{
    const auto c = uint32_t(colour);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The shifts bind tighter than the bars: 255, 128, 0 gives 255 + 32768 = 33023, which is 0x0080FF.
// Alpha is dropped.
int32_t ToBgr(const QColor& colour) { return colour.red() | colour.green() << 8 | colour.blue() << 16; }

// File functions need the name in the system's file encoding, while messages show the path as
// UTF-8.
std::string NativeName(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

TRouteEdit::TRouteEdit(TViewerSession& session, const TZelDialogs& dialogs, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_session(session),
      m_dialogs(dialogs)
{
    setObjectName("RouteEdit");
    setWindowTitle(QString::fromUtf8("Таблица маршрутов"));
    setMinimumSize(MinimumWidth, MinimumHeight);
    setMaximumWidth(MaximumWidth);
    resize(MaximumWidth, 320);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    layout->addWidget(PageControl1);

    // This page has to be added first, since the window hides and shows it as tab 0.
    TabSheet1 = new TRouteSearchPage(session, PageControl1);
    PageControl1->addTab(TabSheet1, QString::fromUtf8("Прокладка маршрута"));
    PageControl1->addTab(BuildTablePage(), QString::fromUtf8("Таблица маршрутов"));
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName("TabSheet3");
    auto* gps = new QVBoxLayout(TabSheet3);
    gps->setContentsMargins(0, 0, 0, 0);
    GPSForm = new TGPSForm(session, TabSheet3);
    gps->addWidget(GPSForm);
    PageControl1->addTab(TabSheet3, "GPS");
    // Nothing in the window leads to the search page; the menu item does.
    PageControl1->setTabVisible(0, false);
    PageControl1->setCurrentWidget(TabSheet2);
    // The starting page is noted before ConnectControls, so PageChanged does not run during
    // construction and later knows which page was left.
    m_page = PageControl1->currentIndex();

    // These five functions are defaults that can be replaced, so the handlers work without knowing
    // how a file or colour is chosen.
    ChooseOpenFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromUtf8(RouteFilesFilter));
    };
    ChooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(), QString::fromUtf8(RouteFilesFilter));
    };
    ChooseColor = [this](QColor colour) { return QColorDialog::getColor(colour, this); };
    ChooseGpxOpenFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromUtf8(GpxFilesFilter));
    };
    ChooseGpxSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(), QString::fromUtf8(GpxFilesFilter));
    };
    ConnectControls();
    // Subscribed only once the table exists, because the callback uses it. ShowRoutes then fills
    // in the routes the session already had.
    m_observer = m_session.Subscribe([this](TSessionChange change) { SessionChanged(int(change)); });
    ShowRoutes();
}

// The callback holds this window's address, so it must not stay with the session after the window
// is gone.
TRouteEdit::~TRouteEdit() { m_session.Unsubscribe(m_observer); }

// Also sets TabSheet2, the buttons and RouteTable, which the constructor and ConnectControls use
// afterwards.
QWidget* TRouteEdit::BuildTablePage()
{
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName("TabSheet2");
    auto* column = new QVBoxLayout(TabSheet2);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    auto* panel = new QWidget(TabSheet2);
    panel->setObjectName("Panel1");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    SpeedButton1 = AddButton(*panel, "SpeedButton1", Glyphs::NewRoute(), "Начать маршрут");
    SpeedButton2 = AddButton(*panel, "SpeedButton2", Glyphs::CloseRoute(), "Закрыть маршрут");
    SpeedButton3 = AddButton(*panel, "SpeedButton3", Glyphs::DeleteRoute(), "Удалить маршрут");
    SpeedButton4 = AddButton(*panel, "SpeedButton4", Glyphs::DeleteLastPoint(), "Удалить последнюю точку");
    SpeedButton5 = AddButton(*panel, "SpeedButton5", Glyphs::LoadRoutes(), "Загрузить маршруты");
    SpeedButton6 = AddButton(*panel, "SpeedButton6", Glyphs::SaveRoutes(), "Сохранить маршруты");
    SpeedButton7 = AddButton(*panel, "SpeedButton7", Glyphs::HideRoutes(), "Скрыть все маршруты");
    row->addStretch(1);
    column->addWidget(panel);
    RouteTable = new TRouteTable(m_session, TabSheet2);
    column->addWidget(RouteTable, 1);
    return TabSheet2;
}

QToolButton* TRouteEdit::AddButton(QWidget& panel, const char* name, const QIcon& icon, const char* utf8Hint)
{
    auto* button = new QToolButton(&panel);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(QString::fromUtf8(utf8Hint));
    // The panel must already have its layout, and the order of the calls is the order of the
    // buttons from left to right.
    panel.layout()->addWidget(button);
    return button;
}

void TRouteEdit::ConnectControls()
{
    connect(SpeedButton1, &QToolButton::clicked, this, &TRouteEdit::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TRouteEdit::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TRouteEdit::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TRouteEdit::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TRouteEdit::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TRouteEdit::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TRouteEdit::SpeedButton7Click);
    // The signal's row and column are dropped; the handler asks RouteTable for its current cell
    // instead.
    connect(RouteTable, &QTableWidget::cellDoubleClicked, this, &TRouteEdit::RouteTableDblClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TRouteEdit::PageChanged);
}

void TRouteEdit::SessionChanged(int change)
{
    // The change travels as an int and is turned back into the enum here.
    switch (TSessionChange(change)) {
    case TSessionChange::Map:
    case TSessionChange::Page:
    case TSessionChange::Routes:
        ShowRoutes();
        break;
    case TSessionChange::SelectedRoute:
        if (TMapObject* route = m_session.SelectedRoute()) {
            TMapObjects* routes = m_session.RoutesLayer();
            // The row is the index plus one: the route at index 2 selects row 3. A route that is
            // not found, or no layer, gives -1 + 1 = 0, a row without a route.
            RouteTable->SetCurrentCell(0, (routes ? routes->IndexOf(route) : -1) + 1);
        }
        // Repainted even when no route is selected, in which case the current cell stays where it
        // was.
        RouteTable->viewport()->update();
        break;
    default:
        break;
    }
}

void TRouteEdit::ShowRoutes()
{
    // Two rows more than routes: three routes make rows 0 to 4, with the routes in 1 to 3 and none
    // in the first and last.
    RouteTable->SetRowCount(m_session.RoutesCount() + 2);
    RouteTable->viewport()->update();
}

void TRouteEdit::ShowSearchPage()
{
    // The tab is made visible before it is selected. Coming from the table page, the switch runs
    // PageChanged and so closes the route being laid.
    PageControl1->setTabVisible(0, true);
    PageControl1->setCurrentWidget(TabSheet1);
    show();
    raise();
}

void TRouteEdit::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placement comes before the signal, so listeners find the window already in its place.
    FormShow();
    emit VisibleChanged(true);
}

void TRouteEdit::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit VisibleChanged(false);
}

void TRouteEdit::FormShow()
{
    // The window is centred on its owner only the first time; later it reappears where the user
    // left it.
    if (m_placed) return;
    m_placed = true;
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TRouteEdit::PageChanged(int index)
{
    // m_page still names the page being left, so it is compared before being updated. The answer
    // of TabSheet2Hide does not stop the switch: refusing only keeps the route open.
    if (PageControl1->widget(m_page) == TabSheet2 && PageControl1->widget(index) != TabSheet2) TabSheet2Hide();
    m_page = index;
    TabSheet1->SetOnTop(PageControl1->widget(index) == TabSheet1);
}

// Returns false only when the user chose to go on recording; the route then stays open. Without
// GPS polling or an edited route it closes without asking.
bool TRouteEdit::TabSheet2Hide()
{
    if (m_session.GPSPolling() && m_session.EditedRoute()) {
        int answer = m_dialogs.MsgBox(Cp1251::FromUtf8("Предупреждение"),
                                      Cp1251::FromUtf8("Завершить запись маршрута с GPS?"), "ICONQUESTION");
        if (answer != 1) return false;
    }
    SpeedButton2Click();
    return true;
}

void TRouteEdit::SpeedButton1Click() { LayNewRoute(m_session, m_dialogs); }

void TRouteEdit::SpeedButton2Click()
{
    m_session.CloseRoute();
    update();
}

void TRouteEdit::SpeedButton3Click()
{
    const int row = RouteTable->Row();
    // Row 1 is route 0. The first and last rows hold no route, so nothing is deleted there.
    if (row > 0 && row <= m_session.RoutesCount()) m_session.DeleteRoute(row - 1);
    RouteTable->viewport()->update();
}

void TRouteEdit::SpeedButton4Click() { m_session.DeleteLastTop(); }

void TRouteEdit::SpeedButton5Click()
{
    // Without a routes layer there is nowhere to load into, so the user is not asked for a file.
    if (!m_session.RoutesLayer()) return;
    const QString path = ChooseOpenFile();
    if (path.isEmpty()) return;
    TRouteStorageResult result = LoadRoutes(m_session, NativeName(path));
    if (!result.Message.empty()) ShowMessage(result.Message);
}

void TRouteEdit::SpeedButton6Click()
{
    if (m_session.RoutesCount() == 0) return;
    QString path = ChooseSaveFile();
    if (path.isEmpty()) return;
    // Only a name without a suffix gets one: "trip" becomes "trip.zrt", while "trip.txt" stays as
    // typed.
    if (QFileInfo(path).suffix().isEmpty()) path += ".zrt";
    TRouteStorageResult result = SaveRoutes(m_session, NativeName(path));
    if (!result.Message.empty()) ShowMessage(result.Message);
}

void TRouteEdit::ImportGpx()
{
    if (!m_session.RoutesLayer()) return;
    const QString path = ChooseGpxOpenFile();
    if (path.isEmpty()) return;
    // The read is bounded by MostRouteFileBytes, so an oversized file is reported instead of being
    // parsed.
    FileReadResult read = ReadFileLimited(NativeName(path), MostRouteFileBytes);
    if (!read) {
        ShowMessage("Не удалось прочитать файл GPX «" + path.toStdString() + "» (" + read.Error + ").");
        return;
    }
    TGpxContent content = ReadGpx(read.Bytes);
    if (!content.Ok()) {
        ShowMessage("Маршруты из файла «" + path.toStdString() + "» не загружены. " + content.Error +
                    " Маршруты на карте не изменены.");
        return;
    }
    // Reached only after the whole file was read and parsed, so a failure leaves the map's routes
    // as they were. The new routes are added to those already there.
    m_session.AppendRoutes(content.Routes);
}

void TRouteEdit::ExportGpx()
{
    if (m_session.RoutesCount() == 0) return;
    QString path = ChooseGpxSaveFile();
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += ".gpx";
    // The routes are turned into GPX text first and written in one atomic step, which is why the
    // message can say that the earlier file is unchanged.
    if (FileWriteResult written = WriteFileAtomically(NativeName(path), WriteGpx(m_session.RouteRecords())); !written)
        ShowMessage("Не удалось записать файл GPX «" + path.toStdString() + "» (" + written.Error +
                    "). Прежний файл не изменён.");
}

void TRouteEdit::SpeedButton7Click() { m_session.HideAllRoutes(); }

void TRouteEdit::RouteTableDblClick()
{
    const int row = RouteTable->Row();
    TMapObjects* routes = m_session.RoutesLayer();
    // Double clicks on the rows without a route end here, and row - 1 is a valid index from this
    // point on.
    if (!routes || row <= 0 || row > routes->Count()) return;
    TMapObject* route = routes->Item(row - 1);
    switch (RouteTable->Col()) {
    case TRouteTable::ColumnColor: {
        const QColor chosen = ChooseColor(FromBgr(route->Color()));
        // An invalid colour means the choice was cancelled, and the route keeps its own.
        if (!chosen.isValid()) return;
        route->SetColor(ToBgr(chosen));
        // The route was changed directly, not through the session, so the session has to be told
        // before its observers can redraw.
        m_session.RoutesChanged();
        break;
    }
    case TRouteTable::ColumnShown:
        m_session.ToggleRouteShown(row - 1);
        break;
    default: {
        // The dialog works on a copy of the route's parameters, which is then written back to the
        // route and announced like a colour change.
        TRouteParams params = TRouteParams::Of(*route);
        EditRouteParams(m_dialogs, std::string(RouteParamsCaption) + " " + std::to_string(route->Length()), params);
        params.ApplyTo(*route);
        m_session.RoutesChanged();
        break;
    }
    }
}

}  // namespace kartolo
