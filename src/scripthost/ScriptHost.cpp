/*
 * Runs map scripts in one JavaScript engine under a time limit and turns the outcome into a
 * TScriptResult. Evaluate and CallFunction both send the engine call through Watched, which runs
 * it on the calling thread beside a watchdog thread, and then through Finish, which looks at the
 * interrupted flag before the value. Globals and functions stay in the engine between runs, so
 * SetGlobal and LoadFunctions must come before the calls that rely on them.
 */
#include "scripthost/ScriptHost.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <atomic>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/Cp1251.h"
#include "script/MapFunctions.h"
#include "scripthost/ScriptBridge.h"

namespace kartolo {

TScriptHost::TScriptHost() : m_engine(std::make_unique<QJSEngine>())
{
    // Only the language itself: no console, translation or garbage-collection helpers of Qt's.
    m_bridge = std::make_unique<TScriptBridge>(*m_engine);
    // A map's scripts came with a file, perhaps downloaded: they reach the
    // map's objects, never a file by its path.
    for (const char* name : {"Open", "LoadFromFile", "SaveToFile"}) m_bridge->Refuse(QString::fromLatin1(name));
}

TScriptHost::~TScriptHost()
{
    // The engine's handles release their references as it goes.
    m_engine.reset();
    // Left to themselves the members would go in reverse order, bridge first. Resetting by hand
    // keeps the bridge alive while the engine, whose wrappers refer to it, is torn down.
    m_bridge.reset();
}

void TScriptHost::SetGlobal(const std::string& name, IDispatch* object)
{
    // A null object makes the global null. Setting a name again drops the old wrapper, but its
    // reference is held until the engine collects it.
    m_engine->globalObject().setProperty(QString::fromStdString(name), m_bridge->Wrap(object));
}

void TScriptHost::SetGlobalText(const std::string& name, const std::string& text)
{
    m_engine->globalObject().setProperty(QString::fromStdString(name), QString::fromStdString(text));
}

// Only the script's own time counts: while the window's thread waits for
// events inside the run (a modal map form shown by the script), the user is
// the one taking the time, and the script is not stopped for it.
template <class Run>
QJSValue TScriptHost::Watched(Run run)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::atomic<bool> waitingForEvents{false};
    QList<QMetaObject::Connection> connections;
    // Without a dispatcher on this thread the flag stays false and all the time counts.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connections << QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                        [&waitingForEvents] { waitingForEvents = true; });
        connections << QObject::connect(dispatcher, &QAbstractEventDispatcher::awake,
                                        [&waitingForEvents] { waitingForEvents = false; });
    }
    QJSEngine* engine = m_engine.get();
    std::thread watchdog([&] {
        using Clock = std::chrono::steady_clock;
        std::unique_lock lock(mutex);
        Clock::duration spent{};
        Clock::time_point last = Clock::now();
        while (!finished) {
            // Waiting gives the mutex up, and the end of the run wakes it early; otherwise it
            // looks again every 10 ms.
            done.wait_for(lock, std::chrono::milliseconds(10), [&] { return finished; });
            const Clock::time_point now = Clock::now();
            // A slice counts whole or not at all, by the flag at its end, so the limit is kept to
            // within a slice or so rather than exactly.
            if (!waitingForEvents) spent += now - last;
            last = now;
            if (!finished && spent >= m_limit) {
                // Interrupting is the one thing done to the engine from this thread; the script
                // then stops and run() returns on its own thread.
                engine->setInterrupted(true);
                return;
            }
        }
    });
    QJSValue value = run();
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    // Once joined, the watchdog can no longer interrupt, so Finish reads a settled flag.
    watchdog.join();
    // The lambdas refer to this call's local flag and must not outlive it.
    for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
    return value;
}

TScriptResult TScriptHost::Finish(const QJSValue& value)
{
    TScriptResult result;
    // Tested first because an interrupted run may also return an error value. The flag has to be
    // cleared, or the engine would go on refusing later scripts.
    if (m_engine->isInterrupted()) {
        m_engine->setInterrupted(false);
        result.Interrupted = true;
        result.Text = "Сценарий выполнялся слишком долго и был остановлен";
        return result;
    }
    if (value.isError()) {
        result.Text = value.property(QStringLiteral("message")).toString().toStdString();
        result.Line = value.property(QStringLiteral("lineNumber")).toInt();
        return result;
    }
    result.Ok = true;
    result.Text = value.isUndefined() ? std::string() : value.toString().toStdString();
    return result;
}

TScriptResult TScriptHost::Evaluate(const std::string& source, const std::string& fileName)
{
    const QString code = QString::fromStdString(source);
    const QString file = QString::fromStdString(fileName);
    return Finish(Watched([&] { return m_engine->evaluate(code, file); }));
}

TScriptResult TScriptHost::LoadFunctions(const TMapFunctions& functions)
{
    TScriptResult result;
    result.Ok = true;
    // Each function is evaluated as a run with its own time limit, under its own name in messages.
    // Those before a failing one stay defined, and an empty list counts as success.
    for (int i = 0; i < functions.Count() && result.Ok; ++i) {
        const TMapFunction& function = *functions.Item(i);
        result = Evaluate(Cp1251::ToUtf8(function.Code()), Cp1251::ToUtf8(function.Name()));
    }
    return result;
}

TScriptResult TScriptHost::CallFunction(const std::string& name, const std::vector<std::string>& args)
{
    QJSValue function = m_engine->globalObject().property(QString::fromStdString(name));
    if (!function.isCallable()) {
        TScriptResult result;
        result.Text = "Нет функции " + name;
        return result;
    }
    QJSValueList values;
    // Arguments arrive as strings, so in the script "2" + 1 gives "21" unless it converts them.
    for (const std::string& arg : args) values << QJSValue(QString::fromStdString(arg));
    return Finish(Watched([&] { return function.call(values); }));
}

void TScriptHost::CollectGarbage()
{
    m_engine->collectGarbage();
    // Collected handles may be waiting for deleteLater; handling those events now releases their
    // references before this returns. The null receiver covers every object of this thread with
    // such an event pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace kartolo
