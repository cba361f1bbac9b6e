#pragma once
// The names and interface ids the automation server answers to; clients
// written against the type library know them.

#include <QString>

namespace kartolo {

inline const QString AutomationServiceName = QStringLiteral("Kartolo.ZelKartolo");
inline const QString AutomationRootPath = QStringLiteral("/ZelKartolo");
inline const QString NoInterfaceError = QStringLiteral("Kartolo.Error.NoInterface");

inline const QString IidIUnknown = QStringLiteral("{00000000-0000-0000-C000-000000000046}");
inline const QString IidIZelKartolo = QStringLiteral("{38A7F20C-D965-4B1E-82F4-5C0E9B7A16D3}");
inline const QString IidIZelKTRoutes = QStringLiteral("{5E3C9D1B-84F2-4A07-B6E9-0D2A71C8F543}");
inline const QString IidIZelKTRoute = QStringLiteral("{F0B25D93-6E18-4C7A-A5D0-3B84C9E27F16}");
inline const QString IidIZelKTMobiles = QStringLiteral("{7D4C16E8-A23B-4905-BE7C-F19D5082A64B}");
inline const QString IidIZelKTMobile = QStringLiteral("{1A96E4C0-B75D-4283-9F16-D0C3A28B5E7F}");

// "Version" of the root object.
inline const QString AutomationVersion = QStringLiteral("1.00");

}  // namespace kartolo
