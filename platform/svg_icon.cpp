#include "svg_icon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace platform {

namespace {

QPixmap Render(QSvgRenderer& renderer, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

} // namespace

QPixmap SvgPixmap(const QString& file, int size)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid() || size <= 0)
        return QPixmap();
    return Render(renderer, size);
}

QIcon SvgIcon(const QString& file)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return QIcon();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(Render(renderer, size));
    return icon;
}

} // namespace platform
