// Delivering parsed keystrokes to this program's own windows.
#pragma once

#include "send_keys.h"

namespace platform {

// Presses and releases each stroke on the focused widget of the active window
// (or the active window itself), as the keyboard would, shortcuts included.
// With `wait` the strokes are delivered before this returns; otherwise they are
// queued and delivered by the event loop. Throws Error when no window of this
// program is active.
void DeliverKeys(const QList<KeyStroke>& strokes, bool wait);

} // namespace platform
