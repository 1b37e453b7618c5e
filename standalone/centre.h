// Centring of the program's windows on the screen, in floating point.
#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace quipster {

// Outer position in pixels of a window of `windowTwips` centred on a screen of
// `screenTwips`: screen / 2 - window / 2 in twips, rounded to the nearest pixel.
QPoint CentredPosition(QSize screenTwips, QSize windowTwips);

// Moves `window` to the centre of the desktop's screen, by its outer size.
void CentreOnScreen(QWidget& window);

} // namespace quipster
