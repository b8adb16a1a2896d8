/*
 * Builds a menu icon from a resource path, and draws the SVG by hand into a transparent square
 * when the plain icon yields no pixmap at the requested size.
 */
#include "mainwindow/menu_icon.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace dodedir::app {

QIcon menu_icon(const QString& resource_path, int size) {
    QIcon icon(resource_path);
    if (!icon.pixmap(size, size).isNull()) return icon;
    QFile file(resource_path);
    if (!file.open(QIODevice::ReadOnly)) return icon;
    QSvgRenderer renderer(file.readAll());
    if (!renderer.isValid()) return icon;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // Painting is ended before the image is copied into a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace dodedir::app
