/*
 * Implements the host's side of the vbide object model on top of Qt widgets. HostMenuLines owns
 * the lines add-ins add to the Add-Ins menu, one QAction each. Each action's click reaches
 * HostMenuLine::Click, which calls every connected sink through Guarded. Removed lines stay listed
 * but marked, so later calls on them throw a platform::Error. The chain from HostApplication
 * through HostProject and HostComponent to HostCodeWindow asks CodeWindows for the active editor
 * on each call and retargets one reused member object. HostCodePane and HostCodeModule map module
 * lines onto editor blocks, counting a CodeEditor's hidden lines first; add-ins may read those
 * hidden lines but not change them.
 */
#include "objectmodel.h"

#include "codewindows.h"
#include "desktop.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace hostide {

using platform::Error;

void ReportHostError(const QString& description)
{
    // Every host error is shown as a message box titled Host IDE.
    platform::Desktop().MsgBox(description, 16, QStringLiteral("Host IDE"));
}

// --- HostMenuLine

HostMenuLine::HostMenuLine(const QString& caption, QAction* action, qint32& nextConnectId)
    : mCaption(caption), mAction(action), mNextConnectId(nextConnectId)
{
}

void HostMenuLine::RequireInMenu() const
{
    if (mRemoved)
        throw Error(QStringLiteral("The menu line \"%1\" has been removed from the menu.").arg(mCaption));
}

QString HostMenuLine::Caption() const
{
    RequireInMenu();
    return mCaption;
}

qint32 HostMenuLine::ConnectEvents(vbide::IMenuClickSink* sink)
{
    RequireInMenu();
    if (!sink)
        throw Error(QStringLiteral("No object was given to receive the clicks of the menu line."));
    // mNextConnectId refers to the counter of the owning HostMenuLines, so ids are unique across
    // all of one menu's lines, starting at 1. Connecting the same sink twice gives two ids.
    const qint32 id = mNextConnectId++;
    mConnections.append({id, sink});
    return id;
}

void HostMenuLine::DisconnectEvents(qint32 connectId)
{
    RequireInMenu();
    // Only the first connection with that id is removed; an id that is not found throws.
    for (qsizetype i = 0; i < mConnections.size(); ++i) {
        if (mConnections[i].first == connectId) {
            mConnections.removeAt(i);
            return;
        }
    }
    throw Error(QStringLiteral("The menu line \"%1\" has no connection number %2.")
                    .arg(mCaption)
                    .arg(connectId));
}

void HostMenuLine::Click()
{
    // A sink may disconnect itself while it runs: work on a copy and skip
    // those that went away meanwhile.
    const auto connections = mConnections;
    for (const auto& connection : connections) {
        // Pairs are compared by both id and sink. Connections made during this click are not in
        // the copy, so they first run on the next click.
        if (!mConnections.contains(connection))
            continue;
        // Guarded reports a sink's failure and carries on, so one failing sink does not stop the
        // others.
        Guarded([&] { connection.second->AfterClick(); });
    }
}

void HostMenuLine::DropSink(vbide::IMenuClickSink* sink)
{
    // Removes every connection of that sink, whatever its id.
    mConnections.removeIf([sink](const auto& connection) { return connection.second == sink; });
}

void HostMenuLine::MarkRemoved()
{
    mRemoved = true;
    // With the connections cleared, a click that is still queued reaches no sink.
    mConnections.clear();
    if (mAction) {
        // The line may be removed while its own click is being handled.
        if (auto* menu = qobject_cast<QMenu*>(mAction->parent()))
            menu->removeAction(mAction);
        // mAction is a QPointer, so this is skipped once the action is gone, for example with its
        // menu. Hiding covers an action whose parent is not a QMenu.
        mAction->setVisible(false);
        mAction->deleteLater();
    }
}

// --- HostMenuLines

HostMenuLines::HostMenuLines(QMenu* menu)
    : mMenu(menu)
{
    // The separator comes first, so every add-in line is appended below it. It stays hidden while
    // there are no lines.
    mSeparator = mMenu->addSeparator();
    UpdateSeparator();
}

HostMenuLines::~HostMenuLines()
{
    // Each line still in the menu is marked removed, which takes its action out of the menu. The
    // separator is deleted only if the menu has not already destroyed it.
    for (auto& line : mLines) {
        if (!line->Removed())
            line->MarkRemoved();
    }
    if (mSeparator)
        delete mSeparator.data();
}

vbide::MenuLine* HostMenuLines::Add(const QString& caption)
{
    // mMenu becomes null once the QMenu is destroyed.
    if (!mMenu)
        throw Error(QStringLiteral("The add-in menu is no longer available."));
    // A caption of only whitespace is refused, but the caption is stored as given, untrimmed.
    if (caption.trimmed().isEmpty())
        throw Error(QStringLiteral("A menu line needs a caption."));
    QAction* action = mMenu->addAction(caption);
    auto line = std::make_unique<HostMenuLine>(caption, action, mNextConnectId);
    HostMenuLine* added = line.get();
    // The action is the connection's context, so the connection ends when the action is deleted.
    // Lines are never erased from mLines, so `added` keeps pointing at a live HostMenuLine while
    // this object lives.
    QObject::connect(action, &QAction::triggered, action, [added] { added->Click(); });
    mLines.push_back(std::move(line));
    UpdateSeparator();
    return added;
}

bool HostMenuLines::Remove(vbide::MenuLine* line)
{
    for (auto& own : mLines) {
        // A line that is already removed, or that belongs to another menu, falls through to the
        // error. A second Remove of the same line therefore throws rather than returning false.
        if (own.get() == line && !own->Removed()) {
            own->MarkRemoved();
            UpdateSeparator();
            return true;
        }
    }
    throw Error(QStringLiteral("The menu line is not in the add-in menu."));
}

QList<HostMenuLine*> HostMenuLines::Lines() const
{
    QList<HostMenuLine*> lines;
    for (const auto& line : mLines) {
        if (!line->Removed())
            lines.append(line.get());
    }
    return lines;
}

void HostMenuLines::DropSink(vbide::IMenuClickSink* sink)
{
    for (auto& line : mLines)
        line->DropSink(sink);
}

void HostMenuLines::UpdateSeparator()
{
    // The separator is visible only while at least one line is left.
    if (mSeparator)
        mSeparator->setVisible(!Lines().isEmpty());
}

// --- the chain to the active code window

QString HostCodeWindow::Caption()
{
    // window is a QPointer and is null once the editor is closed.
    if (!window)
        throw Error(QStringLiteral("The code window has been closed."));
    // Without the unsaved-changes mark: the caption stays one while the text changes.
    if (const auto* code = qobject_cast<const CodeEditor*>(window.data()))
        return code->Caption();
    return window->windowTitle();
}

vbide::CodeWindow* HostComponent::CodeWindows(qint32 index)
{
    // Each component has exactly one code window, at index 0.
    if (index != 0)
        throw Error(QStringLiteral("Subscript out of range"));
    if (!window)
        throw Error(QStringLiteral("The code window has been closed."));
    // The same member object is retargeted on each call, so a pointer returned earlier now refers
    // to the current window.
    mCodeWindow.window = window;
    return &mCodeWindow;
}

vbide::Component* HostProject::ActiveComponent()
{
    QPlainTextEdit* active = mCodeWindows.Active();
    if (!active)
        return nullptr;
    // One HostComponent serves every window and is pointed at the editor that is active now.
    mComponent.window = active;
    return &mComponent;
}

HostApplication::HostApplication(QMenu* addInMenu, CodeWindows& codeWindows)
    : mMenu(addInMenu), mProject(codeWindows), mCodeWindows(codeWindows)
{
}

vbide::CodePane* HostApplication::ActiveCodePane()
{
    QPlainTextEdit* active = mCodeWindows.Active();
    if (!active)
        return nullptr;
    // A pane is matched to its editor, so repeated calls for one window return the same pane. A
    // closed window's pane has a null Editor(), which never matches the non-null active editor.
    for (const auto& pane : mPanes) {
        if (pane->Editor() == active)
            return pane.get();
    }
    mPanes.push_back(std::make_unique<HostCodePane>(active));
    return mPanes.back().get();
}

// --- code panes and modules

namespace {

const QString kClosed = QStringLiteral("The code window has been closed.");

// The document's text split into lines: every kind of line break counts.
QStringList SplitLines(const QString& code)
{
    QString text = code;
    // "\r\n" is replaced first, so a CR LF counts as one break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Empty parts are kept, so "a\n" gives ["a", ""], that is, two lines.
    return text.split(u'\n');
}

// The lines at the top of the module's file that its window does not show;
// they count as the module's first lines, which an add-in may read but not change.
QStringList Hidden(const QPlainTextEdit& editor)
{
    const auto* code = qobject_cast<const CodeEditor*>(&editor);
    return code ? code->HiddenLines() : QStringList();
}

qint32 HiddenCount(const QPlainTextEdit& editor)
{
    return qint32(Hidden(editor).size());
}

qint32 LineCount(const QPlainTextEdit& editor)
{
    // A document always has at least one block, so an empty editor still counts hidden + 1 lines.
    return HiddenCount(editor) + editor.document()->blockCount();
}

QTextBlock BlockAt(const QPlainTextEdit& editor, qint32 line)
{
    const qint32 shown = line - HiddenCount(editor);
    return shown < 1 ? QTextBlock() : editor.document()->findBlockByNumber(shown - 1);
}

Error HiddenLineError(qint32 line)
{
    return Error(QStringLiteral("Line %1 is one of the module's Attribute lines, which the host keeps as they are.")
                     .arg(line));
}

// The document position of (line, column), or an Error naming the place.
int PositionOf(const QPlainTextEdit& editor, qint32 line, qint32 column)
{
    // A hidden line is checked first, so it gets its own message instead of the out-of-range one.
    if (line >= 1 && line <= HiddenCount(editor))
        throw HiddenLineError(line);
    const QTextBlock block = BlockAt(editor, line);
    if (line < 1 || !block.isValid())
        throw Error(QStringLiteral("Line %1 is not in the module (it has %2 lines).")
                        .arg(line)
                        .arg(LineCount(editor)));
    // A negative index from ColumnIndex is reported as a column that is not in the line.
    const qsizetype index = vbide::ColumnIndex(block.text(), column);
    if (index < 0)
        throw Error(QStringLiteral("Column %1 is not in line %2.").arg(column).arg(line));
    return block.position() + int(index);
}

void PlaceOf(const QPlainTextEdit& editor, int position, qint32& line, qint32& column)
{
    const QTextBlock block = editor.document()->findBlock(position);
    // This is the inverse of PositionOf: the block number plus one, plus the hidden lines.
    line = HiddenCount(editor) + block.blockNumber() + 1;
    column = vbide::ColumnAt(block.text(), position - block.position());
}

} // namespace

QPlainTextEdit& HostCodeModule::Window() const
{
    if (!mWindow)
        throw Error(kClosed);
    return *mWindow;
}

void HostCodeModule::RequireLines(qint32 startLine, qint32 count, qint32 limit) const
{
    // The sum is widened to qint64 so that a large count cannot overflow. For example, startLine 2
    // with count 3 needs limit ≥ 4. A count of 0 passes for any startLine up to limit + 1.
    if (startLine < 1 || count < 0 || startLine + qint64(count) - 1 > limit)
        throw Error(QStringLiteral("Lines %1 to %2 are not in the module (it has %3 lines).")
                        .arg(startLine)
                        .arg(startLine + qint64(count) - 1)
                        .arg(LineCount(Window())));
}

qint32 HostCodeModule::CountOfLines()
{
    return LineCount(Window());
}

QString HostCodeModule::Lines(qint32 startLine, qint32 count)
{
    RequireLines(startLine, count, CountOfLines());
    const QStringList hidden = Hidden(Window());
    QStringList lines;
    qint32 line = startLine;
    // Lines inside the hidden range come from the stored list; the rest come from the blocks that
    // follow.
    for (; line < startLine + count && line <= hidden.size(); ++line)
        lines.append(hidden[line - 1]);
    QTextBlock block = BlockAt(Window(), line);
    for (; line < startLine + count; ++line, block = block.next())
        lines.append(LineText(block));
    // Lines are always joined with "\r\n", whatever the file's own line ends are.
    return lines.join(QStringLiteral("\r\n"));
}

void HostCodeModule::ReplaceLine(qint32 line, const QString& code)
{
    RequireLines(line, 1, CountOfLines());
    // A hidden line passes the range check but is still refused here.
    if (line <= HiddenCount(Window()))
        throw HiddenLineError(line);
    QTextCursor cursor(BlockAt(Window(), line));
    // Only the block's text is selected, without its break. Code containing breaks therefore turns
    // one line into several.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    InsertCode(cursor, SplitLines(code).join(u'\n'));
}

void HostCodeModule::DeleteLines(qint32 startLine, qint32 count)
{
    RequireLines(startLine, count, CountOfLines());
    // A count of 0 returns before the hidden-line check, so it succeeds even when startLine is a
    // hidden line.
    if (count == 0)
        return;
    const qint32 hidden = HiddenCount(Window());
    if (startLine <= hidden)
        throw HiddenLineError(startLine);
    // From here on, the window's own line numbers.
    startLine -= hidden;
    QTextDocument& document = *Window().document();
    QTextCursor cursor(document.findBlockByNumber(startLine - 1));
    const QTextBlock last = document.findBlockByNumber(startLine + count - 2);
    // When a block follows, the selection runs to that block's start, so the lines go together
    // with their breaks.
    if (last.next().isValid()) {
        cursor.setPosition(last.next().position(), QTextCursor::KeepAnchor);
    } else if (startLine > 1) {
        // The last lines go with the line break before them.
        cursor.setPosition(cursor.position() - 1);
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    } else {
        // Deleting every shown line removes their text but leaves one empty block.
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

void HostCodeModule::InsertLines(qint32 line, const QString& code)
{
    const qint32 count = CountOfLines();
    const qint32 first = HiddenCount(Window()) + 1;
    // Lines may go before any shown line, or after the last one. With 2 hidden and 5 lines in all,
    // valid targets are 3 to 6.
    if (line < first || line > count + 1)
        throw Error(QStringLiteral("Lines can be inserted before lines %1 to %2 only, not before line %3.")
                        .arg(first)
                        .arg(count + 1)
                        .arg(line));
    const QString text = SplitLines(code).join(u'\n');
    if (line <= count) {
        QTextCursor cursor(BlockAt(Window(), line));
        // The trailing break pushes the block at that line down below the new text.
        InsertCode(cursor, text + u'\n');
    } else {
        QTextCursor cursor(Window().document());
        cursor.movePosition(QTextCursor::End);
        // At the end the break comes first, so the new text starts a new last line.
        InsertCode(cursor, u'\n' + text);
    }
}

HostCodePane::HostCodePane(QPlainTextEdit* window)
    : mWindow(window), mModule(window)
{
    // A pane's code window is fixed to its own editor, unlike HostComponent's, which follows the
    // active one.
    mCodeWindow.window = window;
}

QPlainTextEdit& HostCodePane::Live() const
{
    if (!mWindow)
        throw Error(kClosed);
    return *mWindow;
}

void HostCodePane::GetSelection(qint32& startLine, qint32& startColumn, qint32& endLine, qint32& endColumn)
{
    const QPlainTextEdit& editor = Live();
    const QTextCursor cursor = editor.textCursor();
    // selectionStart and selectionEnd are ordered, so the start is never after the end, whichever
    // way the user selected.
    PlaceOf(editor, cursor.selectionStart(), startLine, startColumn);
    PlaceOf(editor, cursor.selectionEnd(), endLine, endColumn);
}

void HostCodePane::SetSelection(qint32 startLine, qint32 startColumn, qint32 endLine, qint32 endColumn)
{
    QPlainTextEdit& editor = Live();
    const int start = PositionOf(editor, startLine, startColumn);
    const int end = PositionOf(editor, endLine, endColumn);
    // The start becomes the anchor and the end the cursor, so the selection keeps the order it was
    // given in.
    if (end < start)
        throw Error(QStringLiteral("The selection ends (line %1, column %2) before it starts (line %3, column %4).")
                        .arg(endLine).arg(endColumn).arg(startLine).arg(startColumn));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

vbide::CodeModule* HostCodePane::CodeModule()
{
    // Live() is called only so that a closed window fails here rather than later.
    Live();
    return &mModule;
}

vbide::CodeWindow* HostCodePane::Window()
{
    Live();
    return &mCodeWindow;
}

} // namespace hostide
