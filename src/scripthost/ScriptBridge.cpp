/*
 * Lets JavaScript use dispatch objects by turning property reads, writes and calls into
 * GetIDsOfNames and Invoke. Wrap puts an object's handle behind a Proxy, whose traps come back to
 * get, call and put; these resolve the handle, look the name up, convert values both ways and
 * return an answer object that the script side unpacks or throws from. Fail parks an error in the
 * shared m_error and Answer moves it into the reply, so each entry point must leave through
 * Answer, or the message would surface in a later call.
 */
#include "scripthost/ScriptBridge.h"

#include <QJSEngine>

#include <cmath>
#include <utility>

#include "scripthost/DispatchHandle.h"
#include "script/VariantConversion.h"

namespace kartolo {
namespace {

// A Proxy per object: reads go to get() (a value, or a function for members
// that take arguments), writes to put().
constexpr const char* WrapperSource = R"JS(
(function (bridge) {
    return function (handle) {
        return new Proxy({}, {
            get: function (target, name) {
                if (name === "__handle") return handle;
                if (typeof name !== "string") return undefined;
                var member = bridge.get(handle, name);
                if (member.error) throw new Error(member.error);
                if (member.isValue) return member.value;
                return function () {
                    var result = bridge.call(handle, name, Array.prototype.slice.call(arguments));
                    if (result.error) throw new Error(result.error);
                    return result.value;
                };
            },
            set: function (target, name, value) {
                var result = bridge.put(handle, name, value);
                if (result.error) throw new Error(result.error);
                return true;
            }
        });
    };
})
)JS";

IDispatch* ObjectOf(QObject* handle)
{
    // The cast gives null for a null handle and for a QObject of another class alike, so callers
    // need only one test.
    auto* h = qobject_cast<TDispatchHandle*>(handle);
    return h ? h->Object() : nullptr;
}

// The unsigned cast keeps failure codes, which are negative, to eight digits: -2147352562 prints
// as 0x8002000e.
QString HexCode(HRESULT status) { return QStringLiteral("0x%1").arg(uint32_t(status), 8, 16, QLatin1Char('0')); }

}  // namespace

TScriptBridge::TScriptBridge(QJSEngine& engine) : m_engine(engine)
{
    // The source evaluates to a function that takes the bridge; calling it once yields the
    // function kept in m_wrap, which makes a Proxy for each handle it is given.
    m_wrap = m_engine.evaluate(QString::fromLatin1(WrapperSource)).call({m_engine.newQObject(this)});
    // The bridge lives as long as the host, not as long as the script's last use of it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

QJSValue TScriptBridge::Wrap(IDispatch* object)
{
    if (!object) return QJSValue(QJSValue::NullValue);
    // The handle has no parent, so the engine is left to delete it, and its reference lasts while
    // the script can still reach the Proxy.
    return m_wrap.call({m_engine.newQObject(new TDispatchHandle(object))});
}

Variant TScriptBridge::ToVariant(const QJSValue& value) const
{
    if (value.isUndefined()) return Variant::Empty();
    if (value.isNull()) return Variant::Null();
    if (value.isBool()) return Variant::Bool(value.toBool());
    if (value.isNumber()) {
        const double number = value.toNumber();
        // Whole numbers that fit 32 bits travel as Int32: 3 does, while 2.5 and 3000000000 go as
        // Double. NaN fails the first test, as it equals nothing, and infinity fails the range, so
        // the cast only sees values it can hold.
        if (std::trunc(number) == number && number >= -2147483648.0 && number <= 2147483647.0)
            return Variant::Int32(int32_t(number));
        return Variant::Double(number);
    }
    // The Proxy answers __handle itself without asking the bridge, so a wrapped object turns back
    // into its dispatch pointer here. An object without a handle falls through to its text: the
    // array [1, 2] arrives as "1,2".
    if (value.isObject())
        if (IDispatch* object = ObjectOf(value.property(QStringLiteral("__handle")).toQObject()))
            return Variant::Dispatch(object);
    return Variant::String(value.toString().toStdU16String());
}

QJSValue TScriptBridge::FromVariant(const Variant& value)
{
    switch (value.vt()) {
    case VT_EMPTY: return QJSValue(QJSValue::UndefinedValue);
    case VT_NULL: return QJSValue(QJSValue::NullValue);
    case VT_BOOL: return QJSValue(value.BoolValue());
    case VT_BSTR: return QJSValue(QString::fromStdU16String(value.StringValue()));
    // A new Proxy is made each time, so two reads of the same object do not compare equal with ===
    // in the script.
    case VT_DISPATCH: return Wrap(value.DispatchValue());
    case VT_R4: case VT_R8: return QJSValue(value.RealValue());
    default:
        if (auto number = ToReal(value)) return QJSValue(*number);
        return QJSValue(QString::fromStdU16String(ToText(value)));
    }
}

void TScriptBridge::Fail(const QString& message)
{
    // The first message is kept until Answer takes it; later ones do not replace it.
    if (m_error.isEmpty()) m_error = message;
}

// What the wrappers get back: the value, or the error they throw.
QJSValue TScriptBridge::Answer(const QJSValue& value, bool isValue)
{
    QJSValue answer = m_engine.newObject();
    answer.setProperty(QStringLiteral("value"), value);
    answer.setProperty(QStringLiteral("isValue"), isValue);
    // The exchange empties m_error, so the next answer starts without an error. The property is
    // set only on failure, and the wrappers test it before they look at the value.
    if (!m_error.isEmpty()) answer.setProperty(QStringLiteral("error"), std::exchange(m_error, QString()));
    return answer;
}

bool TScriptBridge::Lookup(IDispatch* object, const QString& name, DISPID& id)
{
    if (!object) {
        Fail(QStringLiteral("the object is gone"));
        return false;
    }
    if (m_refused.contains(name)) {
        Fail(QStringLiteral("%1 is not available to map scripts").arg(name));
        return false;
    }
    const std::u16string text = name.toStdU16String();
    const char16_t* names[] = {text.c_str()};
    // Preset so that an object which reports S_OK without filling the id still counts as having no
    // such member.
    id = DISPID_UNKNOWN;
    if (object->GetIDsOfNames(IID_NULL, names, 1, 0, &id) != S_OK || id == DISPID_UNKNOWN) {
        Fail(QStringLiteral("no member %1").arg(name));
        return false;
    }
    return true;
}

QJSValue TScriptBridge::Run(IDispatch* object, DISPID id, const QString& name, uint16_t flags,
                            std::vector<Variant> scriptArgs, HRESULT* status, bool throwOnError)
{
    // Invoke expects arguments last first, so the script's (column, row, value) is stored as
    // value, row, column.
    DispParams params{{scriptArgs.rbegin(), scriptArgs.rend()}};
    Variant result;
    uint32_t argErr = 0;
    const HRESULT hr = object->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, &argErr);
    if (status) *status = hr;
    // Success codes other than S_OK, such as S_FALSE, also take the error path. Callers that pass
    // throwOnError as false word the message themselves from status.
    if (hr != S_OK) {
        if (throwOnError) Fail(QStringLiteral("%1 failed with %2").arg(name, HexCode(hr)));
        return {};
    }
    return FromVariant(result);
}

QJSValue TScriptBridge::get(QObject* handle, const QString& name)
{
    IDispatch* object = ObjectOf(handle);
    DISPID id;
    if (!Lookup(object, name, id)) return Answer({}, false);
    HRESULT status = S_OK;
    QJSValue value = Run(object, id, name, DISPATCH_PROPERTYGET, {}, &status, false);
    // A member that wants arguments, or is a method, is read as a function.
    const bool isValue = status == S_OK;
    // DISP_E_BADPARAMCOUNT alone leaves both value and error unset, and the wrapper then hands out
    // a function that comes back through call. Other failures are thrown at the read itself.
    if (!isValue && status != DISP_E_BADPARAMCOUNT) Fail(QStringLiteral("%1 failed with %2").arg(name, HexCode(status)));
    return Answer(value, isValue);
}

QJSValue TScriptBridge::call(QObject* handle, const QString& name, const QJSValue& args)
{
    IDispatch* object = ObjectOf(handle);
    DISPID id;
    if (!Lookup(object, name, id)) return Answer({}, false);
    std::vector<Variant> scriptArgs;
    const int count = args.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i) scriptArgs.push_back(ToVariant(args.property(quint32(i))));
    HRESULT status = S_OK;
    // Run takes the arguments by value, so this attempt works on a copy and the list is still
    // whole for the retry below.
    QJSValue value = Run(object, id, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, scriptArgs, &status, false);
    // Indexed writes (a grid cell's Text(column, row, value)) take the put flag.
    if (status == DISP_E_BADPARAMCOUNT && !scriptArgs.empty())
        value = Run(object, id, name, DISPATCH_PROPERTYPUT, std::move(scriptArgs), &status, false);
    // After a retry, status holds the put's code, so that is the one reported.
    if (status != S_OK) Fail(QStringLiteral("%1 failed with %2").arg(name, HexCode(status)));
    return Answer(value, true);
}

QJSValue TScriptBridge::put(QObject* handle, const QString& name, const QJSValue& value)
{
    IDispatch* object = ObjectOf(handle);
    DISPID id;
    if (!Lookup(object, name, id)) return Answer({}, false);
    std::vector<Variant> args{ToVariant(value)};
    DispParams params{{args.rbegin(), args.rend()}};
    uint32_t argErr = 0;
    // No result slot: the members that read when given one write without it.
    const HRESULT hr = object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, &argErr);
    if (hr != S_OK) Fail(QStringLiteral("%1 = … failed with %2").arg(name, HexCode(hr)));
    return Answer({}, true);
}

}  // namespace kartolo
