#pragma once
// The glyphs of the route window's buttons.

#include <QIcon>

namespace kartolo::Glyphs {

QIcon NewRoute();
QIcon CloseRoute();
QIcon DeleteRoute();
QIcon DeleteLastPoint();
QIcon LoadRoutes();
QIcon SaveRoutes();
QIcon HideRoutes();
QIcon StartFlag();
QIcon EndFlag();
QIcon FindRoute();

}  // namespace kartolo::Glyphs
