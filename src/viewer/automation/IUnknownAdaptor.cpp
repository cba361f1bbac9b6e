/*
 * Passes a client's reference calls on to the server, naming the caller by the bus name its
 * message came from. The adaptor keeps no count of its own.
 */
#include "viewer/automation/IUnknownAdaptor.h"

#include <QDBusMessage>

#include "viewer/automation/AutomationIds.h"
#include "viewer/automation/AutomationObject.h"
#include "viewer/automation/AutomationServer.h"

namespace kartolo {

TIUnknownAdaptor::TIUnknownAdaptor(TAutomationObject& object) : QDBusAbstractAdaptor(&object), m_object(object) {}

uint TIUnknownAdaptor::AddRef() { return m_object.Server().AddRef(m_object, m_object.message().service()); }

uint TIUnknownAdaptor::Release() { return m_object.Server().Release(m_object, m_object.message().service()); }

QDBusObjectPath TIUnknownAdaptor::QueryInterface(const QString& iid)
{
    if (iid.compare(m_object.Iid(), Qt::CaseInsensitive) != 0 && iid.compare(IidIUnknown, Qt::CaseInsensitive) != 0) {
        // The id is the client's text, so at most 64 characters of it go into the reply. Once the
        // error is sent, the empty path returned below is not sent as well.
        m_object.sendErrorReply(NoInterfaceError, "The object does not support the interface " + iid.left(64));
        return {};
    }
    const QString path = m_object.Path();
    m_object.Server().AddRef(m_object, m_object.message().service());
    return QDBusObjectPath(path);
}

}  // namespace kartolo
