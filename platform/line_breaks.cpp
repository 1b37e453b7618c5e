/*
 * Turns every kind of line break into LF, or into CR LF.
 */
#include "line_breaks.h"

namespace platform {

QString ToLf(QString text)
{
    // CR LF goes first, so each pair becomes one LF rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar separator : {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        text.replace(separator, QLatin1Char('\n'));
    return text;
}

QString ToCrLf(QString text)
{
    // Going through ToLf first keeps CR LF from becoming CR CR LF.
    return ToLf(std::move(text)).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace platform
