#pragma once
// The viewer as the host of a map's own interface: while a map is open, its
// menus live in the "Карта" menu, its tool bars in a tool bar of the main
// window, its docked forms in a dock, and every click on one of them (or a
// form's control or link) runs the map's script in one engine per map.  The
// user is asked once per map before its first script runs.  Before the map
// goes, everything built for it is destroyed, every hook on its script data
// cleared and the engine dropped, so nothing keeps pointing at the map or at
// what was built from it.

#include <QDockWidget>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStyle>
#include <QToolBar>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/RefCounted.h"
#include "viewer/core/MapScriptStep.h"
#include "viewer/core/ScriptTrust.h"
#include "viewer/core/ViewerScriptObject.h"

namespace kartolo {

class TMap;
class TMapDocument;
class TMapMenuBuilder;
class TMapMenuItem;
class TScriptHost;
struct TScriptResult;

class TMapScripting final : public QObject, public IViewerScriptTarget {
    Q_OBJECT

public:
    static constexpr const char* TrustQuestion = "Карта содержит сценарии. Разрешить их выполнение?";
    static constexpr const char* ScriptsOffText = "Сценарии этой карты отключены";
    static constexpr const char* NotAskedText = "Сценарий не запущен: не удалось спросить разрешения";
    // The map function that runs once per opening, before any other script
    // of the map: it builds what the map shows from the start (its tool bar).
    static constexpr const char* OpeningFunction = "OnMapOpen";

    // `mapMenu` is the "Карта" menu of the menu bar.
    TMapScripting(TMap& window, ITrustStore& trustStore, QMenu& mapMenu);
    ~TMapScripting() override;

    // The map just read into `document` from `filePath` gets its hosts and
    // its menus in the "Карта" menu.
    void Attach(TMapDocument& document, const std::string& filePath);
    // Before the map goes (another is opened, the window closes).
    void Detach();
    // After the map is attached: its opening function runs from the event
    // loop when its scripts are allowed already, or after the question when
    // the user opened it and this window may ask at opening.  Otherwise it
    // runs just before the map's first permitted script.
    void RunOpeningFunction(bool openedByUser);
    // Only the interactive program asks at opening: a picture taken for the
    // command line, a test or an automation client has no one to answer.
    void SetAskAtOpening(bool ask) { m_askAtOpening = ask; }

    // What a click on an entry or button built from `item` does.
    void RunMenuItem(TMapMenuItem& item);
    // A form's control click or link (texts Windows-1251).
    void RunFormEvent(const std::string& formName, const std::string& text);

    // Tests answer the question and see the boxes instead of a human.
    void SetQuestion(TScriptTrust::Question ask) { m_ask = std::move(ask); }
    void SetMessageBox(std::function<void(const QString& text)> show) { m_showBox = std::move(show); }
    void SetTimeLimit(std::chrono::milliseconds limit);

    QMenu* MapMenu() const { return m_mapMenu; }
    QToolBar* ToolBarHost() const { return m_toolBar; }
    QWidget* DockHost() const { return m_dockHost; }
    QDockWidget* Dock() const { return m_dock; }
    QMenu* PopUpMenu() const { return m_popUp; }
    // The engine of the open map, none before its first script and after it goes.
    TScriptHost* Engine() const { return m_engine.get(); }
    TViewerScriptObject* ViewerObject() const { return m_viewer.Get(); }

    // The global Viewer's members.
    void ScriptRepaint() override;
    void ScriptCenterOn(int32_t x, int32_t y) override;
    void ScriptMessageBox(const std::string& text) override;
    void ScriptStatus(const std::string& text) override;

private:
    void BuildMapMenus();
    void Run(const TScriptStep& step);
    // One run and its report; false when the map went during it.
    bool RunStep(const TScriptStep& step);
    TScriptStep OpeningStep() const;
    // The opening function, unless it has run for this map; false when the
    // map went during it.
    bool RunOpeningOnce();
    // Asks when need be; makes the engine and loads the map's functions.
    bool Ready();
    bool Succeeded(const TScriptResult& result);
    void ShowBox(const QString& text, const char* icon);
    std::optional<bool> AskTrust();
    // The menu, tool bar and dock show only while they hold something.
    void SyncVisibility();
    void DropEngine();

    TMap& m_window;
    TScriptTrust m_trust;
    QPointer<QMenu> m_mapMenu;
    QPointer<QStyle> m_mapMenuStyle;
    QPointer<QMenu> m_popUp;
    QPointer<QToolBar> m_toolBar;
    QPointer<QDockWidget> m_dock;
    QPointer<QWidget> m_dockHost;
    TMapDocument* m_document = nullptr;
    std::unique_ptr<TMapMenuBuilder> m_builder;
    std::unique_ptr<TScriptHost> m_engine;
    // An engine whose map went while one of its scripts still ran (in a
    // modal form's loop); dropped when the run ends.
    std::unique_ptr<TScriptHost> m_retired;
    Ref<TViewerScriptObject> m_viewer;
    bool m_functionsLoaded = false;
    bool m_openingRun = false;
    bool m_askAtOpening = false;
    bool m_asking = false;
    // Moves on when the map goes, so a click queued for the old map is dropped.
    int m_generation = 0;
    int m_runDepth = 0;
    std::optional<std::chrono::milliseconds> m_limit;
    TScriptTrust::Question m_ask;
    std::function<void(const QString&)> m_showBox;
};

}  // namespace kartolo
