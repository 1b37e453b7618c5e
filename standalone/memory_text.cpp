#include "memory_text.h"

#include <cmath>

namespace quipster {

QString MemoryText(quint64 bytes, const QLocale& locale)
{
    // At most 2^54 after the division, so the rounded value fits a 64-bit integer.
    const double kilobytes = static_cast<double>(bytes) / 1024.0;
    const QString digits = QString::number(static_cast<qulonglong>(std::llround(kilobytes)));

    const QString separator = locale.groupSeparator();
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 * separator.size());
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits.at(i);
    }
    return grouped + QLatin1String(" KB");
}

} // namespace quipster
