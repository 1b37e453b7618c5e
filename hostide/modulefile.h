// Module files (.bas, .cls, .frm) as text: how their bytes become the lines of
// a code window and back. A file read and written again without an edit keeps
// every byte: its encoding, its byte order mark, its line ends and whether its
// last line has one.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace hostide {

enum class FileEncoding {
    Windows1252, // classic modules; also every file of ASCII bytes only
    Utf8,
    Utf8Bom,
};

struct ModuleFormat {
    FileEncoding encoding = FileEncoding::Windows1252;
    QString lineEnd = QStringLiteral("\r\n"); // the file's first line end; a new file gets CR LF
    bool finalLineEnd = true;                  // the last line ends with a line end
    bool operator==(const ModuleFormat&) const = default;
};

struct ModuleText {
    QString text; // the lines joined with "\n", no final line end
    ModuleFormat format;
    // Where the file mixes kinds of line ends: the end after each line that
    // has one, in order; empty when every one is format.lineEnd.
    QStringList lineEnds;
};

// A file of valid UTF-8 with other than ASCII bytes, or a UTF-8 byte order
// mark followed by valid UTF-8, is UTF-8; every other file is Windows-1252
// (its mark, if any, included), whose 256 byte values all have a character
// (the five it leaves undefined read as the C1 controls of the same number,
// and are written back as those bytes). Every character is kept as it is,
// a U+FEFF after the mark too. In a file mixing line ends, each line keeps
// its own: `lineEnds` gives the end after each line (an empty entry, or none
// past the list's end, means format.lineEnd, as for lines added since).
ModuleText DecodeModuleFile(const QByteArray& bytes);
QByteArray EncodeModuleFile(const QString& text, const ModuleFormat& format, const QStringList& lineEnds = {});

// The first character of `text` that `encoding` cannot hold, with its line and
// column (from 1); none when every character can be written.
struct Unencodable {
    QString character;
    int line = 0;
    int column = 0;
};
std::optional<Unencodable> FindUnencodable(const QString& text, FileEncoding encoding);

QString EncodingName(FileEncoding encoding);

// The module's name: its `Attribute VB_Name = "..."` line where it has one
// (the name the module has in the host, as the file's own header says),
// otherwise the file's base name.
QString ModuleNameOf(const QString& text, const QString& filePath);

} // namespace hostide
