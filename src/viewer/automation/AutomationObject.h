#pragma once
// One object a client can reach on the bus: its path, the interface it
// answers (with the interface's id for QueryInterface) and its references,
// counted per client so that a client leaving the bus gives back exactly
// what it held.  Its members are the adaptors made on it; a call to any of
// them learns its caller here.

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>

namespace kartolo {

class TAutomationServer;

class TAutomationObject : public QObject, public QDBusContext {
    Q_OBJECT

public:
    TAutomationObject(TAutomationServer& server, QString path, QString iid);

    TAutomationServer& Server() const { return m_server; }
    const QString& Path() const { return m_path; }
    // "{38A7F20C-…}", as the registry writes it.
    const QString& Iid() const { return m_iid; }

    uint32_t Count() const { return m_count; }
    uint32_t HeldBy(const QString& client) const;
    // The server keeps the totals; these only count.
    void Add(const QString& client);
    // False, changing nothing, when the client holds no reference.
    bool Remove(const QString& client);
    const std::map<QString, uint32_t>& Holders() const { return m_holders; }

private:
    TAutomationServer& m_server;
    QString m_path;
    QString m_iid;
    uint32_t m_count = 0;
    std::map<QString, uint32_t> m_holders;
};

}  // namespace kartolo
