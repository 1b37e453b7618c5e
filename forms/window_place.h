// Placing top-level windows by their outer (frame) size, and widening controls
// so that their captions show whole.
#pragma once

#include <QPoint>
#include <QSize>

#include <functional>

class QWidget;

namespace platform {

// The outer size of a top-level window (frame included), in pixels. Until a
// window manager has framed the window this is its client size.
QSize OuterSize(const QWidget& window);

// Where a window of the given outer size (in twips) stands: its outer
// position in pixels.
using Placement = std::function<QPoint(QSize outerTwips)>;

// Moves `window` to `placement` of its outer size now. A window manager frames
// a window only once it is shown, so the outer size known before showing is
// the client size; when the frame turns out to change the outer size, the
// window is placed once more by the real outer size.
void PlaceWindow(QWidget& window, const Placement& placement);

// The centre of the screen for a window of outer size `windowTwips`:
// (screen - window) / 2 in whole twips, the fraction dropped.
QPoint CentredTwips(QSize screenTwips, QSize windowTwips);
// The same in floating point: screen / 2 - window / 2, in pixels rounded to the
// nearest pixel.
QPoint CentredPixelsRounded(QSize screenTwips, QSize windowTwips);

enum class CentreRule { WholeTwips, NearestPixel };
// Centres `window` on the desktop's screen by its outer size (see PlaceWindow).
void CentreOnScreen(QWidget& window, CentreRule rule = CentreRule::WholeTwips);

// How far FitCaption may widen a control.
enum class CaptionRoom {
    InsideParent,     // up to the inner edge of its parent
    PastParentEdge,   // past it too: the caller then makes the parent room
};

// Widens `control` so that its whole caption shows (the free fonts measure a
// little wider than the fonts the windows were drawn for), never over the
// next sibling in its row and, unless told otherwise, at most to the inner
// edge of its parent. A right-aligned label keeps its right edge and grows to
// the left.
void FitCaption(QWidget* control, CaptionRoom limit = CaptionRoom::InsideParent);

} // namespace platform
