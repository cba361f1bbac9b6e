/*
 * Connects the open map's scripts to the window's menu, toolbar and docked forms. Attach hands the
 * map's script data a menu builder and a form host; clicks and form events are then queued to the
 * event loop. Run takes each of them through Ready, which settles permission, creates the engine
 * and loads the functions, then through the opening function once per map, and last through
 * RunStep. Detach undoes all this and must cope with being called while a script is still running,
 * which m_runDepth and m_generation are there for.
 */
#include "viewer/MapScripting.h"

#include <QDockWidget>
#include <QMenu>
#include <QToolBar>

#include "base/Cp1251.h"
#include "formlang/MapFormDialog.h"
#include "formlang/MapFormWindow.h"
#include "formlang/MapMenuBuilder.h"
#include "model/MapDocument.h"
#include "script/MapScriptData.h"
#include "scripthost/ScriptHost.h"
#include "viewer/Ukartolo.h"

namespace kartolo {
namespace {

// Menu names of the map are in CP1251, while script results and form texts are handled as UTF-8.
QString ToQt(std::string_view cp1251) { return QString::fromStdString(Cp1251::ToUtf8(cp1251)); }

std::string ToCp1251(const QString& text) { return Cp1251::FromUtf8(text.toStdString()); }

}  // namespace

TMapScripting::TMapScripting(TMap& window, ITrustStore& trustStore, QMenu& mapMenu)
    : QObject(&window), m_window(window), m_trust(trustStore), m_mapMenu(&mapMenu), m_mapMenuStyle(mapMenu.style())
{
    m_popUp = new QMenu(&window);
    m_popUp->setObjectName("MapPopUpMenu");

    m_toolBar = new QToolBar(QString::fromUtf8("Панель карты"), &window);
    m_toolBar->setObjectName("MapToolBar");
    window.addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->hide();

    m_dock = new QDockWidget(QString::fromUtf8("Формы карты"), &window);
    m_dock->setObjectName("MapFormDock");
    m_dockHost = new QWidget(m_dock);
    m_dockHost->setObjectName("MapFormDockHost");
    m_dockHost->setMinimumSize(120, 120);
    m_dock->setWidget(m_dockHost);
    window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->hide();
}

TMapScripting::~TMapScripting() { Detach(); }

void TMapScripting::SetTimeLimit(std::chrono::milliseconds limit)
{
    // Kept as well as applied, since Ready may create the engine later and sets the limit then.
    m_limit = limit;
    if (m_engine) m_engine->SetTimeLimit(limit);
}

void TMapScripting::Attach(TMapDocument& document, const std::string& filePath)
{
    Detach();
    m_document = &document;
    m_trust.MapOpened(ScriptTrustKey(document.Params()->GetText(DocumentParam::Guid), document.HasStoredGuid(), filePath));

    m_builder = std::make_unique<TMapMenuBuilder>();
    m_builder->SetClickHandler([this](TMapMenuItem& item) { RunMenuItem(item); });
    m_builder->SetPopUpTarget(m_popUp);
    m_builder->SetToolBarHost(m_toolBar);
    BuildMapMenus();

    TMapScriptData& data = document.ScriptData();
    // The builder is handed over as a bare pointer and stays owned here, so Detach takes it back
    // before destroying it.
    data.Menus()->SetHost(m_builder.get());
    TMapFormHost forms = MakeMapFormHost(m_dockHost);
    forms.OnEvent = [this](IDispatch*, const std::string& formName, const std::string& text) {
        RunFormEvent(formName, text);
    };
    data.Forms()->SetHost(std::move(forms));
    SyncVisibility();
}

// One submenu per map menu; a script's SetMainMenu then fills "Карта" itself.
void TMapScripting::BuildMapMenus()
{
    TMapMenus& menus = *m_document->ScriptData().Menus();
    for (int i = 0; i < menus.Count(); ++i) {
        TMapMenu& menu = *menus.Item(i);
        QAction* entry = m_mapMenu->addAction(ToQt(menu.Name()));
        // The target moves to each new entry before its menu is built, and after the loop to the
        // whole menu.
        m_builder->SetMainMenuTarget(entry);
        m_builder->BuildMainMenu(menu);
    }
    m_builder->SetMainMenuTarget(m_mapMenu.data());
}

void TMapScripting::Detach()
{
    // Calls queued for this map carry the old number and are dropped: one queued at 3 does nothing
    // once this has made it 4.
    ++m_generation;
    // The engine first: the forms and items only its scripts held go with it.
    DropEngine();
    if (m_document) {
        TMapScriptData& data = m_document->ScriptData();
        data.Forms()->DropHost();
        data.Menus()->SetHost(nullptr);
    }
    if (m_mapMenu) m_mapMenu->clear();
    if (m_popUp) m_popUp->clear();
    if (m_toolBar) m_toolBar->clear();
    // Direct children are enough: Qt deletes their own children with them, and listing the deeper
    // ones would delete those twice.
    if (m_dockHost) qDeleteAll(m_dockHost->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_builder.reset();
    // The builder gave the menu its own style and takes it back as it goes.
    if (m_mapMenu) m_mapMenu->setStyle(m_mapMenuStyle);
    m_document = nullptr;
    m_functionsLoaded = false;
    m_openingRun = false;
    m_trust.MapClosed();
    SyncVisibility();
}

void TMapScripting::DropEngine()
{
    // The viewer object was made with a pointer to this object, so it is detached first; a retired
    // engine may live on for a while.
    if (m_viewer) m_viewer->Detach();
    m_viewer.Reset();
    if (!m_engine) return;
    if (m_runDepth > 0) {
        // Still inside one of its scripts: stop it, and let it unwind first.
        m_engine->Engine().setInterrupted(true);
        // The move empties m_engine, by which RunStep sees that its engine was retired. RunStep
        // frees it when the outermost run returns.
        m_retired = std::move(m_engine);
        return;
    }
    m_engine.reset();
}

void TMapScripting::RunMenuItem(TMapMenuItem& item)
{
    if (!m_document) return;
    // Later, from the event loop: the script may rebuild the very entry or
    // button that was clicked.
    Ref<TMapMenuItem> keep(&item);
    // `keep` holds a reference, so the item lasts until the queued call runs even if its menu is
    // gone; the function is looked up only then.
    QMetaObject::invokeMethod(
        this,
        [this, keep, generation = m_generation] {
            if (generation == m_generation && m_document)
                Run(StepForMenuItem(m_document->ScriptData().Functions(), keep->Function()));
        },
        Qt::QueuedConnection);
}

void TMapScripting::RunFormEvent(const std::string& formName, const std::string& text)
{
    if (!m_document) return;
    QMetaObject::invokeMethod(
        this,
        [this, formName, text, generation = m_generation] {
            if (generation == m_generation && m_document)
                Run(StepForFormEvent(m_document->ScriptData().Functions(), formName, text));
        },
        Qt::QueuedConnection);
}

void TMapScripting::RunOpeningFunction(bool openedByUser)
{
    if (OpeningStep().What == TScriptStep::Kind::Nothing) return;
    const std::optional<bool> kept = m_trust.Recalled();
    // Three outcomes: a kept true goes on, a kept false stops, and no answer, which does not equal
    // false, goes on if the user opened the map and m_askAtOpening is set.
    if (kept == false) return;
    if (!kept && !(openedByUser && m_askAtOpening)) return;
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation] {
            if (generation == m_generation && m_document && !m_openingRun && Ready()) RunOpeningOnce();
        },
        Qt::QueuedConnection);
}

TScriptStep TMapScripting::OpeningStep() const
{
    TScriptStep step;
    if (m_document && m_document->ScriptData().Functions().Find(OpeningFunction)) {
        step.What = TScriptStep::Kind::Call;
        step.Text = OpeningFunction;
    }
    return step;
}

void TMapScripting::Run(const TScriptStep& step)
{
    // The order matters: permission and engine, then the opening function, then the step. A script
    // error in the opening function still lets the step run, but a map that went away during it
    // does not.
    if (step.What == TScriptStep::Kind::Nothing || !Ready() || !RunOpeningOnce()) return;
    RunStep(step);
}

bool TMapScripting::RunOpeningOnce()
{
    if (m_openingRun) return true;
    // Raised before the run, so an event handled during it does not start the opening function
    // again.
    m_openingRun = true;
    const TScriptStep opening = OpeningStep();
    return opening.What == TScriptStep::Kind::Nothing || RunStep(opening);
}

bool TMapScripting::RunStep(const TScriptStep& step)
{
    // Detach can empty m_engine while the script runs, so the pointer is held for the comparison
    // afterwards.
    TScriptHost* engine = m_engine.get();
    if (!engine) return false;
    ++m_runDepth;
    if (step.ForForm) engine->SetGlobalText("FormName", step.FormName);
    const TScriptResult result =
        step.What == TScriptStep::Kind::Call ? engine->CallFunction(step.Text, step.Args) : engine->Evaluate(step.Text);
    // A run whose map went meanwhile was stopped for that: nothing to report.
    const bool retired = engine != m_engine.get();
    // Runs can nest: at depth 2 the inner return leaves 1 and a retired engine stays, then the
    // outer return leaves 0 and frees it.
    if (--m_runDepth == 0) m_retired.reset();
    if (!retired) Succeeded(result);
    if (m_document) m_window.RepaintMap();
    SyncVisibility();
    return !retired && m_document;
}

bool TMapScripting::Ready()
{
    // m_document must be set by now, as it is dereferenced below; the queued calls test it first.
    switch (m_trust.Permit([this] { return AskTrust(); })) {
    case TScriptPermission::Allowed: break;
    case TScriptPermission::Declined: ScriptStatus(ScriptsOffText); return false;
    case TScriptPermission::Unanswered: ScriptStatus(NotAskedText); return false;
    }
    if (!m_engine) {
        m_engine = std::make_unique<TScriptHost>();
        if (m_limit) m_engine->SetTimeLimit(*m_limit);
        m_engine->SetGlobal("Map", m_document);
        // The document's own members do not reach its script data.
        m_engine->SetGlobal("Menus", m_document->ScriptData().Menus());
        m_engine->SetGlobal("Forms", m_document->ScriptData().Forms());
        m_viewer = MakeRef<TViewerScriptObject>(this);
        m_engine->SetGlobal("Viewer", m_viewer.Get());
    }
    if (!m_functionsLoaded) {
        // Raised before loading, so functions that fail to load are reported once per map; later
        // runs go on with the engine as it is. Detach lowers the flag.
        m_functionsLoaded = true;
        // Counts as a run, so a Detach during the load retires the engine instead of destroying it
        // under the call.
        ++m_runDepth;
        const TScriptResult loaded = m_engine->LoadFunctions(m_document->ScriptData().Functions());
        --m_runDepth;
        if (!Succeeded(loaded)) return false;
    }
    return m_engine != nullptr;
}

bool TMapScripting::Succeeded(const TScriptResult& result)
{
    if (result.Ok) return true;
    QString text = QString::fromStdString(result.Text);
    // An interrupted run shows its text unchanged; an error gains a prefix and, for a line above
    // 0, a suffix such as "(строка 12)".
    if (!result.Interrupted) {
        text = QString::fromUtf8("Ошибка сценария: ") + text;
        if (result.Line > 0) text += QString::fromUtf8(" (строка %1)").arg(result.Line);
    }
    ShowBox(text, "ICONWARNING");
    return false;
}

void TMapScripting::ShowBox(const QString& text, const char* icon)
{
    if (m_showBox) return m_showBox(text);
    m_window.ZelDialogs().MsgBox("Kartolo", ToCp1251(text), icon);
}

std::optional<bool> TMapScripting::AskTrust()
{
    // A click that arrives while the question is on screen is not asked again.
    if (m_asking) return std::nullopt;
    m_asking = true;
    // The destructor lowers the flag on whichever return below is taken.
    struct Done {
        bool& asking;
        ~Done() { asking = false; }
    } done{m_asking};
    if (m_ask) return m_ask();
    const TZelDialogs& dialogs = m_window.ZelDialogs();
    // Answer 1 stands for the first caption, "Да", and 2 for the second, "Нет"; another value
    // counts as no answer.
    const int answer = dialogs.MsgBox("Kartolo", Cp1251::FromUtf8(TrustQuestion), Cp1251::FromUtf8("Да"),
                                      Cp1251::FromUtf8("Нет"), dialogs.get_TextColor(), dialogs.get_FonColor(),
                                      "ICONQUESTION");
    // Without the dialog library there is no one to ask: nothing runs, and nothing is kept.
    if (answer == 1) return true;
    if (answer == 2) return false;
    return std::nullopt;
}

void TMapScripting::SyncVisibility()
{
    if (m_mapMenu) m_mapMenu->menuAction()->setVisible(!m_mapMenu->actions().isEmpty());
    if (m_toolBar) m_toolBar->setVisible(!m_toolBar->actions().isEmpty());
    if (!m_dock || !m_dockHost) return;
    bool docked = false;
    // isVisibleTo asks whether the form would show if its host did. isVisible would be false as
    // long as the dock is hidden, and the dock would then never open.
    for (QWidget* child : m_dockHost->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        docked = docked || child->isVisibleTo(m_dockHost);
    m_dock->setVisible(docked);
}

void TMapScripting::ScriptRepaint() { m_window.RepaintMap(); }

void TMapScripting::ScriptCenterOn(int32_t x, int32_t y) { m_window.CenterOn(x, y); }

void TMapScripting::ScriptMessageBox(const std::string& text) { ShowBox(QString::fromStdString(text), "ICONINFORMATION"); }

void TMapScripting::ScriptStatus(const std::string& text) { m_window.SetStatusText(QString::fromStdString(text)); }

}  // namespace kartolo
