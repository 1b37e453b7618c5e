#include "svg_icon.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>

namespace platform {

namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage Render(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

// The pictures of a built-in icon (a Qt resource, which cannot change while
// the program runs) at every size, drawn once: drawing them is far slower
// than the window that shows them (a window loaded again would wait for it
// each time). Kept as images, which outlive the application object safely.
const QList<QImage>* BuiltInIconImages(const QString& file)
{
    static QHash<QString, QList<QImage>> drawn;
    const auto found = drawn.constFind(file);
    if (found != drawn.constEnd())
        return &found.value();
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return nullptr;
    QList<QImage> images;
    for (int size : kIconSizes)
        images.append(Render(renderer, size));
    return &drawn.insert(file, images).value();
}

} // namespace

QPixmap SvgPixmap(const QString& file, int size)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid() || size <= 0)
        return QPixmap();
    return QPixmap::fromImage(Render(renderer, size));
}

QIcon SvgIcon(const QString& file)
{
    QIcon icon;
    if (file.startsWith(u':')) {
        const QList<QImage>* images = BuiltInIconImages(file);
        if (!images)
            return QIcon();
        for (const QImage& image : *images)
            icon.addPixmap(QPixmap::fromImage(image));
        return icon;
    }
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return QIcon();
    for (int size : kIconSizes)
        icon.addPixmap(QPixmap::fromImage(Render(renderer, size)));
    return icon;
}

} // namespace platform
