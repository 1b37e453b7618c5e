// The physical memory figure of the about box.
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace quipster {

// `bytes` / 1024 as a whole number of kilobytes, rounded half away from zero,
// its digits grouped by thousands with the group separator of `locale`, at
// least one digit, followed by " KB". Digits are always 0-9.
QString MemoryText(quint64 bytes, const QLocale& locale);

} // namespace quipster
