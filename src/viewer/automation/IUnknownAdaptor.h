#pragma once
// The lifetime members every object on the bus answers: AddRef, Release and
// QueryInterface.  References are the calling client's own: a client can
// release only what it holds, so one client cannot end another's objects.

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>

#include <cstdint>

namespace kartolo {

class TAutomationObject;

class TIUnknownAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Kartolo.IUnknown")

public:
    explicit TIUnknownAdaptor(TAutomationObject& object);

public slots:
    uint AddRef();
    uint Release();
    // The object itself, with a reference added, for its own interface's id
    // or IUnknown's; "Kartolo.Error.NoInterface" for anything else.
    QDBusObjectPath QueryInterface(const QString& iid);

private:
    TAutomationObject& m_object;
};

}  // namespace kartolo
