// Windows of other programs on X11, for the Qt desktop: which one the user
// is working in, finding one by its exact title, activating one, checking
// that the focus is in it, typing into it (XTest, through libxdo), and
// noticing when another program fetches this program's clipboard.
// Everything here works on the display that Qt uses and only when Qt runs on
// xcb: UnavailableReason() says so before anything else is called.
#pragma once

#include "desktop.h"
#include "send_keys.h"

#include <QList>
#include <QString>

namespace platform::x11 {

// Why windows of other programs cannot be reached from here (Qt is not on
// xcb, or the display cannot be opened); empty when they can.
QString UnavailableReason();

// The top-level client window the user is working in: the window manager's
// _NET_ACTIVE_WINDOW where one runs, else the top level of the input focus
// (of the window under the pointer while the focus follows the pointer).
// 0 when there is none.
WindowHandle ActiveWindow();

// Whether `window` still exists and is a window of another program.
bool IsForeignWindow(WindowHandle window);

// Remembers `window` as it is now: what tells it apart from a later window
// with the same id (its _NET_WM_PID and WM_CLASS), and from now on whether it
// is destroyed. Watching a window again starts afresh.
void Watch(WindowHandle window);

// Whether `window` is still the window that Watch saw: not destroyed since,
// and with the same _NET_WM_PID and WM_CLASS. The X server gives the ids of
// closed windows to new ones, so the id alone does not tell. False for a
// window that was never watched.
bool IsWatchedWindow(WindowHandle window);

// The title of `window` (_NET_WM_NAME, else WM_NAME); empty when it has none.
QString WindowTitle(WindowHandle window);

// The top-level client windows of other programs whose title is exactly
// `title` (case-sensitive); hidden (withdrawn) windows are left out.
QList<WindowHandle> ForeignWindowsTitled(const QString& title);

// Asks for `window` to become the active window (through the window
// manager's _NET_ACTIVE_WINDOW where it offers one; else it is mapped,
// raised and given the input focus) and waits up to `timeoutMs` for the
// focus to be in it. False when the focus did not arrive.
bool Activate(WindowHandle window, int timeoutMs);

// Whether the input focus is in `window` itself or one of its descendants.
bool FocusIsIn(WindowHandle window);

// Types `strokes` through the XTest extension, to whatever has the focus,
// after releasing modifier keys that are held down. Before every stroke the
// focus is checked to be in `window`; when it is not, TargetWindowError is
// thrown and nothing more is typed. Throws Error for a key that this keyboard
// cannot type.
void TypeInto(WindowHandle window, const QList<KeyStroke>& strokes);

// Whether a clipboard manager runs (the CLIPBOARD_MANAGER selection has an
// owner): the toolkit hands it the clipboard's text when the program ends.
bool ClipboardManagerRunning();

// How many times this process has handed the clipboard's content to another
// program (CLIPBOARD selection requests for data, not for the list of
// formats). Counting starts at the first call.
quint64 ClipboardFetches();

} // namespace platform::x11
