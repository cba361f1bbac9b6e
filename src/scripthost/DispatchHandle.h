#pragma once
// One reference to a dispatch object, held for JavaScript: the engine owns
// the handle, so the reference is released when the script's last use of
// the object is collected (or when the engine goes).

#include <QObject>

#include "base/Automation.h"

namespace kartolo {

class TDispatchHandle final : public QObject {
    Q_OBJECT

public:
    // Adds a reference of its own.
    explicit TDispatchHandle(IDispatch* object);
    ~TDispatchHandle() override;

    IDispatch* Object() const { return m_object; }

private:
    IDispatch* m_object;
};

}  // namespace kartolo
