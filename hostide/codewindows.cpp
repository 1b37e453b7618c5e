#include "codewindows.h"

#include "code_limits.h"
#include "desktop.h"
#include "file_io.h"
#include "objectmodel.h"
#include "vbhighlighter.h"
#include "vbide.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostide {

// --- characters that a text document keeps for itself

namespace {

// The visible character put into the document in place of a structure character; its character
// format carries the real one under kHeldCharacter.
constexpr char16_t kStandIn = u'\uFFFD';
// The character that a stand-in stands for, in its character format.
constexpr int kHeldCharacter = QTextFormat::UserProperty + 1;

// True for the paragraph separator and the two characters QTextDocument reserves for frames;
// inserted as ordinary text they would become document structure instead of code.
bool IsDocumentStructure(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

} // namespace

QString LineText(const QTextBlock& block)
{
    QString text = block.text();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QVariant held = fragment.charFormat().property(kHeldCharacter);
        if (!held.isValid())
            continue;
        // Text typed next to a stand-in takes its format too; only the
        // stand-in itself is replaced.
        const qsizetype from = fragment.position() - block.position();
        for (qsizetype i = from; i < from + fragment.length() && i < text.size(); ++i) {
            if (text[i] == kStandIn)
                text[i] = QChar(char16_t(held.toUInt()));
        }
    }
    return text;
}

void InsertCode(QTextCursor& cursor, const QString& text)
{
    // A U+FFFD of the text itself must not join a stand-in's format.
    if (std::none_of(text.begin(), text.end(), IsDocumentStructure) && !text.contains(QChar(kStandIn))) {
        cursor.insertText(text);
        return;
    }
    QTextCharFormat plain = cursor.charFormat();
    plain.clearProperty(kHeldCharacter);
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsDocumentStructure(text[i]))
            continue;
        // The run before this structure character; it is empty when two structure characters are
        // adjacent. On a cursor with a selection the first insert replaces the selection.
        cursor.insertText(text.mid(from, i - from), plain);
        QTextCharFormat held = plain;
        held.setProperty(kHeldCharacter, uint(text[i].unicode()));
        cursor.insertText(QString(QChar(kStandIn)), held);
        from = i + 1;
    }
    // The rest after the last structure character, or the whole text when none was found.
    cursor.insertText(text.mid(from), plain);
}

// --- module files on disk

namespace {

// Paths in messages use the platform's own separators.
QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The limit is shown in whole MiB, the byte count shifted down by 20 bits and so rounded down.
QString TooLarge()
{
    return QStringLiteral("it is larger than %1 MiB, the most that a module may hold")
        .arg(codegen::kMaxModuleBytes >> 20);
}

// Records what identifies the file and its contents: device and inode, size, modification time in
// nanoseconds and the SHA-256 of the bytes. Example: a modification time of 2 s and 5 ns gives
// modifiedNs 2000000005.
DiskState StateOf(const struct stat& status, const QByteArray& bytes)
{
    DiskState state;
    state.known = true;
    state.device = quint64(status.st_dev);
    state.inode = quint64(status.st_ino);
    state.size = qint64(status.st_size);
    state.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    state.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return state;
}

// Compares everything in the state except the hash, a cheap check that needs only a stat before
// any rereading.
bool SameStatus(const DiskState& state, const struct stat& status)
{
    return state.device == quint64(status.st_dev) && state.inode == quint64(status.st_ino)
           && state.size == qint64(status.st_size)
           && state.modifiedNs == qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// Reads a whole module file. Only a regular file is opened, and never more
// than a module may hold is read: a pipe would block the host until another
// program writes to it, and a device such as /dev/zero never ends.
bool ReadModuleBytes(const QString& path, QByteArray& bytes, DiskState& state, QString& reason)
{
    // The path in the local file-name encoding, for the POSIX calls.
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
    // An empty reason means a regular file; size is checked too before anything is opened.
    reason = platform::NotARegularFile(status.st_mode);
    if (reason.isEmpty() && quint64(status.st_size) > codegen::kMaxModuleBytes)
        reason = TooLarge();
    if (!reason.isEmpty())
        return false;
    // Without blocking, and checked again once open, in case something other
    // than a file has taken its place in the meantime.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = qt_error_string(errno);
        return false;
    }
    // Closes the descriptor on every return below, success or failure.
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &status) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
    reason = platform::NotARegularFile(status.st_mode);
    if (!reason.isEmpty())
        return false;
    QByteArray data;
    // The reservation is capped at the limit, so a huge reported size cannot make a huge
    // allocation.
    data.reserve(qsizetype(qMin<quint64>(quint64(status.st_size), codegen::kMaxModuleBytes)));
    // The file may grow while it is read.
    char chunk[64 * 1024];
    for (;;) {
        // Reads until end of file; a read interrupted by a signal is simply retried.
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            reason = qt_error_string(errno);
            return false;
        }
        if (got == 0)
            break;
        // Checked before appending, so the data never exceeds the limit: reaching it exactly is
        // accepted, one byte more fails.
        if (quint64(data.size()) + quint64(got) > codegen::kMaxModuleBytes) {
            reason = TooLarge();
            return false;
        }
        data.append(chunk, got);
    }
    // Taken again after reading, so the size and time in the state describe the file as it was
    // read, including any growth during the read.
    if (::fstat(fd, &status) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
    // The outputs are set only on success; on failure only `reason` changes.
    bytes = data;
    state = StateOf(status, bytes);
    return true;
}

} // namespace

// --- the hidden header of a module file

namespace {

// A case-insensitive prefix that is either the whole line or followed by whitespace, so "Begin"
// matches "Begin VB.Form" but not "BeginProperty", which is tested on its own.
bool StartsWithWord(const QString& line, QLatin1StringView word)
{
    return line.startsWith(word, Qt::CaseInsensitive)
           && (line.size() == word.size() || line[word.size()].isSpace());
}

} // namespace

int HeaderLineCount(const QStringList& lines)
{
    qsizetype i = 0;
    if (!lines.isEmpty() && StartsWithWord(lines[0], QLatin1StringView("VERSION"))) {
        // A class's or form's description: VERSION, Object lines and
        // BEGIN ... END blocks (a form's controls nest, property groups too).
        int depth = 0;
        for (i = 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            // Begin lines and BeginProperty lines both open a block; inside a block every line
            // other than its end is skipped.
            if (StartsWithWord(line, QLatin1StringView("Begin")) || line.startsWith(QLatin1StringView("BeginProperty"), Qt::CaseInsensitive)) {
                ++depth;
            } else if (depth > 0 && (line.compare(QLatin1StringView("End"), Qt::CaseInsensitive) == 0
                                     || line.startsWith(QLatin1StringView("EndProperty"), Qt::CaseInsensitive))) {
                --depth;
            } else if (depth == 0 && !line.startsWith(QLatin1StringView("Object"), Qt::CaseInsensitive)) {
                break;
            }
        }
        // The list ended inside a block, so nothing is hidden.
        if (depth != 0)
            return 0;
    }
    const qsizetype runStart = i;
    while (i < lines.size() && lines[i].startsWith(QLatin1StringView("Attribute VB_"), Qt::CaseInsensitive))
        ++i;
    // Nothing is hidden without an Attribute run or when the run reaches the list's end. Lines
    // come from splitting on '\n', so a file whose last Attribute line ends with a break still has
    // an empty last element, and its header is hidden.
    if (i == runStart || i == lines.size())
        return 0;
    return int(i);
}

// --- CodeEditor

namespace {

// A fixed-pitch font, whatever the desktop's fonts are: the system's fixed
// font where it is one, else the fonts' own monospace family.
QFont CodeFont()
{
    // Tried in turn: the system fixed font, the generic monospace family, then the first
    // fixed-pitch family of the font database; if none is fixed, the monospace-hinted font is
    // returned.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(font).fixedPitch())
        return font;
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    if (QFontInfo(font).fixedPitch())
        return font;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family)) {
            font.setFamily(family);
            break;
        }
    }
    return font;
}

// The spaces and tabs that a line starts with, up to `limit` characters.
QString LeadingSpace(const QString& line, qsizetype limit)
{
    // Example: "\t  x = 1" with limit 2 gives "\t ", as the cursor sat after two characters.
    qsizetype n = 0;
    while (n < line.size() && n < limit && (line[n] == u' ' || line[n] == u'\t'))
        ++n;
    return line.left(n);
}

} // namespace

// The order matters: the document exists before the highlighter is made on it, and BuildPanel
// creates mPlace before UpdatePlace writes to it.
CodeEditor::CodeEditor(const QString& moduleName)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleDescription(QStringLiteral("Code window"));
    SetModuleName(moduleName);
    setFont(CodeFont());
    SetTabStops();
    setLineWrapMode(QPlainTextEdit::NoWrap);
    resize(560, 360);
    mHighlighter = new VbHighlighter(document(), palette());
    // What is typed or pasted just after a stand-in would take its format,
    // and a U+FFFD typed there would be written as the held character.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (textCursor().hasSelection() || !currentCharFormat().hasProperty(kHeldCharacter))
            return;
        QTextCharFormat plain = currentCharFormat();
        plain.clearProperty(kHeldCharacter);
        setCurrentCharFormat(plain); // without a selection: only what comes next
    });
    BuildPanel();
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::UpdatePlace);
    connect(document(), &QTextDocument::modificationChanged, this, &CodeEditor::UpdateTitle);
    UpdatePlace();
}

// Called again on each font change, so that the tab width follows the font.
void CodeEditor::SetTabStops()
{
    // Code is indented with tabs; a tab is four columns, as in the classic IDE
    // (in fractions of a pixel, so that tabs and spaces line up alike).
    setTabStopDistance(4 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
}

QString CodeEditor::Caption() const
{
    return QStringLiteral("%1 (Code)").arg(mModuleName);
}

void CodeEditor::SetModuleName(const QString& name)
{
    mModuleName = name;
    setObjectName(name);
    UpdateTitle();
    setAccessibleName(Caption());
}

// Qt reads "[*]" in a title as the place of the modified mark and "[*][*]" as a literal "[*]";
// doubling any in the caption keeps a module name literal, and the appended "[*]" is the only
// mark.
void CodeEditor::UpdateTitle()
{
    // The mark only while there are unsaved changes, so that the title of a
    // saved window is its caption alone.
    const bool modified = document()->isModified();
    QString title = Caption();
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(modified ? title + QStringLiteral("[*]") : Caption());
    setWindowModified(modified);
}

// Builds the panel that LayOutPanel places in the editor's bottom margin: find, replace and go-to
// rows, hidden until ShowFind or ShowGoToLine shows them, and a status bar that is always there.
// The helper lambdas make a hidden row, a tool button connected to any callable, and a label whose
// mnemonic focuses its field.
void CodeEditor::BuildPanel()
{
    mPanel = new QWidget(this);
    mPanel->setAccessibleName(QStringLiteral("Find and status bars"));
    mPanel->setAutoFillBackground(true);
    mPanel->setBackgroundRole(QPalette::Window);
    mPanel->setForegroundRole(QPalette::WindowText);
    auto* column = new QVBoxLayout(mPanel);
    column->setContentsMargins(4, 2, 4, 0);
    column->setSpacing(2);
    const auto row = [this, column](const QString& name) {
        auto* widget = new QWidget(mPanel);
        widget->setObjectName(name);
        auto* layout = new QHBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(widget);
        widget->hide();
        return std::pair{widget, layout};
    };
    const auto button = [this](const QString& text, const QString& name, auto slot) {
        auto* b = new QToolButton(mPanel);
        b->setText(text);
        b->setAccessibleName(name);
        b->setToolTip(name);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    const auto labelFor = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, mPanel);
        label->setBuddy(buddy);
        return label;
    };

    auto [findRow, find] = row(QStringLiteral("findRow"));
    mFindRow = findRow;
    mFindText = new QLineEdit(mPanel);
    mFindText->setObjectName(QStringLiteral("findText"));
    mFindText->setAccessibleName(QStringLiteral("Find what"));
    mFindText->setClearButtonEnabled(true);
    mMatchCase = new QCheckBox(QStringLiteral("Match &case"), mPanel);
    mMatchCase->setAccessibleName(QStringLiteral("Match case"));
    mWholeWord = new QCheckBox(QStringLiteral("&Whole word"), mPanel);
    mWholeWord->setAccessibleName(QStringLiteral("Whole word"));
    // Arrows and a close mark for the buttons, so that the field keeps room
    // for a word or two in a narrow window and at twice the scale.
    const auto arrow = [](QToolButton* b, Qt::ArrowType type) {
        b->setArrowType(type);
        return b;
    };
    const auto closing = [this](QToolButton* b) {
        const QIcon icon = style()->standardIcon(QStyle::SP_DialogCloseButton, nullptr, b);
        if (!icon.isNull()) {
            b->setIcon(icon);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        b->setAutoRaise(true);
        return b;
    };
    // Room for about twelve average characters, however narrow the window becomes.
    mFindText->setMinimumWidth(12 * mFindText->fontMetrics().averageCharWidth());
    find->addWidget(labelFor(QStringLiteral("Fi&nd:"), mFindText));
    find->addWidget(mFindText, 1);
    find->addWidget(arrow(button(QStringLiteral("Previous"), QStringLiteral("Find previous (Shift+F3)"), [this] { FindNext(true); }),
                          Qt::UpArrow));
    find->addWidget(arrow(button(QStringLiteral("Next"), QStringLiteral("Find next (F3)"), [this] { FindNext(false); }),
                          Qt::DownArrow));
    find->addWidget(mMatchCase);
    find->addWidget(mWholeWord);
    find->addWidget(closing(button(QStringLiteral("Close"), QStringLiteral("Close the find bar (Esc)"), [this] { HideBars(); })));

    auto [replaceRow, replace] = row(QStringLiteral("replaceRow"));
    mReplaceRow = replaceRow;
    mReplaceText = new QLineEdit(mPanel);
    mReplaceText->setObjectName(QStringLiteral("replaceText"));
    mReplaceText->setAccessibleName(QStringLiteral("Replace with"));
    replace->addWidget(labelFor(QStringLiteral("Re&place with:"), mReplaceText));
    replace->addWidget(mReplaceText, 1);
    replace->addWidget(button(QStringLiteral("&Replace"), QStringLiteral("Replace this match"), [this] { ReplaceNext(); }));
    replace->addWidget(button(QStringLiteral("Replace &All"), QStringLiteral("Replace every match"), [this] { ReplaceAll(); }));

    auto [goToRow, goTo] = row(QStringLiteral("goToRow"));
    mGoToRow = goToRow;
    mLineText = new QLineEdit(mPanel);
    mLineText->setObjectName(QStringLiteral("lineText"));
    mLineText->setAccessibleName(QStringLiteral("Line number"));
    // Only positive numbers are accepted, but the field may be empty; its toInt() is then 0, which
    // GoToLine reports as not in the module.
    mLineText->setValidator(new QIntValidator(1, INT_MAX, mLineText));
    mLineRange = new QLabel(mPanel);
    mLineRange->setAccessibleName(QStringLiteral("Lines of the module"));
    goTo->addWidget(labelFor(QStringLiteral("&Go to line:"), mLineText));
    goTo->addWidget(mLineText);
    goTo->addWidget(mLineRange, 1);
    goTo->addWidget(closing(button(QStringLiteral("Close"), QStringLiteral("Close the Go to Line field (Esc)"), [this] { HideBars(); })));

    mStatus = new QStatusBar(mPanel);
    mStatus->setObjectName(QStringLiteral("statusBar"));
    mStatus->setAccessibleName(QStringLiteral("Status"));
    mStatus->setSizeGripEnabled(false);
    mPlace = new QLabel(mStatus);
    mPlace->setObjectName(QStringLiteral("cursorPlace"));
    mPlace->setAccessibleName(QStringLiteral("Cursor position"));
    mStatus->addPermanentWidget(mPlace);
    column->addWidget(mStatus);

    // Enter in a field does the field's work; keys that the bar's controls
    // leave (a letter on a check box) end at the bar: passed on they would
    // edit the code.
    for (QWidget* field : {static_cast<QWidget*>(mFindText), static_cast<QWidget*>(mReplaceText),
                           static_cast<QWidget*>(mLineText), mPanel})
        field->installEventFilter(this);

    // The keys work in the window and in its bar; the context menu lists them.
    const auto action = [this](const QString& text, const QKeySequence& key, auto slot) {
        // WidgetWithChildrenShortcut makes each key work in the editor and in any of the panel's
        // fields; mEditActions keeps them for the context menu.
        auto* a = new QAction(text, this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        mEditActions.append(a);
    };
    action(QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { ShowFind(false); });
    action(QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3), [this] { FindNext(false); });
    action(QStringLiteral("Find Pre&vious"), QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindNext(true); });
    action(QStringLiteral("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H), [this] { ShowFind(true); });
    action(QStringLiteral("&Go to Line..."), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { ShowGoToLine(); });
    // Now that the status bar exists, the bottom margin gets its height.
    LayOutPanel();
}

// Reserves a bottom viewport margin as tall as the panel and puts the panel directly below the
// viewport. Events may call it before BuildPanel has created the panel, hence the null check.
void CodeEditor::LayOutPanel()
{
    if (!mPanel)
        return;
    // Activated first, so that sizeHint counts rows just shown or hidden.
    mPanel->layout()->activate();
    const int height = mPanel->sizeHint().height();
    setViewportMargins(0, 0, 0, height);
    const QRect area = viewport()->geometry();
    // area.bottom() + 1 is the first pixel under the viewport, where the margin starts.
    mPanel->setGeometry(area.left(), area.bottom() + 1, area.width(), height);
}

void CodeEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    LayOutPanel();
}

// A font change resets tab widths, a palette change recolours the highlighter, and a style or
// direction change places the panel again.
void CodeEditor::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        SetTabStops();
    } else if (event->type() == QEvent::PaletteChange && mHighlighter) {
        mHighlighter->UsePalette(palette());
    } else if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange) {
        LayOutPanel();
    }
}

void CodeEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // The standard menu is made anew on each request and deleted after it closes; the find and
    // go-to actions follow a separator.
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->addSeparator();
    menu->addActions(mEditActions);
    menu->exec(event->globalPos());
    delete menu;
}

void CodeEditor::HideBars()
{
    mFindRow->hide();
    mReplaceRow->hide();
    mGoToRow->hide();
    LayOutPanel();
    setFocus();
}

// Filters key presses in the panel and its three fields. Escape closes the bars; Enter does the
// field's work, with Shift searching backward in the find field; any other key is kept by the
// panel itself so that it never edits the code, while the fields take it. A line number that
// GoToLine refuses leaves the row open with its message.
bool CodeEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress
        || (watched != mPanel && watched != mFindText && watched != mReplaceText && watched != mLineText))
        return QPlainTextEdit::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        HideBars();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return watched == mPanel; // the fields take their other keys
    if (watched == mFindText) {
        FindNext(key->modifiers() & Qt::ShiftModifier);
    } else if (watched == mReplaceText) {
        ReplaceNext();
    } else if (watched == mLineText && GoToLine(mLineText->text().toInt())) {
        mGoToRow->hide();
        LayOutPanel();
        setFocus();
    }
    return true;
}

void CodeEditor::keyPressEvent(QKeyEvent* event)
{
    // Enter with no modifier other than Shift or keypad is handled here, so that the new line gets
    // the indent. The indent is limited to the cursor's column: splitting "    x" at offset 2
    // carries "  " over. The edit block makes it one undo step.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) && !isReadOnly()) {
        // A new line starts with the indent of the line it was split from.
        QTextCursor cursor = textCursor();
        const QTextBlock block = cursor.block();
        const QString indent = LeadingSpace(block.text(), cursor.selectionStart() - block.position());
        cursor.beginEditBlock();
        cursor.insertBlock();
        cursor.insertText(indent);
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    // Escape is taken only while a bar is open; the replace row is never visible without the find
    // row.
    if (event->key() == Qt::Key_Escape && (mFindRow->isVisible() || mGoToRow->isVisible())) {
        HideBars();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

int CodeEditor::FileLine(const QTextBlock& block) const
{
    return block.isValid() ? HiddenLineCount() + block.blockNumber() + 1 : -1;
}

// The inverse of FileLine; a line of the hidden header gives an invalid block.
QTextBlock CodeEditor::BlockOfFileLine(int line) const
{
    if (line <= HiddenLineCount())
        return QTextBlock();
    return document()->findBlockByNumber(line - HiddenLineCount() - 1);
}

QString CodeEditor::CursorPlace() const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    return QStringLiteral("Ln %1, Col %2")
        .arg(FileLine(block))
        .arg(vbide::ColumnAt(block.text(), cursor.position() - block.position()));
}

void CodeEditor::UpdatePlace()
{
    mPlace->setText(CursorPlace());
}

// Shows the find row, and the replace row too when asked, hiding the go-to row; the find field
// takes focus with its text selected.
void CodeEditor::ShowFind(bool replace)
{
    mGoToRow->hide();
    mFindRow->show();
    mReplaceRow->setVisible(replace);
    // The selection, when it is part of one line, is what to look for.
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        const QString selected = cursor.selectedText();
        // selectedText() shows a line break as a paragraph separator, so a selection spanning
        // lines leaves the find text as it was.
        if (!selected.contains(QChar::ParagraphSeparator))
            mFindText->setText(selected);
    }
    LayOutPanel();
    mFindText->setFocus(Qt::ShortcutFocusReason);
    mFindText->selectAll();
}

namespace {

QTextDocument::FindFlags FlagsOf(const QCheckBox* matchCase, const QCheckBox* wholeWord, bool backward)
{
    QTextDocument::FindFlags flags;
    if (matchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord->isChecked())
        flags |= QTextDocument::FindWholeWords;
    if (backward)
        flags |= QTextDocument::FindBackward;
    return flags;
}

} // namespace

// Searches from the selection's end, or its start going backward, so the current match is passed
// over. With no match it searches once more from the document's other end and tells of the wrap in
// the status bar. An empty find text opens the find bar and returns false.
bool CodeEditor::FindNext(bool backward)
{
    const QString what = mFindText->text();
    if (what.isEmpty()) {
        ShowFind(false);
        return false;
    }
    const QTextDocument::FindFlags flags = FlagsOf(mMatchCase, mWholeWord, backward);
    const QTextCursor from = textCursor();
    QTextCursor found = document()->find(what, backward ? from.selectionStart() : from.selectionEnd(), flags);
    bool wrapped = false;
    if (found.isNull()) {
        QTextCursor edge(document());
        edge.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = document()->find(what, edge, flags);
        wrapped = true;
    }
    if (found.isNull()) {
        mStatus->showMessage(QStringLiteral("\"%1\" was not found.").arg(what));
        return false;
    }
    setTextCursor(found);
    ensureCursorVisible();
    if (wrapped)
        mStatus->showMessage(backward ? QStringLiteral("Passed the top of the module; went on from the bottom.")
                                      : QStringLiteral("Passed the end of the module; went on from the top."));
    else
        mStatus->clearMessage();
    return true;
}

// Replaces the selection only when a forward search from its start finds exactly it under the
// current case and whole-word settings, then moves to the next match; a first press with no
// matching selection only finds.
bool CodeEditor::ReplaceNext()
{
    const QString what = mFindText->text();
    if (what.isEmpty())
        return false;
    QTextCursor cursor = textCursor();
    // Only a selection that is a match is replaced; otherwise go to the next one first.
    const QTextCursor match = document()->find(what, cursor.selectionStart(), FlagsOf(mMatchCase, mWholeWord, false));
    if (cursor.hasSelection() && !match.isNull() && match.selectionStart() == cursor.selectionStart()
        && match.selectionEnd() == cursor.selectionEnd()) {
        InsertCode(cursor, mReplaceText->text());
        setTextCursor(cursor);
    }
    return FindNext(false);
}

// Replaces every match from the start of the document. Each next search starts from `found`, which
// InsertCode leaves just after the inserted text, so replacement text that contains the search
// string is not matched again: replacing "a" with "aa" in "a a" makes 2 replacements. The edit
// block opens only at the first match.
int CodeEditor::ReplaceAll()
{
    const QString what = mFindText->text();
    if (what.isEmpty())
        return 0;
    const QTextDocument::FindFlags flags = FlagsOf(mMatchCase, mWholeWord, false);
    const QString with = mReplaceText->text();
    int count = 0;
    QTextCursor edit(document());
    QTextCursor found = document()->find(what, 0, flags);
    while (!found.isNull()) {
        if (count == 0)
            edit.beginEditBlock(); // one step for Undo
        InsertCode(found, with);
        ++count;
        found = document()->find(what, found, flags);
    }
    if (count > 0)
        edit.endEditBlock();
    mStatus->showMessage(count == 0 ? QStringLiteral("\"%1\" was not found.").arg(what)
                                    : QStringLiteral("%1 replaced.").arg(count == 1 ? QStringLiteral("1 match")
                                                                                     : QStringLiteral("%1 matches").arg(count)));
    return count;
}

// The range is given in file lines: with a 5-line header and 100 shown lines it reads "(6 to
// 105)", and the field starts at the cursor's line.
void CodeEditor::ShowGoToLine()
{
    mFindRow->hide();
    mReplaceRow->hide();
    mGoToRow->show();
    const int first = HiddenLineCount() + 1;
    const int last = HiddenLineCount() + document()->blockCount();
    mLineRange->setText(QStringLiteral("(%1 to %2)").arg(first).arg(last));
    mLineText->setText(QString::number(FileLine(textCursor().block())));
    LayOutPanel();
    mLineText->setFocus(Qt::ShortcutFocusReason);
    mLineText->selectAll();
}

// Refuses lines outside the file and lines of the hidden header with a status message, leaving the
// cursor where it is; otherwise centres the line's start.
bool CodeEditor::GoToLine(int line)
{
    const int last = HiddenLineCount() + document()->blockCount();
    if (line < 1 || line > last) {
        mStatus->showMessage(QStringLiteral("Line %1 is not in the module: it has %2 lines.").arg(line).arg(last));
        return false;
    }
    if (line <= HiddenLineCount()) {
        mStatus->showMessage(QStringLiteral("Line %1 is one of the module's Attribute lines, which are not shown.")
                                 .arg(line));
        return false;
    }
    QTextCursor cursor(BlockOfFileLine(line));
    setTextCursor(cursor);
    centerCursor();
    mStatus->clearMessage();
    return true;
}

ModuleText CodeEditor::SplitHeader(const ModuleText& text)
{
    mHeader.clear();
    mHeaderEnds.clear();
    const QStringList lines = text.text.split(u'\n');
    const int count = HeaderLineCount(lines);
    if (count == 0)
        return text;
    ModuleText shown = text;
    mHeader = lines.mid(0, count);
    for (int i = 0; i < count; ++i) {
        const QString end = text.lineEnds.value(i);
        mHeaderEnds.append(end.isEmpty() ? text.format.lineEnd : end);
    }
    shown.text = lines.mid(count).join(u'\n');
    shown.lineEnds = text.lineEnds.mid(count);
    return shown;
}

// Takes a file's text and disk state, hides its header and fills the document. Text with structure
// characters is built with undo turned off, so that loading is not an undoable step. MarkLines
// comes after the text, once the blocks exist.
void CodeEditor::Load(const QString& filePath, const QString& moduleName, const ModuleText& text,
                      const DiskState& disk)
{
    mFilePath = filePath;
    mFormat = text.format;
    mDisk = disk;
    mDiskFromSave = false;
    SetModuleName(moduleName);
    const ModuleText shown = SplitHeader(text);
    if (std::none_of(shown.text.begin(), shown.text.end(), IsDocumentStructure)) {
        setPlainText(shown.text);
    } else {
        document()->setUndoRedoEnabled(false);
        document()->clear();
        QTextCursor cursor(document());
        InsertCode(cursor, shown.text);
        document()->setUndoRedoEnabled(true);
        moveCursor(QTextCursor::Start);
    }
    MarkLines(shown.lineEnds);
    document()->setModified(false);
    // Emptying a document may signal a change without signalling it undone.
    UpdateTitle();
    UpdatePlace();
}

// Records a successful write. lineEnds is the full list that LineEnds gave, header ends first, so
// those are skipped and the shown lines are numbered again as they now are in the file.
void CodeEditor::Saved(const QString& filePath, const QString& moduleName, const ModuleFormat& format,
                       const QStringList& lineEnds, const DiskState& disk)
{
    mFilePath = filePath;
    mFormat = format;
    mDisk = disk;
    mDiskFromSave = true;
    SetModuleName(moduleName);
    // The header is written as it was; its ends lead the list.
    MarkLines(lineEnds.mid(HiddenLineCount()));
    document()->setModified(false);
    UpdateTitle();
}

// Stores each shown line's end, with empty entries turned into the format's end, and gives each
// block its index as user state, or -1 when the list was cleared. Example: ends ["\r\n", "\n"]
// under a default "\r\n" are kept, and the blocks get 0 and 1.
void CodeEditor::MarkLines(const QStringList& lineEnds)
{
    // Spelled out, and forgotten where they turn out all alike.
    mLineEnds.clear();
    for (const QString& end : lineEnds)
        mLineEnds.append(end.isEmpty() ? mFormat.lineEnd : end);
    if (std::all_of(mLineEnds.begin(), mLineEnds.end(), [this](const QString& end) { return end == mFormat.lineEnd; }))
        mLineEnds.clear();
    int line = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next(), ++line)
        block.setUserState(mLineEnds.isEmpty() ? -1 : line);
}

// Puts the header's ends before the shown lines' ends. When the shown list is empty, meaning the
// default everywhere, and every header end is the default too, the empty list alone is returned.
QStringList CodeEditor::LineEnds() const
{
    QStringList shown = ShownLineEnds();
    if (mHeader.isEmpty()
        || (shown.isEmpty() && std::all_of(mHeaderEnds.begin(), mHeaderEnds.end(),
                                           [this](const QString& end) { return end == mFormat.lineEnd; })))
        return shown;
    // An empty list past the header means the file's first kind for every shown line.
    return mHeaderEnds + shown;
}

// Gives one entry per break between blocks, plus one when the format ends the last line; an empty
// entry means the format's end.
QStringList CodeEditor::ShownLineEnds() const
{
    if (mLineEnds.isEmpty())
        return {};
    // Each line carries its number in the file (-1 for a new line). Qt keeps
    // the number with one part of a line that is split, or of two lines that
    // are joined, so a break is judged by the numbers on both sides of it.
    QStringList ends;
    QTextBlock previous = document()->firstBlock();
    for (QTextBlock block = previous.next(); block.isValid(); previous = block, block = block.next()) {
        const int before = previous.userState();
        const int after = block.userState();
        if (before >= 0 && after > before)
            ends.append(mLineEnds.value(before)); // the break after `before`; lines between it and `after` went
        else if (before < 0 && after >= 1)
            ends.append(mLineEnds.value(after - 1)); // new lines before `after`: its break is the last
        else
            ends.append(QString());
    }
    if (mFormat.finalLineEnd)
        ends.append(mLineEnds.last());
    return ends;
}

// The hidden header comes first; lines are joined with '\n' alone, and EncodeModuleFile applies
// the real line ends.
QString CodeEditor::Text() const
{
    // Block by block: the document's plain text would turn no-break spaces
    // into plain ones.
    QStringList lines = mHeader;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        lines.append(LineText(block));
    return lines.join(u'\n');
}

// --- CodeWindows

CodeWindows::CodeWindows(QObject* parent)
    : QObject(parent)
{
    // The default asks with a save dialog: a new module suggests its name plus ".bas" in the
    // current folder, a filed one its own path. An empty answer means no save.
    askSavePath = [](CodeEditor* window) {
        const QString suggested = window->FilePath().isEmpty()
            ? QDir::current().filePath(window->ModuleName() + QStringLiteral(".bas"))
            : window->FilePath();
        return QFileDialog::getSaveFileName(window, QStringLiteral("Save %1 As").arg(window->ModuleName()),
                                            suggested,
                                            QStringLiteral("Modules (*.bas *.cls *.frm);;All files (*)"));
    };
}

CodeWindows::~CodeWindows()
{
    // Deletes the windows still open.
    CloseAll();
}

// The filter routes each window's activation and close events through eventFilter. mAll keeps
// creation order; the window joins mRecent only when MakeActive is called.
CodeEditor* CodeWindows::CreateWindow(const QString& moduleName)
{
    auto* window = new CodeEditor(moduleName);
    window->installEventFilter(this);
    mAll.append(window);
    return window;
}

// Example: an area 1920x1040 at the origin and a main window ending at y 699 leave 340 points
// below, so the free area starts at 700. There are 340 / 3 / 24 = 4 steps, and the sixth window
// opened (mOpened 5) is shifted 24 points. The size is cut so that the shifted window stays inside
// the free area.
QRect CodeWindows::PlaceForNew(const QRect& area, const QRect& avoid, QSize size) const
{
    // Below the main window where the screen has room for a useful window
    // there (a few lines of code and the status bar: at twice the scale a
    // 1024x768 screen has 190 points below the main window), else at the
    // free area's top left; each new window a step on.
    constexpr int kMinHeight = 150;
    QRect free = area;
    if (avoid.isValid() && area.bottom() - avoid.bottom() >= kMinHeight)
        free.setTop(avoid.bottom() + 1);
    const int step = 24;
    const int steps = qMax(1, qMin(free.width(), free.height()) / 3 / step);
    const int shift = (mOpened % steps) * step;
    QRect place(free.topLeft() + QPoint(shift, shift), size.boundedTo(free.size() - QSize(shift, shift)));
    return place;
}

// Places, activates and shows a new window. It is made active before it is shown, so Active()
// returns it at once, and mOpened moves on so the next window steps further.
void CodeWindows::ShowNew(CodeEditor* window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame is not known before the window is shown: room for a title bar.
        // (move() places the frame's corner, resize() sizes the inside.)
        constexpr int kFrame = 32;
        const QRect avoid = avoidRect ? avoidRect() : QRect();
        const QRect place = PlaceForNew(screen->availableGeometry(), avoid, window->size() + QSize(0, kFrame));
        window->resize(place.size() - QSize(0, kFrame));
        window->move(place.topLeft());
    }
    ++mOpened;
    MakeActive(window);
    window->show();
    window->activateWindow();
}

CodeEditor* CodeWindows::NewWindow()
{
    // New modules are named Module1, Module2 and so on, from a counter that only grows.
    CodeEditor* window = CreateWindow(QStringLiteral("Module%1").arg(mNextModule));
    ++mNextModule;
    ShowNew(window);
    return window;
}

CodeEditor* CodeWindows::NewFileWindow(const QString& filePath)
{
    const QString path = QFileInfo(filePath).absoluteFilePath();
    const QString name = QFileInfo(path).completeBaseName();
    CodeEditor* window = CreateWindow(name);
    // An empty text and an unknown disk state: the file need not exist yet, and the first save
    // asks nothing about changes on disk.
    window->Load(path, name, ModuleText{}, DiskState{});
    ShowNew(window);
    return window;
}

namespace {

// Margins are measured from the window's current frame and inner geometry; the window is restored
// first, then its inside resized and its frame corner moved. Example: outer 400x300 with margins
// 1, 30, 1, 1 gives an inside of 398x269.
void PlaceFrame(QWidget* window, const QRect& outer)
{
    // The frame (title bar and borders) is taken from the window's own size.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    if (window->isMinimized() || window->isMaximized())
        window->showNormal();
    window->resize(outer.size().shrunkBy(margins));
    window->move(outer.topLeft());
}

} // namespace

void CodeWindows::Tile(const QRect& area)
{
    const QList<CodeEditor*> windows = WindowsByAge();
    if (windows.isEmpty())
        return;
    // A grid as square as the area allows, filled row by row.
    const int n = int(windows.size());
    // Columns are about ceil(sqrt(n * width / height / 1.5)). Example: 5 windows in 1500x1000 give
    // sqrt(5) rounded up, 3 columns and 2 rows; the first row's windows are 500 wide and the last
    // row's two 750.
    const int columns = qMax(1, int(std::ceil(std::sqrt(double(n) * area.width() / qMax(1, area.height()) / 1.5))));
    const int cols = qMin(columns, n);
    const int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
        const int r = i / cols;
        const int c = i % cols;
        // The last row's windows share its whole width.
        const int inRow = r == rows - 1 ? n - r * cols : cols;
        // Edges come from integer division of the whole area, so neighbouring windows share their
        // edges with no gaps.
        const int left = area.left() + area.width() * c / inRow;
        const int right = area.left() + area.width() * (c + 1) / inRow;
        const int top = area.top() + area.height() * r / rows;
        const int bottom = area.top() + area.height() * (r + 1) / rows;
        PlaceFrame(windows[i], QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
    Active()->raise();
}

void CodeWindows::Cascade(const QRect& area)
{
    const QList<CodeEditor*> windows = WindowsByAge();
    if (windows.isEmpty())
        return;
    constexpr int kStep = 28;
    // Two thirds of the area, but not below 320x200 unless the area itself is smaller.
    const QSize size(qMax(area.width() * 2 / 3, qMin(area.width(), 320)), qMax(area.height() * 2 / 3, qMin(area.height(), 200)));
    // How many steps fit before a window would leave the area; further windows start again at the
    // corner. Example: 1200x900 gives 800x600 windows and min(400, 300) / 28 + 1 = 11 places.
    const int room = qMax(1, qMin(area.width() - size.width(), area.height() - size.height()) / kStep + 1);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const int shift = int(i % room) * kStep;
        PlaceFrame(windows[i], QRect(area.topLeft() + QPoint(shift, shift), size));
        windows[i]->raise();
    }
    // The active window stays the active one, in front.
    Active()->raise();
    Active()->activateWindow();
}

CodeEditor* CodeWindows::OpenFile(const QString& filePath)
{
    const QString path = QFileInfo(filePath).absoluteFilePath();
    for (CodeEditor* window : Windows()) {
        // A file already open only brings its window forward, so it is never open in two windows.
        if (!window->FilePath().isEmpty() && QFileInfo(window->FilePath()) == QFileInfo(path)) {
            MakeActive(window);
            window->raise();
            window->activateWindow();
            return window;
        }
    }
    QByteArray bytes;
    DiskState disk;
    QString reason;
    if (!ReadModuleBytes(path, bytes, disk, reason)) {
        ReportHostError(QStringLiteral("The file %1 could not be read: %2.").arg(Shown(path), reason));
        return nullptr;
    }
    // Decoded, then named from its text and path; a file that cannot be read is reported and gives
    // null with no window made.
    const ModuleText text = DecodeModuleFile(bytes);
    const QString name = ModuleNameOf(text.text, path);
    CodeEditor* window = CreateWindow(name);
    window->Load(path, name, text, disk);
    ShowNew(window);
    emit FileUsed(path);
    return window;
}

bool CodeWindows::Save(CodeEditor* window)
{
    if (!window)
        return false;
    if (window->FilePath().isEmpty()) {
        const QString path = askSavePath ? askSavePath(window) : QString();
        // A module with no file asks for a path first; an empty answer saves nothing and returns
        // false.
        return !path.isEmpty() && SaveAs(window, path);
    }
    return SaveAs(window, window->FilePath());
}

// Asks before overwriting only when saving to the file last loaded or saved, whose state is known,
// which still exists, whose status differs, and whose bytes now differ or cannot be read. The
// cheap stat comes before any rereading.
bool CodeWindows::MaySaveOver(CodeEditor* window, const QString& path)
{
    const DiskState disk = window->Disk();
    if (!disk.known || QFileInfo(path) != QFileInfo(window->FilePath()))
        return true;
    struct stat status {};
    // A file that is gone loses nothing when it is written again.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || SameStatus(disk, status))
        return true;
    // Touched, or written again with the same bytes: nothing would be lost either.
    QByteArray bytes;
    DiskState now;
    QString reason;
    if (ReadModuleBytes(path, bytes, now, reason) && now.hash == disk.hash)
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Host IDE"),
                    QStringLiteral("%1 was changed by another program since it was %2. Save over it?")
                        .arg(Shown(path), window->DiskStateFromSave() ? QStringLiteral("last saved")
                                                                      : QStringLiteral("opened")),
                    QMessageBox::Save | QMessageBox::Cancel, window);
    box.setInformativeText(QStringLiteral("Saving replaces the other program's version of the file with this window's text."));
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Save;
}

bool CodeWindows::SaveAs(CodeEditor* window, const QString& filePath)
{
    if (!window || filePath.isEmpty())
        return false;
    const QString path = QFileInfo(filePath).absoluteFilePath();
    const QString shown = Shown(path);
    struct stat status {};
    // An existing path that is not a regular file is refused before anything is asked or written.
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        ReportHostError(QStringLiteral("The file %1 could not be saved: %2.")
                            .arg(shown, platform::NotARegularFile(status.st_mode)));
        return false;
    }
    if (!MaySaveOver(window, path))
        return false;
    const QString text = window->Text();
    ModuleFormat format = window->Format();
    // The first character the encoding cannot hold is shown with its place; only reply 6 to the
    // question switches the save to UTF-8, and any other reply leaves the file and the window as
    // they are.
    if (const auto bad = FindUnencodable(text, format.encoding)) {
        // Never write a character that the file cannot hold as something else:
        // offer UTF-8, or leave the file as it is.
        const int reply = platform::Desktop().MsgBox(
            QStringLiteral("%1 is written in %2, which cannot hold the character \"%3\" (line %4, column %5) "
                           "and perhaps others.\n\nSave the file in UTF-8 instead?")
                .arg(shown, EncodingName(format.encoding), bad->character)
                .arg(bad->line)
                .arg(bad->column),
            4 + 48, QStringLiteral("Host IDE"));
        if (reply != 6)
            return false;
        format.encoding = FileEncoding::Utf8;
    }
    const QStringList lineEnds = window->LineEnds();
    const QByteArray bytes = EncodeModuleFile(text, format, lineEnds);
    QString reason;
    // Should writing fail, the window keeps its text and its modified mark, and nothing it knows
    // of the file changes.
    if (!platform::ReplaceFileBytes(path, bytes, reason)) {
        ReportHostError(QStringLiteral("The file %1 could not be saved: %2.\n\nThe file is as it was; the code "
                                       "window keeps its changes.")
                            .arg(shown, reason));
        return false;
    }
    DiskState disk;
    // The new state hashes the bytes just written; if the stat fails the state stays unknown, and
    // the next save skips the change check.
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        disk = StateOf(status, bytes);
    const bool renamed = QFileInfo(path) != QFileInfo(window->FilePath());
    // The module is named anew only on a first save or a save under another path.
    window->Saved(path, renamed || window->FilePath().isEmpty() ? ModuleNameOf(text, path) : window->ModuleName(),
                  format, lineEnds, disk);
    emit FileUsed(path);
    return true;
}

// True when there is nothing to lose, after Discard, or after a successful save; false on Cancel,
// on closing the box, or when saving fails.
bool CodeWindows::MaybeSave(CodeEditor* window)
{
    if (!window || !window->Modified())
        return true;
    const QString name = window->FilePath().isEmpty() ? window->ModuleName()
                                                      : QDir::toNativeSeparators(window->FilePath());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Host IDE"),
                    QStringLiteral("Save the changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: return Save(window);
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

// Asks window by window, most recent first, and stops at the first refusal; windows already saved
// stay saved.
bool CodeWindows::MaybeSaveAll()
{
    for (CodeEditor* window : Windows()) {
        if (!MaybeSave(window))
            return false;
    }
    return true;
}

// mRecent holds guarded pointers, so a deleted window reads as null and is passed over.
CodeEditor* CodeWindows::Active() const
{
    for (const auto& window : mRecent) {
        if (window)
            return window;
    }
    return nullptr;
}

QList<CodeEditor*> CodeWindows::Windows() const
{
    QList<CodeEditor*> open;
    for (const auto& window : mRecent) {
        if (window)
            open.append(window);
    }
    return open;
}

// The open windows in creation order, as Tile and Cascade lay them out.
QList<CodeEditor*> CodeWindows::WindowsByAge() const
{
    QList<CodeEditor*> open;
    for (const auto& window : mAll) {
        if (window)
            open.append(window);
    }
    return open;
}

void CodeWindows::CloseAll()
{
    // The windows are deleted directly, so no close event and no save question reaches them.
    const QList<CodeEditor*> open = Windows();
    for (CodeEditor* window : open)
        delete window;
    mRecent.clear();
    mAll.clear();
}

// Activation moves a window to the front of mRecent; a close that MaybeSave refuses is ignored and
// the window stays. An accepted close deletes the window, as each has WA_DeleteOnClose.
bool CodeWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* window = qobject_cast<CodeEditor*>(watched)) {
        if (event->type() == QEvent::WindowActivate) {
            MakeActive(window);
        } else if (event->type() == QEvent::Close && !MaybeSave(window)) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CodeWindows::MakeActive(CodeEditor* window)
{
    // Drops null pointers and the window itself before prepending it, so the list runs most recent
    // first and holds each window once.
    mRecent.removeIf([window](const QPointer<CodeEditor>& p) { return !p || p == window; });
    mRecent.prepend(window);
}

} // namespace hostide
