// What msgbox-codegen reads and writes besides its options: standard input
// and output, named files, and texts taken exactly as UTF-8.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <string>
#include <variant>

namespace cli {

// To be called first thing in main, before anything opens a file: a standard
// stream (0, 1 or 2) that the caller left closed gets /dev/null, so that a
// file or event descriptor opened later cannot take its number and be read
// or written in its place. The streams that were closed are remembered.
void ClaimStandardStreams();

// Whether the stream was closed when the program started.
bool StandardStreamWasClosed(int fd);

// An argument as text, exactly. A byte that is not part of valid UTF-8
// becomes a lone surrogate, U+DC80 to U+DCFF: no valid text decodes to one,
// so the checks after parsing can tell which option got such bytes, a
// message can show the byte itself, and a file name keeps it.
QString ArgumentText(const char* argument);

// UTF-8 text as it is: a leading U+FEFF stays a character, as anywhere else
// in the text. The bytes must be valid UTF-8.
QString ExactUtf8(QByteArrayView bytes);

// Reads a named regular file, or standard input for `path` "-", whole, when
// it holds at most `maxBytes` bytes. Anything else that a name can stand for
// (a folder, a device, a FIFO) is refused before it is read: a device can be
// endless and a FIFO blocks. Standard input is read whatever it is, but only
// up to the limit. The error is one line naming the file (or standard input)
// and the reason.
std::variant<std::string, QString> ReadInput(const QString& path, std::size_t maxBytes);

// The name under which ReadInput's messages show the file: 'path', or
// standard input for "-".
QString InputName(const QString& path);

} // namespace cli
