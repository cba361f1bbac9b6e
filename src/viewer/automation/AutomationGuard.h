#pragma once
// The edge of every member a client calls: nothing thrown inside reaches the
// event loop; the client gets a D-Bus error instead.  Also the checks every
// value from a client passes.

#include <QDBusContext>
#include <QDBusError>
#include <QString>

#include <cfloat>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace kartolo {

template <class R, class F>
R Guarded(const QDBusContext& context, R fallback, F&& body)
{
    try {
        return body();
    } catch (const std::exception& error) {
        if (context.calledFromDBus()) context.sendErrorReply(QDBusError::Failed, QString::fromUtf8(error.what()));
    } catch (...) {
        if (context.calledFromDBus()) context.sendErrorReply(QDBusError::Failed, QStringLiteral("unexpected failure"));
    }
    return fallback;
}

template <class F>
void Guarded(const QDBusContext& context, F&& body)
{
    Guarded(context, 0, [&] {
        body();
        return 0;
    });
}

// A coordinate or length as the map keeps it (single precision); none for
// NaN, infinities and values no float holds, which are ignored.
inline std::optional<float> ClientSingle(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(FLT_MAX)) return std::nullopt;
    return float(value);
}

// A client's text in the map's code page.
std::string ClientText(const QString& text);
QString MapText(const std::string& cp1251);

}  // namespace kartolo
