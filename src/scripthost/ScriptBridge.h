#pragma once
// The one adaptor between JavaScript and every dispatch object: names are
// looked up with GetIDsOfNames and members run through Invoke, so no class
// needs code of its own.  A member read without arguments gives its value;
// a member that needs arguments (or is a method) reads as a function that
// invokes it with them.  Objects coming out are wrapped anew, values going
// in are converted to script values.

#include <QJSValue>
#include <QObject>
#include <QSet>

#include "base/Automation.h"

class QJSEngine;

namespace kartolo {

class TScriptBridge final : public QObject {
    Q_OBJECT

public:
    explicit TScriptBridge(QJSEngine& engine);

    // Members no script may reach by this name, whatever their object (the
    // ones that read or write files by a path).
    void Refuse(const QString& name) { m_refused.insert(name); }

    // A JavaScript object standing for the dispatch object (null for none).
    QJSValue Wrap(IDispatch* object);
    Variant ToVariant(const QJSValue& value) const;
    QJSValue FromVariant(const Variant& value);

    // Called from the wrappers' JavaScript.
    Q_INVOKABLE QJSValue get(QObject* handle, const QString& name);
    Q_INVOKABLE QJSValue call(QObject* handle, const QString& name, const QJSValue& args);
    Q_INVOKABLE QJSValue put(QObject* handle, const QString& name, const QJSValue& value);

private:
    // Errors are handed back to the wrappers, which throw them in the script.
    void Fail(const QString& message);
    QJSValue Answer(const QJSValue& value, bool isValue);
    // The member's id, or an error.
    bool Lookup(IDispatch* object, const QString& name, DISPID& id);
    QJSValue Run(IDispatch* object, DISPID id, const QString& name, uint16_t flags, std::vector<Variant> scriptArgs,
                 HRESULT* status = nullptr, bool throwOnError = true);

    QJSEngine& m_engine;
    QJSValue m_wrap;
    QSet<QString> m_refused;
    QString m_error;
};

}  // namespace kartolo
