#include "design_frame.h"

#include <QPainter>
#include <QStyle>

namespace platform {

DesignFrame::DesignFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    setFlat(false);
}

void DesignFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int lineY = title().isEmpty() ? 0 : metrics.height() / 2;
    const QRect box = rect().adjusted(0, lineY, -2, -2);

    // Etched: a shadow rectangle with a light one one pixel to the right and below.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(box.translated(1, 1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(box);

    if (title().isEmpty())
        return;
    const int indent = metrics.horizontalAdvance(QLatin1Char(' ')) * 2;
    const QString shown = QString(title()).remove(QLatin1Char('&'));
    const QRect caption(indent, 0, metrics.horizontalAdvance(shown) + 4, metrics.height());
    painter.fillRect(caption, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, caption.adjusted(2, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

} // namespace platform
