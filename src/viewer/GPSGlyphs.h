#pragma once
// The pictures of the GPS form's buttons, drawn in code like the main
// window's.

#include <QIcon>

namespace kartolo::GPSGlyphs {

QIcon Start();
QIcon Stop();
QIcon Find();
QIcon ClearLog();

}  // namespace kartolo::GPSGlyphs
