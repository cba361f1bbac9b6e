#pragma once
// The one adaptor between JavaScript and every dispatch object: names are
// looked up with GetIDsOfNames and members run through Invoke, so no class
// needs code of its own.  A member read without arguments gives its value;
// a member that needs arguments (or is a method) reads as a function that
// invokes it with them.  Objects coming out are wrapped anew, values going
// in are converted to script values.

#include <QJSValue>
#include <QObject>

#include "base/Automation.h"

class QJSEngine;

namespace kartolo {

class TScriptBridge final : public QObject {
    Q_OBJECT

public:
    explicit TScriptBridge(QJSEngine& engine);

    // A JavaScript object standing for the dispatch object (null for none).
    QJSValue Wrap(IDispatch* object);
    Variant ToVariant(const QJSValue& value) const;
    QJSValue FromVariant(const Variant& value);

    // Called from the wrappers' JavaScript.
    Q_INVOKABLE QJSValue get(QObject* handle, const QString& name);
    Q_INVOKABLE QJSValue call(QObject* handle, const QString& name, const QJSValue& args);
    Q_INVOKABLE void put(QObject* handle, const QString& name, const QJSValue& value);

private:
    // The member's id, or throws a script error.
    bool Lookup(IDispatch* object, const QString& name, DISPID& id);
    QJSValue Run(IDispatch* object, DISPID id, const QString& name, uint16_t flags, std::vector<Variant> scriptArgs,
                 HRESULT* status = nullptr, bool throwOnError = true);

    QJSEngine& m_engine;
    QJSValue m_wrap;
};

}  // namespace kartolo
