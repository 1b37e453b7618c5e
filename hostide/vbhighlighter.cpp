#include "vbhighlighter.h"

#include <QSet>

namespace hostide {

namespace {

// The reserved words and the statements' own words, as the classic language has them.
const QSet<QString>& Keywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* word :
             {"alias", "and", "any", "as", "attribute", "boolean", "byref", "byte", "byval", "call", "case",
              "cdecl", "circle", "close", "const", "currency", "date", "debug", "declare", "defbool", "defbyte",
              "defcur", "defdate", "defdbl", "defint", "deflng", "defobj", "defsng", "defstr", "defvar", "dim",
              "do", "double", "each", "else", "elseif", "empty", "end", "enum", "eqv", "erase", "error",
              "event", "exit", "explicit", "false", "for", "friend", "function", "get", "global", "gosub",
              "goto", "if", "imp", "implements", "in", "input", "integer", "is", "let", "lib", "like", "line",
              "lock", "long", "loop", "lset", "me", "mod", "new", "next", "not", "nothing", "null", "object",
              "on", "open", "option", "optional", "or", "paramarray", "preserve", "print", "private",
              "property", "public", "put", "raiseevent", "redim", "resume", "return", "rset", "seek",
              "select", "set", "single", "static", "step", "stop", "string", "sub", "then", "to", "true",
              "type", "typeof", "unlock", "until", "variant", "wend", "while", "with", "withevents", "write",
              "xor"})
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

bool IsWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool IsWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool IsHexDigit(QChar c)
{
    return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Where a number that starts at `i` ends: digits with a point and an
// exponent, or &H/&O digits, each with an optional type character.
qsizetype NumberEnd(const QString& line, qsizetype i)
{
    const qsizetype n = line.size();
    qsizetype j = i;
    if (line[j] == u'&') {
        const QChar radix = line[j + 1].toUpper();
        j += 2;
        const qsizetype digits = j;
        while (j < n && (radix == u'H' ? IsHexDigit(line[j]) : (line[j] >= u'0' && line[j] <= u'7')))
            ++j;
        if (j == digits)
            return i; // "&H" alone is no number
        if (j < n && (line[j] == u'&' || line[j] == u'%'))
            ++j;
        return j;
    }
    while (j < n && line[j].isDigit())
        ++j;
    if (j < n && line[j] == u'.') {
        ++j;
        while (j < n && line[j].isDigit())
            ++j;
    }
    if (j < n && (line[j] == u'E' || line[j] == u'e' || line[j] == u'D' || line[j] == u'd')) {
        qsizetype k = j + 1;
        if (k < n && (line[k] == u'+' || line[k] == u'-'))
            ++k;
        if (k < n && line[k].isDigit()) {
            while (k < n && line[k].isDigit())
                ++k;
            j = k;
        }
    }
    if (j < n && QStringLiteral("%&!#@").contains(line[j]))
        ++j;
    return j;
}

} // namespace

QList<VbSpan> VbTokens(const QString& line)
{
    QList<VbSpan> spans;
    const qsizetype n = line.size();
    // Whether the next word starts a statement, where Rem begins a comment.
    bool statementStart = true;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = line[i];
        if (c == u'\'') {
            spans.append({VbToken::Comment, int(i), int(n - i)});
            break;
        }
        if (c == u'"') {
            // "" inside a string is one quote; an open string ends with the line.
            qsizetype j = i + 1;
            while (j < n) {
                if (line[j] == u'"') {
                    if (j + 1 < n && line[j + 1] == u'"') {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            spans.append({VbToken::String, int(i), int(j - i)});
            i = j;
            statementStart = false;
            continue;
        }
        const bool numberStart = c.isDigit() || (c == u'.' && i + 1 < n && line[i + 1].isDigit())
                                 || (c == u'&' && i + 2 < n && (line[i + 1].toUpper() == u'H' || line[i + 1].toUpper() == u'O'));
        // A digit inside a name (x1) is part of the name, dealt with below.
        if (numberStart && (i == 0 || !IsWordPart(line[i - 1]))) {
            const qsizetype end = NumberEnd(line, i);
            if (end > i) {
                spans.append({VbToken::Number, int(i), int(end - i)});
                i = end;
                statementStart = false;
                continue;
            }
        }
        if (IsWordStart(c)) {
            qsizetype j = i;
            while (j < n && IsWordPart(line[j]))
                ++j;
            const QString word = line.mid(i, j - i).toLower();
            // A member after a point (obj.Name, .Print) is the object's, not a keyword.
            const bool member = i > 0 && line[i - 1] == u'.';
            if (word == u"rem" && statementStart) {
                spans.append({VbToken::Comment, int(i), int(n - i)});
                break;
            }
            if (!member && Keywords().contains(word))
                spans.append({VbToken::Keyword, int(i), int(j - i)});
            // A type character ends a name (Left$); a line label ends with a colon.
            if (j < n && QStringLiteral("$%&!#@").contains(line[j]))
                ++j;
            i = j;
            statementStart = false;
            continue;
        }
        if (c == u':')
            statementStart = true; // statements joined on one line
        else if (!c.isSpace())
            statementStart = false;
        ++i;
    }
    return spans;
}

VbHighlighter::VbHighlighter(QTextDocument* document, const QPalette& palette)
    : QSyntaxHighlighter(document)
{
    UsePalette(palette);
}

void VbHighlighter::UsePalette(const QPalette& palette)
{
    const bool dark = palette.color(QPalette::Base).lightnessF() < 0.5;
    // Hues that keep a contrast of at least 4.5:1 with white, or with a dark base.
    const QColor keyword = dark ? QColor(0x56, 0x9c, 0xd6) : QColor(0x00, 0x00, 0xa0);
    const QColor string = dark ? QColor(0xd6, 0x9d, 0x85) : QColor(0xa3, 0x15, 0x15);
    const QColor comment = dark ? QColor(0x6a, 0xc9, 0x55) : QColor(0x00, 0x70, 0x00);
    const QColor number = dark ? QColor(0xb5, 0xce, 0xa8) : QColor(0x80, 0x40, 0x00);
    mFormats[int(VbToken::Keyword)].setForeground(keyword);
    mFormats[int(VbToken::String)].setForeground(string);
    mFormats[int(VbToken::Comment)].setForeground(comment);
    mFormats[int(VbToken::Comment)].setFontItalic(false);
    mFormats[int(VbToken::Number)].setForeground(number);
    rehighlight();
}

void VbHighlighter::highlightBlock(const QString& text)
{
    for (const VbSpan& span : VbTokens(text))
        setFormat(span.start, span.length, mFormats[int(span.kind)]);
}

} // namespace hostide
