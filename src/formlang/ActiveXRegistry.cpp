/*
 * Keeps the process's map from class id to ProgID and widget factory.
 */
#include "formlang/ActiveXRegistry.h"

namespace kartolo {

TActiveXRegistry& TActiveXRegistry::Instance()
{
    static TActiveXRegistry registry;
    return registry;
}

void TActiveXRegistry::Register(const TGuid& classId, std::string progId, ActiveXFactory factory)
{
    m_classes[classId] = TActiveXClass{std::move(progId), std::move(factory)};
}

void TActiveXRegistry::Unregister(const TGuid& classId) { m_classes.erase(classId); }

// The pointer leads to the map's own entry: registering other ids leaves it good, unregistering
// this one ends it.
const TActiveXClass* TActiveXRegistry::Find(const TGuid& classId) const
{
    auto found = m_classes.find(classId);
    return found == m_classes.end() ? nullptr : &found->second;
}

}  // namespace kartolo
