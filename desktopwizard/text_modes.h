// msgbox-wizard's two ways of working on a text rather than pasting new
// code: --filter (standard input to standard output, for an editor's
// "filter the selection through a command") and --edit-clipboard (the
// clipboard's text, pasted back over the selection it was copied from).
#pragma once

#include "text_edit.h"
#include "msgbox_model.h"
#include "text_encoding.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace desktopwizard {

class TargetHost;

// Exit statuses of both ways.
inline constexpr int kTextFinished = 0; // the edited text was given
inline constexpr int kTextClosed = 1;   // closed, or left as it is: the text unchanged
inline constexpr int kTextBadInput = 2; // a MsgBox that cannot be read: the text unchanged

// The wizard on the bytes that an editor filters through the program. The
// bytes are read as UTF-8 (a byte order mark kept) where they are valid
// UTF-8, else as Windows-1252, and the edited text is written back in the
// same encoding; ASCII alone counts as UTF-8, so that new non-ASCII text
// comes out as today's editors read it.
class FilterRun {
public:
    explicit FilterRun(QByteArray input);

    TextEdit& Edit() { return *mEdit; }
    // Once the edit has ended (or for a bad input at once): the exit status,
    // what goes to standard output (the input itself unless Finish gave a
    // text) and the line for standard error (empty for none).
    int Status() const;
    QByteArray Output() const;
    QString ErrorLine() const;

private:
    QByteArray mInput;
    codegen::TextEncoding mEncoding;
    std::unique_ptr<TextEdit> mEdit;
};

// The first half of --filter, before the toolkit starts: reads all of
// standard input and keeps the toolkit's own messages off standard error,
// which an editor may read together with standard output. Should the toolkit
// fail to start (no display), the input goes to standard output unchanged,
// the toolkit's reason to standard error, and the program ends with status 2.
// A status where the program ends now: an input larger than the programs
// read is passed through unchanged, with status 2.
std::optional<int> StartFilter();

// The second half of --filter, with a QApplication made and the desktop set
// up: runs the wizard on the input and writes the result. `runCodeForm`:
// the code form of msgbox-wizard --dialect, if given.
int RunFilter(std::optional<msgbox::Int16> runCodeForm = std::nullopt);

// The whole of --edit-clipboard: the wizard on the clipboard's text; Finish
// puts the edited text on the clipboard and pastes it into the window of
// `target` (the one active at the start), else says to paste by hand.
int RunEditClipboard(TargetHost& target, std::optional<msgbox::Int16> runCodeForm = std::nullopt);

// The line for standard error and the status of a text that is left
// unchanged, and so on, as the edit ended.
int StatusOf(const TextEdit& edit);

} // namespace desktopwizard
