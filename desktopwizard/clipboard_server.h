// Keeping the code on the clipboard after the program has ended. On X11 the
// clipboard's text lives in the program that put it there: when that program
// ends, the text goes with it, unless a clipboard manager takes it over. Where
// none runs, msgbox-wizard hands the text to a copy of itself in the
// background, which serves it until something else is copied, as command-line
// clipboard tools do.
#pragma once

#include <QString>

namespace desktopwizard {

// The hidden option that starts the program as that background copy.
inline constexpr char kServeClipboardOption[] = "serve-clipboard";

// At the program's end, while the application object lives: when this
// process owns the clipboard's text and no clipboard manager runs to take it,
// starts this program with --serve-clipboard, detached from the terminal (a
// session of its own, standard streams on /dev/null, working folder "/"),
// gives it the text on its standard input (a temporary file that only the
// user can read, removed again), and waits up to `timeoutMs` until it owns the
// clipboard. Nothing to do off X11 or with a manager. False, with the reason
// in `error`, when the text could not be handed over.
bool KeepClipboardText(int timeoutMs, QString* error);

// The background copy: reads the text from standard input, puts it on the
// clipboard and serves it until another program owns the clipboard (or the
// X server ends). Returns the exit status: 0 once it has lost the clipboard,
// 1 when it could not take it.
int ServeClipboard(int& argc, char** argv);

} // namespace desktopwizard
