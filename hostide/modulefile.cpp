/*
 * Converts module-file bytes into the editor's text and back. DecodeModuleFile lets codegen pick
 * the encoding and produce UTF-8, then records the format: the encoding, the first kind of line
 * end, whether the last line ends with one, and the end of each line only when the kinds are
 * mixed. It then normalises every break to "\n" and drops the final one. EncodeModuleFile reverses
 * these steps from the recorded format. FindUnencodable finds the first character an encoding
 * cannot write, and ModuleNameOf picks the module's name.
 */
#include "modulefile.h"

#include "text_encoding.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QByteArray>
#include <QStringList>

namespace hostide {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
constexpr const char* kWindows1252 = "windows-1252";

// Returns the kind of the first break, or an empty string when the text has none. For "a\r\nb\n"
// it gives "\r\n".
QString FirstLineEnd(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return QStringLiteral("\n");
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QString();
}

} // namespace

ModuleText DecodeModuleFile(const QByteArray& bytes)
{
    ModuleText result;
    // The rule that msgbox-codegen follows too: UTF-8 with or without its
    // mark, else (after a mark, too: its three bytes are then the three
    // characters they are) Windows-1252. A U+FEFF after the mark is a
    // character of the text, not a second mark.
    const std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const codegen::TextEncoding encoding = codegen::DetectEncoding(raw);
    const std::optional<std::string> utf8 = codegen::DecodeText(raw, encoding);
    // ConvertInitialBom keeps a leading U+FEFF in the decoded bytes as a character instead of
    // dropping it.
    QStringDecoder toText(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = toText.decode(QByteArrayView(utf8->data(), qsizetype(utf8->size())));
    switch (encoding) {
    case codegen::TextEncoding::Windows1252: result.format.encoding = FileEncoding::Windows1252; break;
    case codegen::TextEncoding::Utf8Bom: result.format.encoding = FileEncoding::Utf8Bom; break;
    case codegen::TextEncoding::Utf8: result.format.encoding = FileEncoding::Utf8; break;
    }

    const QString lineEnd = FirstLineEnd(text);
    // A text with no break keeps the default "\r\n", so lines added later get CR LF.
    if (!lineEnd.isEmpty())
        result.format.lineEnd = lineEnd;
    result.format.finalLineEnd = text.endsWith(u'\n') || text.endsWith(u'\r');
    // Each line end, kept only where the file mixes kinds.
    const QString kinds[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")};
    bool mixed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        // A CR followed by LF counts as one "\r\n" end, and the skip below steps over its LF.
        const QString& end = text[i] == u'\n' ? kinds[0] : i + 1 < text.size() && text[i + 1] == u'\n' ? kinds[1] : kinds[2];
        // For "a\r\nb\nc" the first end is "\r\n". The list becomes ["\r\n","\n"], and the second
        // entry differs, so the ends are kept.
        mixed = mixed || end != result.format.lineEnd;
        result.lineEnds.append(end);
        i += end.size() - 1;
    }
    if (!mixed)
        result.lineEnds.clear();
    // "\r\n" is replaced first; replacing lone CRs first would turn each CR LF into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (result.format.finalLineEnd)
        text.chop(1);
    result.text = text;
    return result;
}

QByteArray EncodeModuleFile(const QString& text, const ModuleFormat& format, const QStringList& lineEnds)
{
    QString out;
    if (lineEnds.isEmpty()) {
        out = text;
        out.replace(u'\n', format.lineEnd);
        if (format.finalLineEnd)
            out += format.lineEnd;
    } else {
        const auto endAt = [&](qsizetype line) -> const QString& {
            // An empty entry, or a line past the list's end, falls back to format.lineEnd.
            return line < lineEnds.size() && !lineEnds[line].isEmpty() ? lineEnds[line] : format.lineEnd;
        };
        // The reserve leaves room for two-character ends.
        out.reserve(text.size() + text.size() / 16);
        qsizetype line = 0;
        for (QChar c : text) {
            if (c == u'\n')
                out += endAt(line++);
            else
                out += c;
        }
        if (format.finalLineEnd)
            out += endAt(line);
    }
    switch (format.encoding) {
    case FileEncoding::Windows1252: {
        QStringEncoder windows(kWindows1252);
        return windows.encode(out);
    }
    case FileEncoding::Utf8Bom:
        return kBom + out.toUtf8();
    case FileEncoding::Utf8:
        break;
    }
    return out.toUtf8();
}

std::optional<Unencodable> FindUnencodable(const QString& text, FileEncoding encoding)
{
    const bool windows = encoding == FileEncoding::Windows1252;
    // The whole text is encoded once first, and the character-by-character scan runs only when
    // that fails.
    QStringEncoder whole = windows ? QStringEncoder(kWindows1252) : QStringEncoder(QStringEncoder::Utf8);
    const QByteArray encoded = whole.encode(text);
    Q_UNUSED(encoded);
    if (!whole.hasError())
        return std::nullopt;
    int line = 1;
    int column = 1;
    // The column advances per character in the loop step. A newline sets it to 0, so the next
    // character is at column 1.
    for (qsizetype i = 0; i < text.size(); ++column) {
        // A surrogate pair is taken as one character and one column, so it is encoded whole. A
        // lone surrogate is taken by itself.
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, width);
        if (character == QStringLiteral("\n")) {
            ++line;
            column = 0;
        } else {
            // A new encoder for each character keeps one failure from marking the characters after
            // it.
            QStringEncoder one = windows ? QStringEncoder(kWindows1252) : QStringEncoder(QStringEncoder::Utf8);
            const QByteArray bytes = one.encode(character);
            Q_UNUSED(bytes);
            if (one.hasError())
                return Unencodable{character, line, column};
        }
        i += width;
    }
    return std::nullopt;
}

QString EncodingName(FileEncoding encoding)
{
    switch (encoding) {
    case FileEncoding::Windows1252: return QStringLiteral("Windows-1252");
    case FileEncoding::Utf8: return QStringLiteral("UTF-8");
    case FileEncoding::Utf8Bom: return QStringLiteral("UTF-8 with byte order mark");
    }
    return QString();
}

QString ModuleNameOf(const QString& text, const QString& filePath)
{
    // Multiline and case-insensitive matching find the first such attribute line anywhere in the
    // text. `Attribute VB_Name = "Module1"` gives "Module1".
    static const QRegularExpression attribute(
        QStringLiteral("^[ \\t]*Attribute[ \\t]+VB_Name[ \\t]*=[ \\t]*\"([^\"\\n]+)\"[ \\t]*$"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = attribute.match(text);
    // A name of only spaces falls back to the file's name.
    if (match.hasMatch() && !match.captured(1).trimmed().isEmpty())
        return match.captured(1).trimmed();
    const QFileInfo file(filePath);
    // completeBaseName drops only the last suffix, so "a.b.bas" gives "a.b". For ".bas" it is
    // empty, and the whole file name is used.
    return file.completeBaseName().isEmpty() ? file.fileName() : file.completeBaseName();
}

} // namespace hostide
