/*
 * Builds the page that picks two end points and searches for routes between them. The toggle
 * buttons only tell the session what to pick; the session reports back through the subscription,
 * and ShowEndPoints then brings buttons and labels in line with it. A click on the search button
 * takes the end nodes from the session, runs the search on a worker thread while a local event
 * loop keeps the progress box alive, and hands the routes found to the session. Widgets are
 * touched on the GUI thread only; the worker shares just the result slot, the control object and
 * the `done` flag.
 */
#include "viewer/RouteSearchPage.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

#include "model/MapPage.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommTraces.h"
#include "networks/MapTraceControl.h"
#include "viewer/RouteGlyphs.h"
#include "viewer/core/CursorText.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

const char* const NoStartText = "Начальная точка не задана";
const char* const NoEndText = "Конечная точка не задана";
// The four orders of the search, then the shortest route (A* over the same steps).
const char* const AlgorithmItems[] = {"Минимизация переходов и приближения", "Минимизация приближения",
                                      "Test mode", "Test mode 1", "Кратчайший маршрут"};
// Counts from zero, so it selects the fourth item, "Test mode 1"; RunSearch adds one and passes 4
// to the search.
constexpr int DefaultAlgorithmIndex = 3;

QToolButton* Button(QWidget& parent, const char* name, const QIcon& icon, const char* utf8Hint)
{
    auto* button = new QToolButton(&parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(QString::fromUtf8(utf8Hint));
    return button;
}

}  // namespace

TRouteSearchPage::TRouteSearchPage(TViewerSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName("TabSheet1");
    auto* column = new QVBoxLayout(this);

    auto* points = new QGridLayout;
    StartPoint = Button(*this, "StartPoint", Glyphs::StartFlag(), "Начало маршрута");
    EndPoint = Button(*this, "EndPoint", Glyphs::EndFlag(), "Конец маршрута");
    // One group that may have both buttons up, so each is a plain toggle.
    StartPoint->setCheckable(true);
    EndPoint->setCheckable(true);
    Label1 = new QLabel(QString::fromUtf8(NoStartText), this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(QString::fromUtf8(NoEndText), this);
    Label2->setObjectName("Label2");
    points->addWidget(StartPoint, 0, 0);
    points->addWidget(Label1, 0, 1);
    points->addWidget(EndPoint, 1, 0);
    points->addWidget(Label2, 1, 1);
    points->setColumnStretch(1, 1);
    column->addLayout(points);

    auto* run = new QHBoxLayout;
    CompileRoute = Button(*this, "CompileRoute", Glyphs::FindRoute(), "Начать поиск маршрута");
    SpeedButton8 = Button(*this, "SpeedButton8", Glyphs::FindRoute(), "Продолжить поиск маршрута маршрут");
    SpeedButton8->setEnabled(false);
    SpeedButton8->hide();
    cleartable = new QCheckBox(QString::fromUtf8("Очистить таблицу маршрутов"), this);
    cleartable->setObjectName("cleartable");
    cleartable->setChecked(true);
    run->addWidget(CompileRoute);
    run->addWidget(SpeedButton8);
    run->addWidget(cleartable, 1);
    column->addLayout(run);

    column->addWidget(new QLabel(QString::fromUtf8("Алгоритм поиска маршрутов:"), this));
    Algoritm = new QComboBox(this);
    Algoritm->setObjectName("Algoritm");
    for (const char* item : AlgorithmItems) Algoritm->addItem(QString::fromUtf8(item));
    Algoritm->setCurrentIndex(DefaultAlgorithmIndex);
    column->addWidget(Algoritm);

    auto* settings = new QGridLayout;
    CountEdit = AddSpinEdit(*settings, 0, "Количество маршрутов:", 1, 5, 1);
    WidthEdit = AddSpinEdit(*settings, 1, "Толщина линий:", 1, 30, 5);
    DepthEdit = AddSpinEdit(*settings, 2, "Глубина просчета:", 1, 50000, 5000);
    PercentEdit = AddSpinEdit(*settings, 3, "Максимальное удаление от конечной точки, (%) :", 100, 300, 300);
    // AddSpinEdit returns only the spin box, so the label is fetched back from the grid to be
    // hidden along with it. RunSearch still reads the hidden box, which starts at 300.
    PercentLabel = qobject_cast<QLabel*>(settings->itemAtPosition(3, 0)->widget());
    PercentLabel->hide();
    PercentEdit->hide();
    column->addLayout(settings);
    column->addStretch(1);

    connect(StartPoint, &QToolButton::clicked, this, &TRouteSearchPage::StartPointClick);
    connect(EndPoint, &QToolButton::clicked, this, &TRouteSearchPage::EndPointClick);
    connect(CompileRoute, &QToolButton::clicked, this, &TRouteSearchPage::CompileRouteClick);
    connect(SpeedButton8, &QToolButton::clicked, this, &TRouteSearchPage::CompileRouteClick);
    // Subscribed last, once the buttons and labels that ShowEndPoints uses exist.
    m_observer = m_session.Subscribe([this](TSessionChange change) {
        if (change == TSessionChange::RouteSearch || change == TSessionChange::Map ||
            change == TSessionChange::Page)
            ShowEndPoints();
    });
}

// The subscribed callback captures `this`, so it must not outlive the page.
TRouteSearchPage::~TRouteSearchPage() { m_session.Unsubscribe(m_observer); }

QSpinBox* TRouteSearchPage::AddSpinEdit(QGridLayout& grid, int row, const char* utf8Label, int minimum,
                                        int maximum, int value)
{
    auto* label = new QLabel(QString::fromUtf8(utf8Label), this);
    auto* edit = new QSpinBox(this);
    // The range comes before the value because a spin box clamps to its current range: with the
    // default 0 to 99, a depth of 5000 would become 99.
    edit->setRange(minimum, maximum);
    edit->setValue(value);
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1);
    return edit;
}

void TRouteSearchPage::StartPointClick()
{
    m_lastPointButton = 1;
    PickingChanged();
}

void TRouteSearchPage::EndPointClick()
{
    m_lastPointButton = 2;
    PickingChanged();
}

void TRouteSearchPage::SetOnTop(bool onTop)
{
    m_onTop = onTop;
    PickingChanged();
}

void TRouteSearchPage::PickingChanged()
{
    // Leaving the top stops the picking but keeps the buttons as they are, so picking resumes when
    // the page comes back on top.
    m_session.SetRoutePicking(m_onTop && StartPoint->isChecked(), m_onTop && EndPoint->isChecked());
}

// A picked point raises its button; a cleared one (another map or page)
// resets its label.
void TRouteSearchPage::ShowEndPoints()
{
    // Off top, PickingChanged has told the session to pick nothing, so its flags say nothing about
    // the buttons; copying them then would raise a button the user had left down. setChecked does
    // not emit clicked, so this does not run the click handlers again.
    if (m_onTop) {
        if (!m_session.PicksRouteStart()) StartPoint->setChecked(false);
        if (!m_session.PicksRouteEnd()) EndPoint->setChecked(false);
    }
    const TMapPage* page = m_session.Page();
    const TMapCommNode* start = m_session.RouteStartNode();
    const TMapCommNode* end = m_session.RouteEndNode();
    Label1->setText(start && page ? QString::fromStdString(RoutePointText(*page, start->X(), start->Y()))
                                  : QString::fromUtf8(NoStartText));
    Label2->setText(end && page ? QString::fromStdString(RoutePointText(*page, end->X(), end->Y()))
                                : QString::fromUtf8(NoEndText));
}

void TRouteSearchPage::CompileRouteClick()
{
    // Dropped before the checks, so after a click that could not search, Search() gives null and
    // not the previous result.
    m_search = nullptr;
    TMapCommNode* start = m_session.RouteStartNode();
    TMapCommNode* end = m_session.RouteEndNode();
    TMapPage* page = m_session.CurrentPage();
    if (!start || !end || !page) return;
    m_search = RunSearch(*page, *start, *end);
    // A null result adds nothing, and the table is then not cleared either, whatever the check box
    // says.
    if (m_search) m_session.AddSearchRoutes(*m_search, WidthEdit->value(), cleartable->isChecked());
    m_session.RepaintMap();
}

// The box is modal to the whole application, so nothing can change the map
// (another map, another page) while the worker reads it.
Ref<TMapCommTraces> TRouteSearchPage::RunSearch(TMapPage& page, TMapCommNode& start, TMapCommNode& end)
{
    // The settings are read here, before the worker starts, because widgets may not be used from
    // another thread.
    const int32_t percent = PercentEdit->value(), algorithm = Algoritm->currentIndex() + 1;
    const int32_t depth = DepthEdit->value(), wanted = CountEdit->value();
    Ref<TMapCommTraces> slot;
    TMapTraceControl control;
    std::atomic<bool> done{false};
    // The lambda captures locals by reference, so the worker has to be joined before this method
    // returns. An exception leaving a thread function would end the program, hence the catch
    // around the whole search.
    std::thread worker([&] {
        try {
            TMapCommTraces::Search(&page, slot, &start, &end, percent, algorithm, depth, wanted, &control);
        } catch (...) {
            // Out of memory in a runaway search: what it holds is dropped below.
            slot = nullptr;
        }
        // Set after the catch, so a failed search ends the wait below just as a finished one does.
        done.store(true);
    });

    // A range of 0 to 0 shows a busy bar, as no total is set for the search.
    QProgressDialog progress(QString::fromUtf8("Поиск маршрута..."), QString::fromUtf8("Отмена"), 0, 0, this);
    progress.setWindowTitle(QString::fromUtf8("Поиск маршрута"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Cancelling only passes the request to the control object; the wait goes on until the worker
    // has returned.
    connect(&progress, &QProgressDialog::canceled, &progress, [&control] { control.Cancel(); });
    QEventLoop loop;
    QTimer poll;
    // Runs on the GUI thread every 50 ms, which lets the box show the counters without the worker
    // touching a widget.
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done.load()) {
            loop.quit();
            return;
        }
        progress.setLabelText(QString::fromUtf8("Поиск маршрута: просмотрено вариантов %1, найдено маршрутов %2")
                                  .arg(control.Expansions())
                                  .arg(control.Found()));
    });
    poll.start(50);
    progress.show();
    emit SearchProgressShown(progress);
    // Skipped when the worker is already done. If it finishes between this test and exec(), the
    // next tick of the timer still ends the loop.
    if (!done.load()) loop.exec();
    // After the join the worker can no longer write `slot`, so it can be read and returned without
    // a lock.
    worker.join();
    progress.close();
    return slot;
}

}  // namespace kartolo
