/*
 * Puts objects on the session bus and ends them by counting references per client. The constructor
 * takes the bus name and publishes the root; Publish adds further objects, which start with one
 * reference for the client that asked. AddRef and Release keep m_objectCount equal to the sum of
 * the objects' own counts, so references must change only through them. An object other than the
 * root leaves the bus when its own count reaches 0; when the total does, the termination callback
 * is queued.
 */
#include "viewer/automation/AutomationServer.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <vector>

#include "base/MessagePort.h"
#include "viewer/automation/AutomationIds.h"
#include "viewer/automation/AutomationObject.h"
#include "viewer/automation/IUnknownAdaptor.h"
#include "viewer/automation/ZelKartoloAutoObject.h"

namespace kartolo {

TAutomationServer::TAutomationServer(TViewerSession& session, QObject* parent)
    : QObject(parent), m_session(session), m_bus(QDBusConnection::sessionBus()),
      m_terminate([] { QCoreApplication::quit(); })
{
    m_registered = Register();
    if (m_registered) return;
    // Later, so that the message reaches the port the program installs once
    // its window is made.
    QTimer::singleShot(0, this, [] { ShowMessage("Factory register FAILED."); });
}

TAutomationServer::~TAutomationServer()
{
    // After a failed Register there is nothing to take back: the name was never obtained or has
    // already been given up.
    if (!m_registered) return;
    for (auto& [path, object] : m_objects) m_bus.unregisterObject(path);
    m_bus.unregisterObject(AutomationRootPath);
    m_bus.unregisterService(AutomationServiceName);
}

bool TAutomationServer::Register()
{
    if (!m_bus.isConnected() || !m_bus.registerService(AutomationServiceName)) return false;
    m_root = new TAutomationObject(*this, AutomationRootPath, IidIZelKartolo);
    m_root->setParent(this);
    new TZelKartoloAutoObject(*m_root);
    new TIUnknownAdaptor(*m_root);
    if (!m_bus.registerObject(AutomationRootPath, m_root, QDBusConnection::ExportAdaptors)) {
        m_bus.unregisterService(AutomationServiceName);
        return false;
    }
    m_clients = new QDBusServiceWatcher(this);
    m_clients->setConnection(m_bus);
    m_clients->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_clients, &QDBusServiceWatcher::serviceUnregistered, this, &TAutomationServer::ClientLeft);
    return true;
}

QDBusObjectPath TAutomationServer::Publish(const QString& kind, const QString& iid, const QString& client,
                                           const std::function<void(TAutomationObject&)>& makeAdaptor)
{
    // The number is shared by all kinds and not reused: a first Routes object gets
    // /ZelKartolo/Routes/1 and a Route after it /ZelKartolo/Route/2, so an old path cannot come to
    // name a newer object.
    const QString path = AutomationRootPath + '/' + kind + '/' + QString::number(m_nextId++);
    auto* object = new TAutomationObject(*this, path, iid);
    object->setParent(this);
    // Both adaptors are in place before registration, so no client meets the path without its
    // interfaces.
    makeAdaptor(*object);
    new TIUnknownAdaptor(*object);
    if (!m_bus.registerObject(path, object, QDBusConnection::ExportAdaptors)) {
        delete object;
        return QDBusObjectPath("/");
    }
    m_objects[path] = object;
    AddRef(*object, client);
    return QDBusObjectPath(path);
}

uint32_t TAutomationServer::AddRef(TAutomationObject& object, const QString& client)
{
    WatchClient(client);
    object.Add(client);
    ++m_objectCount;
    return object.Count();
}

uint32_t TAutomationServer::Release(TAutomationObject& object, const QString& client)
{
    if (!object.Remove(client)) return object.Count();
    --m_objectCount;
    const uint32_t count = object.Count();
    if (count == 0 && &object != m_root) Unpublish(object);
    // Reached only when a reference was really given back; a refused Release while the total is
    // still 0 ends nothing.
    if (m_objectCount == 0) CountReturnedToZero();
    return count;
}

void TAutomationServer::WatchClient(const QString& client)
{
    if (m_clients && !client.isEmpty() && !m_clients->watchedServices().contains(client))
        m_clients->addWatchedService(client);
}

// A client that ends without releasing (a crash, a script that forgot)
// gives back everything it held.
void TAutomationServer::ClientLeft(const QString& client)
{
    m_clients->removeWatchedService(client);
    // Collected first, because Release may erase from m_objects and that would break a loop
    // running over the map.
    std::vector<TAutomationObject*> held;
    if (m_root && m_root->HeldBy(client)) held.push_back(m_root);
    for (auto& [path, object] : m_objects)
        if (object->HeldBy(client)) held.push_back(object);
    // The client's count is read once per object. If it held two references and another client
    // one, Release runs twice and the object stays published with a count of 1.
    for (TAutomationObject* object : held)
        for (uint32_t n = object->HeldBy(client); n > 0; --n) Release(*object, client);
}

void TAutomationServer::Unpublish(TAutomationObject& object)
{
    m_bus.unregisterObject(object.Path());
    m_objects.erase(object.Path());
    // The call that released it is still running on one of its adaptors.
    object.deleteLater();
}

void TAutomationServer::CountReturnedToZero()
{
    // After the reply to the last Release has gone out.
    QTimer::singleShot(0, this, [this] {
        if (m_terminate) m_terminate();
    });
}

}  // namespace kartolo
