#include "program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quipster {

QImage PaintProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64 x 64 grid.
    p.scale(size / 64.0, size / 64.0);

    const QColor frame(0x24, 0x33, 0x4d);
    const QColor titleBar(0x2f, 0x5f, 0xa7);
    const QColor body(0xf5, 0xf4, 0xee);
    const QColor symbol(0xe8, 0xa3, 0x17);

    // A small message box: the window with its title bar.
    QPainterPath window;
    window.addRoundedRect(QRectF(4, 8, 56, 48), 5, 5);
    p.fillPath(window, body);
    p.save();
    p.setClipPath(window);
    p.fillRect(QRectF(4, 8, 56, 12), titleBar);
    p.restore();
    p.setPen(QPen(frame, 2.5));
    p.drawPath(window);
    p.fillRect(QRectF(49, 11.5, 6, 5), body);

    // The round symbol with an exclamation mark.
    p.setPen(QPen(frame, 1.5));
    p.setBrush(symbol);
    p.drawEllipse(QPointF(20, 35), 9.5, 9.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(18.2, 28, 3.6, 9), 1.5, 1.5);
    p.drawEllipse(QPointF(20, 40.5), 2, 2);

    // Two lines of prompt and one button.
    p.setBrush(QColor(0x8a, 0x93, 0xa3));
    p.drawRoundedRect(QRectF(34, 27, 20, 3.5), 1.5, 1.5);
    p.drawRoundedRect(QRectF(34, 33, 14, 3.5), 1.5, 1.5);
    p.setPen(QPen(frame, 1.5));
    p.setBrush(QColor(0xd9, 0xdc, 0xe3));
    p.drawRoundedRect(QRectF(36, 42, 18, 8), 2, 2);
    p.end();
    return image;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(PaintProgramIcon(size)));
    return icon;
}

} // namespace quipster
