/*
 * Helpers over the host IDE's object model: they walk from the application to the active code
 * window, read a pane's selection, convert between 1-based code-point columns and UTF-16 indexes,
 * and cut the text of a selection out of a module. ColumnIndex and ColumnAt treat a surrogate pair
 * as one column. TextOfRange uses this to turn a selection's columns into QString offsets before
 * it slices the first and last lines.
 */
#include "vbide.h"

namespace vbide {

CodeWindow* ActiveCodeWindow(Application* app)
{
    // A missing application is an error, while a missing project or component only means that
    // there is no active window.
    if (!app)
        throw Error(QStringLiteral("The add-in is not connected to a host IDE."));
    Project* project = app->ActiveProject();
    if (!project)
        return nullptr;
    Component* component = project->ActiveComponent();
    if (!component)
        return nullptr;
    return component->CodeWindows(0);
}

QString ActiveCodeWindowCaption(Application* app)
{
    CodeWindow* window = ActiveCodeWindow(app);
    return window ? window->Caption() : QString();
}

} // namespace vbide

namespace vbide {

CodeSelection SelectionOf(CodePane& pane)
{
    CodeSelection selection;
    pane.GetSelection(selection.startLine, selection.startColumn, selection.endLine, selection.endColumn);
    return selection;
}

// Each step moves one column: two UTF-16 units for a well-formed surrogate pair, one otherwise.
// Example: for "a😀b" (size 4), column 3 steps over 'a' and the pair to index 3; column 4 gives 4,
// the line's end; column 5 finds index 4 >= 4 and gives -1. Column 0 also gives -1.
qsizetype ColumnIndex(const QString& line, qint32 column)
{
    if (column < 1)
        return -1;
    qsizetype index = 0;
    for (qint32 c = 1; c < column; ++c) {
        if (index >= line.size())
            return -1;
        index += (line[index].isHighSurrogate() && index + 1 < line.size() && line[index + 1].isLowSurrogate()) ? 2 : 1;
    }
    return index;
}

// An index inside a surrogate pair gives the column after the pair: for "a😀b", index 2 gives 3.
// Any index at or past the end gives the column just past the last character, here 5.
qint32 ColumnAt(const QString& line, qsizetype index)
{
    qint32 column = 1;
    for (qsizetype i = 0; i < index && i < line.size(); ++column)
        i += (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) ? 2 : 1;
    return column;
}

QString TextOfRange(CodeModule& module, const CodeSelection& range)
{
    const qint32 count = range.endLine - range.startLine + 1;
    if (range.startLine < 1 || count < 1 || range.endLine > module.CountOfLines())
        throw Error(QStringLiteral("Lines %1 to %2 are not in the module.").arg(range.startLine).arg(range.endLine));
    const QStringList lines = module.Lines(range.startLine, count).split(QStringLiteral("\r\n"));
    // Lines joins with CR LF, so splitting must give exactly count pieces; any other number cannot
    // be mapped back to the lines that were asked for.
    if (lines.size() != count)
        throw Error(QStringLiteral("The module gave %1 lines where %2 were asked for.").arg(lines.size()).arg(count));
    const qsizetype from = ColumnIndex(lines.first(), range.startColumn);
    const qsizetype to = ColumnIndex(lines.last(), range.endColumn);
    // On a single line the end may equal the start, which gives empty text, but may not come
    // before it; across lines the two columns are independent.
    if (from < 0 || to < 0 || (count == 1 && to < from))
        throw Error(QStringLiteral("The columns %1 to %2 are not in lines %3 to %4.")
                        .arg(range.startColumn).arg(range.endColumn).arg(range.startLine).arg(range.endLine));
    if (count == 1)
        return lines.first().mid(from, to - from);
    QStringList parts = lines;
    parts.first() = parts.first().mid(from);
    parts.last() = parts.last().left(to);
    return parts.join(QStringLiteral("\r\n"));
}

} // namespace vbide
