// The stored window position: how it is read back, kept on the screen and
// written. All in twips.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

namespace settings {

// Split at the first comma; each side is read as its leading number and
// rounded half to even. A text without a comma is all left edge, top 0.
QPoint ParseWindowPosition(const QString& text);
// Lower bound 0 first, then upper bound screen - window, so a window larger
// than the screen ends at a negative coordinate.
QPoint ClampWindowPosition(QPoint position, QSize screen, QSize window);
QString FormatWindowPosition(QPoint position);                // "left,top"

} // namespace settings
