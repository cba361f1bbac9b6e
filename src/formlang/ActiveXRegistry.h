#pragma once
// The components a form can host by class id, as the host program
// registered them: each class id with its ProgID and the factory that makes
// the component's widget.  The widget may offer an automation object by
// implementing IActiveXComponent.
//
// One registry per process, as the system's class registration is; the
// host fills it at start (RegisterOwnComponents gives ours).

#include <functional>
#include <map>
#include <string>

#include "base/Guid.h"

class QWidget;

namespace kartolo {

class IDispatch;

class IActiveXComponent {
public:
    virtual ~IActiveXComponent() = default;
    // Without a new reference; none when the component offers no object.
    virtual IDispatch* AutomationObject() = 0;
};

using ActiveXFactory = std::function<QWidget*(QWidget* parent)>;

struct TActiveXClass {
    std::string ProgID;
    ActiveXFactory Create;
};

class TActiveXRegistry {
public:
    static TActiveXRegistry& Instance();

    // Replaces what the class id had.
    void Register(const TGuid& classId, std::string progId, ActiveXFactory factory);
    void Unregister(const TGuid& classId);
    const TActiveXClass* Find(const TGuid& classId) const;

private:
    struct TGuidLess {
        bool operator()(const TGuid& a, const TGuid& b) const { return a.ToString() < b.ToString(); }
    };
    std::map<TGuid, TActiveXClass, TGuidLess> m_classes;
};

}  // namespace kartolo
