/*
 * Counts references per client and in total; Add raises both counts, and Remove lowers both or
 * returns false for a client that holds none.
 */
#include "viewer/automation/AutomationObject.h"

namespace kartolo {

TAutomationObject::TAutomationObject(TAutomationServer& server, QString path, QString iid)
    : m_server(server), m_path(std::move(path)), m_iid(std::move(iid))
{
}

uint32_t TAutomationObject::HeldBy(const QString& client) const
{
    auto it = m_holders.find(client);
    return it == m_holders.end() ? 0 : it->second;
}

void TAutomationObject::Add(const QString& client)
{
    ++m_count;
    ++m_holders[client];
}

bool TAutomationObject::Remove(const QString& client)
{
    auto it = m_holders.find(client);
    if (it == m_holders.end()) return false;
    // A client's entry is erased at zero, so a further Remove finds nothing.
    if (--it->second == 0) m_holders.erase(it);
    --m_count;
    return true;
}

}  // namespace kartolo
