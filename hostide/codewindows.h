// The host IDE's code windows: top-level text editors captioned like
// "Module1 (Code)". The most recently active one is the active code window.
// A window may hold a module file: it is read, saved and saved under another
// name here, and a window with unsaved changes asks before it closes.
#pragma once

#include "modulefile.h"

#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>

class QTextBlock;
class QTextCursor;

namespace hostide {

// A text document keeps three characters for its own structure: the paragraph
// separator U+2029 and the frame marks U+FDD0 and U+FDD1 would each become a
// line break. A code window shows such a character as U+FFFD whose format
// remembers it. These two convert at that boundary, so that the window's
// file and the add-ins' CodeModule see the real characters:
//
// one line of a code window as the file holds it,
QString LineText(const QTextBlock& block);
// and `text` (lines joined with "\n") inserted at the cursor.
void InsertCode(QTextCursor& cursor, const QString& text);

// A module file on disk as a code window last read or wrote it; a file that
// differs from it now was changed by another program.
struct DiskState {
    bool known = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    QByteArray hash; // of the bytes
};

// A code window and the file it holds (none for a new module).
class CodeEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeEditor(const QString& moduleName);

    QString ModuleName() const { return mModuleName; }
    QString FilePath() const { return mFilePath; }
    ModuleFormat Format() const { return mFormat; }
    bool Modified() const { return document()->isModified(); }

    // What the window's file was when the window last read or wrote it.
    DiskState Disk() const { return mDisk; }
    // Whether the window last wrote its file (else it read it).
    bool DiskStateFromSave() const { return mDiskFromSave; }

    // Shows `text` as the module `moduleName` of `filePath`, unmodified.
    void Load(const QString& filePath, const QString& moduleName, const ModuleText& text, const DiskState& disk);
    // The file now holds what the window shows, with `lineEnds` (LineEnds()).
    void Saved(const QString& filePath, const QString& moduleName, const ModuleFormat& format,
               const QStringList& lineEnds, const DiskState& disk);
    // The window's text with "\n" between lines, every character as typed.
    QString Text() const;
    // Where the file mixes kinds of line ends: the end to write after each
    // line (as EncodeModuleFile takes them). A line break between two lines
    // that stood together in the file keeps its kind; a new one (and one that
    // an edit beside it leaves in doubt) takes the file's first kind. Empty
    // when the file has one kind only.
    QStringList LineEnds() const;

private:
    void SetModuleName(const QString& name);
    // Remembers the file's line ends and marks each line with its number in
    // the file, which LineEnds() reads back.
    void MarkLines(const QStringList& lineEnds);

    QString mModuleName;
    QString mFilePath;
    ModuleFormat mFormat;
    DiskState mDisk;
    bool mDiskFromSave = false;
    QStringList mLineEnds; // of the file as last read or written, where it mixes kinds
};

class CodeWindows : public QObject {
    Q_OBJECT

public:
    explicit CodeWindows(QObject* parent = nullptr);
    ~CodeWindows() override;

    // Opens the next module's code window, shows it and makes it the active one.
    CodeEditor* NewWindow();
    // Opens `filePath` in a code window (the window that holds it already, if
    // one does) and makes it the active one. A file that cannot be read, that
    // is not a regular file (a pipe, a device, ...) or that is larger than a
    // module may be (codegen::kMaxModuleBytes) is reported by name and reason;
    // nullptr then. A pipe or device is never opened.
    CodeEditor* OpenFile(const QString& filePath);
    // Saves the window to its file (asking for a name when it has none);
    // false when nothing was saved (cancelled, refused, or the write failed,
    // each reported by name). When another program has changed the file since
    // the window read or wrote it, asks whether to save over it. The file is
    // replaced only by all of the window's bytes; on any failure it stays as
    // it was and the window keeps its changes.
    bool Save(CodeEditor* window);
    bool SaveAs(CodeEditor* window, const QString& filePath);
    // Before a window closes: with unsaved changes, asks Save, Discard or
    // Cancel; false when the window must stay open.
    bool MaybeSave(CodeEditor* window);
    // MaybeSave for every open window; false as soon as one must stay open.
    bool MaybeSaveAll();

    // The most recently active code window that is still open, or nullptr.
    CodeEditor* Active() const;
    // The open code windows, most recently active first.
    QList<CodeEditor*> Windows() const;
    // Closes every window without asking.
    void CloseAll();

    // Asks for the name to save a window under; empty when cancelled. A file
    // dialog unless replaced (tests).
    std::function<QString(CodeEditor*)> askSavePath;

signals:
    // A file was opened or saved under a name (for the recent files).
    void FileUsed(const QString& filePath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CodeEditor* CreateWindow(const QString& moduleName);
    // Whether the window may write its file: it is unchanged on disk, or the
    // user chose to save over another program's change.
    bool MaySaveOver(CodeEditor* window, const QString& path);
    void MakeActive(CodeEditor* window);

    QList<QPointer<CodeEditor>> mRecent; // most recently active first
    int mNextModule = 1;
};

} // namespace hostide
