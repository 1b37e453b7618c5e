// Numbers read back from stored texts, as the wizard reads them.
#pragma once

#include "msgbox_model.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace settings {

using msgbox::Int16;

// The leading number of a text: blanks, tabs and line feeds are ignored
// wherever they stand; then an optional sign, digits, optionally a full stop
// and more digits; reading stops at the first character that cannot continue
// the number. No digits there gives 0. Neither an exponent ("1e3" gives 1) nor
// a hexadecimal or octal prefix ("&H10" gives 0) is read: the wizard never
// writes them. Digits after the point alone count (".5" gives 0.5). A number
// too large for a double gives an infinity of its sign.
double LeadingNumber(QStringView text);
// Whether the text has digits where LeadingNumber reads them.
bool HasLeadingNumber(QStringView text);

// Rounds to the nearest integer, halves to the even neighbour, saturating at
// the 32-bit signed range.
qint32 RoundHalfEven(double value);

// A stored integer as the wizard reads it back (16-bit signed): its leading
// number, rounded half to even, then clamped to -32768 .. 32767.
Int16 ToInt16(const QString& text);

} // namespace settings
