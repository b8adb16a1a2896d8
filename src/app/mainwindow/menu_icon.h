#pragma once
// Icons for menu entries, made at a fixed size so they never come out blank.
#include <QIcon>
#include <QString>

namespace dodedir::app {

// The icon of an SVG resource at `size` pixels; when the plain icon yields no
// pixmap at that size, the SVG is rendered into a transparent square image.
QIcon menu_icon(const QString& resource_path, int size = 20);

}  // namespace dodedir::app
