#include "codewindows.h"

#include "code_limits.h"
#include "desktop.h"
#include "file_io.h"
#include "objectmodel.h"

#include <QCloseEvent>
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
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostide {

// --- characters that a text document keeps for itself

namespace {

constexpr char16_t kStandIn = u'\uFFFD';
// The character that a stand-in stands for, in its character format.
constexpr int kHeldCharacter = QTextFormat::UserProperty + 1;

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
        cursor.insertText(text.mid(from, i - from), plain);
        QTextCharFormat held = plain;
        held.setProperty(kHeldCharacter, uint(text[i].unicode()));
        cursor.insertText(QString(QChar(kStandIn)), held);
        from = i + 1;
    }
    cursor.insertText(text.mid(from), plain);
}

// --- module files on disk

namespace {

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString TooLarge()
{
    return QStringLiteral("it is larger than %1 MiB, the most that a module may hold")
        .arg(codegen::kMaxModuleBytes >> 20);
}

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
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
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
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &status) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
    reason = platform::NotARegularFile(status.st_mode);
    if (!reason.isEmpty())
        return false;
    QByteArray data;
    data.reserve(qsizetype(qMin<quint64>(quint64(status.st_size), codegen::kMaxModuleBytes)));
    // The file may grow while it is read.
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            reason = qt_error_string(errno);
            return false;
        }
        if (got == 0)
            break;
        if (quint64(data.size()) + quint64(got) > codegen::kMaxModuleBytes) {
            reason = TooLarge();
            return false;
        }
        data.append(chunk, got);
    }
    if (::fstat(fd, &status) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
    bytes = data;
    state = StateOf(status, bytes);
    return true;
}

} // namespace

// --- CodeEditor

CodeEditor::CodeEditor(const QString& moduleName)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleDescription(QStringLiteral("Code window"));
    SetModuleName(moduleName);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Code is indented with tabs; show a tab as four columns, as code editors do.
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    resize(560, 360);
    // What is typed or pasted just after a stand-in would take its format,
    // and a U+FFFD typed there would be written as the held character.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (textCursor().hasSelection() || !currentCharFormat().hasProperty(kHeldCharacter))
            return;
        QTextCharFormat plain = currentCharFormat();
        plain.clearProperty(kHeldCharacter);
        setCurrentCharFormat(plain); // without a selection: only what comes next
    });
}

void CodeEditor::SetModuleName(const QString& name)
{
    mModuleName = name;
    setObjectName(name);
    setWindowTitle(QStringLiteral("%1 (Code)").arg(name));
    setAccessibleName(windowTitle());
}

void CodeEditor::Load(const QString& filePath, const QString& moduleName, const ModuleText& text,
                      const DiskState& disk)
{
    mFilePath = filePath;
    mFormat = text.format;
    mDisk = disk;
    mDiskFromSave = false;
    SetModuleName(moduleName);
    if (std::none_of(text.text.begin(), text.text.end(), IsDocumentStructure)) {
        setPlainText(text.text);
    } else {
        document()->setUndoRedoEnabled(false);
        document()->clear();
        QTextCursor cursor(document());
        InsertCode(cursor, text.text);
        document()->setUndoRedoEnabled(true);
        moveCursor(QTextCursor::Start);
    }
    MarkLines(text.lineEnds);
    document()->setModified(false);
}

void CodeEditor::Saved(const QString& filePath, const QString& moduleName, const ModuleFormat& format,
                       const QStringList& lineEnds, const DiskState& disk)
{
    mFilePath = filePath;
    mFormat = format;
    mDisk = disk;
    mDiskFromSave = true;
    SetModuleName(moduleName);
    MarkLines(lineEnds);
    document()->setModified(false);
}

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

QStringList CodeEditor::LineEnds() const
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

QString CodeEditor::Text() const
{
    // Block by block: the document's plain text would turn no-break spaces
    // into plain ones.
    QStringList lines;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        lines.append(LineText(block));
    return lines.join(u'\n');
}

// --- CodeWindows

CodeWindows::CodeWindows(QObject* parent)
    : QObject(parent)
{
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
    CloseAll();
}

CodeEditor* CodeWindows::CreateWindow(const QString& moduleName)
{
    auto* window = new CodeEditor(moduleName);
    window->installEventFilter(this);
    return window;
}

CodeEditor* CodeWindows::NewWindow()
{
    CodeEditor* window = CreateWindow(QStringLiteral("Module%1").arg(mNextModule));
    ++mNextModule;
    MakeActive(window);
    window->show();
    window->activateWindow();
    return window;
}

CodeEditor* CodeWindows::OpenFile(const QString& filePath)
{
    const QString path = QFileInfo(filePath).absoluteFilePath();
    for (CodeEditor* window : Windows()) {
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
    const ModuleText text = DecodeModuleFile(bytes);
    const QString name = ModuleNameOf(text.text, path);
    CodeEditor* window = CreateWindow(name);
    window->Load(path, name, text, disk);
    MakeActive(window);
    window->show();
    window->activateWindow();
    emit FileUsed(path);
    return window;
}

bool CodeWindows::Save(CodeEditor* window)
{
    if (!window)
        return false;
    if (window->FilePath().isEmpty()) {
        const QString path = askSavePath ? askSavePath(window) : QString();
        return !path.isEmpty() && SaveAs(window, path);
    }
    return SaveAs(window, window->FilePath());
}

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
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        ReportHostError(QStringLiteral("The file %1 could not be saved: %2.")
                            .arg(shown, platform::NotARegularFile(status.st_mode)));
        return false;
    }
    if (!MaySaveOver(window, path))
        return false;
    const QString text = window->Text();
    ModuleFormat format = window->Format();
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
    if (!platform::ReplaceFileBytes(path, bytes, reason)) {
        ReportHostError(QStringLiteral("The file %1 could not be saved: %2.\n\nThe file is as it was; the code "
                                       "window keeps its changes.")
                            .arg(shown, reason));
        return false;
    }
    DiskState disk;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        disk = StateOf(status, bytes);
    const bool renamed = QFileInfo(path) != QFileInfo(window->FilePath());
    window->Saved(path, renamed || window->FilePath().isEmpty() ? ModuleNameOf(text, path) : window->ModuleName(),
                  format, lineEnds, disk);
    emit FileUsed(path);
    return true;
}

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

bool CodeWindows::MaybeSaveAll()
{
    for (CodeEditor* window : Windows()) {
        if (!MaybeSave(window))
            return false;
    }
    return true;
}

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

void CodeWindows::CloseAll()
{
    const QList<CodeEditor*> open = Windows();
    for (CodeEditor* window : open)
        delete window;
    mRecent.clear();
}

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
    mRecent.removeIf([window](const QPointer<CodeEditor>& p) { return !p || p == window; });
    mRecent.prepend(window);
}

} // namespace hostide
