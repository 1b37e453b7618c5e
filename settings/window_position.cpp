#include "window_position.h"

#include "leading_number.h"
#include "twips.h"

#include <QStringView>


namespace settings {

namespace {

qint32 ClampCoordinate(qint32 value, int screen, int window)
{
    const qint64 upper = qint64(screen) - qint64(window);
    qint64 v = value;
    if (v < 0)
        v = 0;
    if (v > upper)
        v = upper;
    return platform::Saturate(v);
}

} // namespace

QPoint ParseWindowPosition(const QString& text)
{
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return QPoint(RoundHalfEven(LeadingNumber(text)), 0);
    const QStringView view(text);
    return QPoint(RoundHalfEven(LeadingNumber(view.left(comma))),
                  RoundHalfEven(LeadingNumber(view.mid(comma + 1))));
}

QPoint ClampWindowPosition(QPoint position, QSize screen, QSize window)
{
    return QPoint(ClampCoordinate(position.x(), screen.width(), window.width()),
                  ClampCoordinate(position.y(), screen.height(), window.height()));
}

QString FormatWindowPosition(QPoint position)
{
    return QString::number(position.x()) + u',' + QString::number(position.y());
}

} // namespace settings
