#pragma once
// The pictures of the tool buttons and the program's logo, drawn in code so
// that the viewer ships no image files of its own beyond the desktop icon.

#include <QIcon>
#include <QImage>

#include <functional>

class QPainter;

namespace kartolo::Glyphs {

// A glyph of side × side pixels (the tool buttons' 20 unless told) drawn
// antialiased on a clear ground.
QIcon Drawn(const std::function<void(QPainter&)>& draw, int side = 20);

QIcon Open();
QIcon ActualSize();
QIcon ZoomOut();
QIcon ZoomIn();
QIcon FitAll();
QIcon Grid();
QIcon Compass();

// The logo of the About box: LogoWidth × LogoHeight pixels.
QImage Logotip();

}  // namespace kartolo::Glyphs
