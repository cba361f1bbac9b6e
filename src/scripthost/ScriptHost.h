#pragma once
// A JavaScript engine for a map's scripts.  The engine sees only what the
// host hands it as globals (dispatch objects through the bridge): no file,
// network or process access of ours.  A run that lasts longer than its time
// limit is interrupted from a watchdog thread, and every error comes back
// with its message and line, never as a crash.

#include <QJSEngine>

#include <chrono>
#include <memory>
#include <string>

#include "base/Automation.h"

namespace kartolo {

class TMapFunctions;
class TScriptBridge;

struct TScriptResult {
    bool Ok = false;
    bool Interrupted = false;
    // The value as text (UTF-8) on success; the error's message otherwise.
    std::string Text;
    int Line = 0;
};

class TScriptHost {
public:
    static constexpr std::chrono::milliseconds DefaultLimit{3000};

    TScriptHost();
    ~TScriptHost();

    void SetGlobal(const std::string& name, IDispatch* object);
    // A text global (UTF-8), such as the name of the form whose event runs.
    void SetGlobalText(const std::string& name, const std::string& text);
    void SetTimeLimit(std::chrono::milliseconds limit) { m_limit = limit; }
    // Runs the source (UTF-8); `fileName` names it in messages.
    TScriptResult Evaluate(const std::string& source, const std::string& fileName = "map");
    // Runs the code of every map function, which defines the function by
    // its name (for example "function ShowStops() { … }"); the first error
    // stops it.
    TScriptResult LoadFunctions(const TMapFunctions& functions);
    // Calls a global function by name with text arguments.
    TScriptResult CallFunction(const std::string& name, const std::vector<std::string>& args);
    // Lets the engine collect what scripts no longer use.
    void CollectGarbage();

    QJSEngine& Engine() { return *m_engine; }

private:
    TScriptResult Finish(const QJSValue& value);
    template <class Run>
    QJSValue Watched(Run run);

    std::unique_ptr<QJSEngine> m_engine;
    std::unique_ptr<TScriptBridge> m_bridge;
    std::chrono::milliseconds m_limit = DefaultLimit;
};

}  // namespace kartolo
