#include "text_host.h"

namespace desktopwizard {

TextHost::TextHost(const QString& text, QString caption) : mCaption(std::move(caption)), mLength(text.size())
{
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at == text.size()) {
            // The last line, empty where the text ends with a break (a module
            // whose file ends with a line break has no line after it).
            if (at > start || mLines.isEmpty()) {
                mStarts.append(start);
                mLines.append(text.mid(start));
                mLineEnds.append(QString());
            }
            break;
        }
        const QChar c = text[at];
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype breakLength = c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
        mStarts.append(start);
        mLines.append(text.mid(start, at - start));
        mLineEnds.append(text.mid(at, breakLength));
        at += breakLength - 1;
        start = at + 1;
    }
}

qsizetype TextHost::IndexOf(qint32 line, qint32 column) const
{
    // The place just past the last line break is the text's end.
    if (line == mLines.size() + 1 && column == 1)
        return mLength;
    if (line < 1 || line > mLines.size())
        return -1;
    const qsizetype index = vbide::ColumnIndex(mLines[line - 1], column);
    return index < 0 ? -1 : mStarts[line - 1] + index;
}

QString TextHost::LineEnd(qint32 line) const
{
    return line >= 1 && line <= mLineEnds.size() ? mLineEnds[line - 1] : QString();
}

void TextHost::GetSelection(qint32& startLine, qint32& startColumn, qint32& endLine, qint32& endColumn)
{
    startLine = mSelection.startLine;
    startColumn = mSelection.startColumn;
    endLine = mSelection.endLine;
    endColumn = mSelection.endColumn;
}

void TextHost::SetSelection(qint32 startLine, qint32 startColumn, qint32 endLine, qint32 endColumn)
{
    const auto valid = [this](qint32 line, qint32 column) {
        return line >= 1 && line <= mLines.size() && vbide::ColumnIndex(mLines[line - 1], column) >= 0;
    };
    if (!valid(startLine, startColumn) || !valid(endLine, endColumn))
        throw vbide::Error(QStringLiteral("The place is outside the text."));
    mSelection = {startLine, startColumn, endLine, endColumn};
}

QString TextHost::Lines(qint32 startLine, qint32 count)
{
    if (startLine < 1 || count < 0 || startLine + count - 1 > mLines.size())
        throw vbide::Error(QStringLiteral("The lines are outside the text."));
    return mLines.mid(startLine - 1, count).join(QStringLiteral("\r\n"));
}

void TextHost::ReplaceLine(qint32, const QString&)
{
    throw vbide::Error(QStringLiteral("The text is read only."));
}

void TextHost::DeleteLines(qint32, qint32)
{
    throw vbide::Error(QStringLiteral("The text is read only."));
}

void TextHost::InsertLines(qint32, const QString&)
{
    throw vbide::Error(QStringLiteral("The text is read only."));
}

} // namespace desktopwizard
