#pragma once
// The viewer's automation server on the session bus: it owns the bus name
// while the main window exists, puts the root object at /ZelKartolo and
// every collection or item a client obtains at a path of its own below it,
// and counts the references clients hold.  When that count, having been
// above 0, returns to 0, the application is told to end, as it is when the
// last client holding references leaves the bus.

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

class QDBusServiceWatcher;

namespace kartolo {

class TAutomationObject;
class TViewerSession;

class TAutomationServer : public QObject {
    Q_OBJECT

public:
    // Takes the bus name and publishes the root; when the name cannot be had
    // "Factory register FAILED." is shown and nothing is published.
    explicit TAutomationServer(TViewerSession& session, QObject* parent = nullptr);
    ~TAutomationServer() override;

    bool Registered() const { return m_registered; }
    TViewerSession& Session() const { return m_session; }

    // The references held on all objects together.
    uint32_t AutomationObjectCount() const { return m_objectCount; }
    // Objects on the bus besides the root.
    int ObjectsAlive() const { return int(m_objects.size()); }
    // What ends the application; QCoreApplication::quit unless replaced.
    void SetTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }

    // A new object at "/ZelKartolo/<kind>/<n>" holding one reference for
    // `client`; `makeAdaptor` puts the object's own interface on it.
    QDBusObjectPath Publish(const QString& kind, const QString& iid, const QString& client,
                            const std::function<void(TAutomationObject&)>& makeAdaptor);
    // Both return the object's own count; Release by a client that holds no
    // reference changes nothing.
    uint32_t AddRef(TAutomationObject& object, const QString& client);
    uint32_t Release(TAutomationObject& object, const QString& client);

private:
    bool Register();
    void WatchClient(const QString& client);
    void ClientLeft(const QString& client);
    void Unpublish(TAutomationObject& object);
    void CountReturnedToZero();

    TViewerSession& m_session;
    QDBusConnection m_bus;
    bool m_registered = false;
    TAutomationObject* m_root = nullptr;
    std::map<QString, TAutomationObject*> m_objects;
    QDBusServiceWatcher* m_clients = nullptr;
    uint32_t m_objectCount = 0;
    uint64_t m_nextId = 1;
    std::function<void()> m_terminate;
};

}  // namespace kartolo
