// The host IDE's code windows: top-level text editors captioned like
// "Module1 (Code)". The most recently active one is the active code window.
// A window may hold a module file: it is read, saved and saved under another
// name here, and a window with unsaved changes asks before it closes.
//
// A module file's leading header (its `Attribute VB_...` lines, and for a
// class or form the VERSION line and the description before them) is not
// shown: the window holds the code below it, and the header is written back
// before that code byte for byte. Line numbers stay the file's own, hidden
// lines included: the status bar, Go to Line and the add-ins' CodeModule and
// CodePane all count the lines as the file has them, so the first line shown
// of a module with one Attribute line is line 2.
#pragma once

#include "modulefile.h"

#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTextBlock;
class QTextCursor;
class QWidget;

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

// How many lines at the top of a module file (its lines, without line ends)
// are its header: the first run of `Attribute VB_` lines, and before them a
// class's or form's VERSION line with its BEGIN ... END description and
// Object lines. None when the run is missing, when anything else comes
// before it, or when no line follows it (a module of attributes only shows them).
int HeaderLineCount(const QStringList& lines);

class VbHighlighter;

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
    // "Module1 (Code)": the window's title without its unsaved-changes mark.
    QString Caption() const;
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
    // The module's text as its file holds it, with "\n" between lines: the
    // hidden header, then the window's lines, every character as typed.
    QString Text() const;
    // Where the file mixes kinds of line ends: the end to write after each
    // line (as EncodeModuleFile takes them). A line break between two lines
    // that stood together in the file keeps its kind; a new one (and one that
    // an edit beside it leaves in doubt) takes the file's first kind. Empty
    // when the file has one kind only.
    QStringList LineEnds() const;
    // The lines of the file's header that the window does not show.
    QStringList HiddenLines() const { return mHeader; }
    int HiddenLineCount() const { return int(mHeader.size()); }
    // The file's line number of a line of the window, and back (-1 when the
    // line is hidden or past the end).
    int FileLine(const QTextBlock& block) const;
    QTextBlock BlockOfFileLine(int line) const;

    // The cursor's place as the status bar shows it: "Ln 12, Col 5".
    QString CursorPlace() const;
    // The find and replace bar; Ctrl+F and Ctrl+H.
    void ShowFind(bool replace);
    // Selects the next (or previous) match of the find bar's text, from the
    // cursor on, wrapping at the end; false when there is none.
    bool FindNext(bool backward = false);
    // Replaces the selected match and selects the next one.
    bool ReplaceNext();
    // Replaces every match in one step that Undo takes back; the count.
    int ReplaceAll();
    // The Go to Line field (Ctrl+G), and going to a line of the file.
    void ShowGoToLine();
    bool GoToLine(int line);
    // The find bar's fields and the status bar (tests).
    QLineEdit* FindField() const { return mFindText; }
    QLineEdit* ReplaceField() const { return mReplaceText; }
    QLineEdit* LineField() const { return mLineText; }
    QCheckBox* MatchCaseBox() const { return mMatchCase; }
    QCheckBox* WholeWordBox() const { return mWholeWord; }
    QStatusBar* StatusBar() const { return mStatus; }
    QLabel* PlaceLabel() const { return mPlace; }
    VbHighlighter* Highlighter() const { return mHighlighter; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SetModuleName(const QString& name);
    void UpdateTitle();
    void SetTabStops();
    void UpdatePlace();
    // Lays out the bar below the text: find, replace and go-to rows and the status bar.
    void BuildPanel();
    void LayOutPanel();
    void HideBars();
    // Splits the file's text into the hidden header and the shown lines:
    // sets mHeader and mHeaderEnds, returns the shown part and its ends.
    ModuleText SplitHeader(const ModuleText& text);
    // Remembers the file's line ends and marks each line with its number in
    // the file, which LineEnds() reads back.
    void MarkLines(const QStringList& lineEnds);
    // LineEnds() of the shown lines alone.
    QStringList ShownLineEnds() const;

    QString mModuleName;
    QString mFilePath;
    ModuleFormat mFormat;
    DiskState mDisk;
    bool mDiskFromSave = false;
    QStringList mLineEnds; // of the file as last read or written, where it mixes kinds
    QStringList mHeader;     // the hidden lines at the top of the file
    QStringList mHeaderEnds; // the line end after each of them, spelled out
    VbHighlighter* mHighlighter = nullptr;
    QWidget* mPanel = nullptr;
    QWidget* mFindRow = nullptr;
    QWidget* mReplaceRow = nullptr;
    QWidget* mGoToRow = nullptr;
    QLineEdit* mFindText = nullptr;
    QLineEdit* mReplaceText = nullptr;
    QLineEdit* mLineText = nullptr;
    QLabel* mLineRange = nullptr;
    QCheckBox* mMatchCase = nullptr;
    QCheckBox* mWholeWord = nullptr;
    QStatusBar* mStatus = nullptr;
    QLabel* mPlace = nullptr;
    QList<QAction*> mEditActions; // Find, Find Next, ..., for the context menu
};

class CodeWindows : public QObject {
    Q_OBJECT

public:
    explicit CodeWindows(QObject* parent = nullptr);
    ~CodeWindows() override;

    // Opens the next module's code window, shows it and makes it the active one.
    CodeEditor* NewWindow();
    // A new, empty module that will be saved as `filePath` (a file that does
    // not exist yet), named after it.
    CodeEditor* NewFileWindow(const QString& filePath);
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
    // The same in the order they were opened (the Window menu's order).
    QList<CodeEditor*> WindowsByAge() const;
    // Closes every window without asking.
    void CloseAll();
    // Arranges the open windows over `area` (the screen's free part): side by
    // side, or overlapping from its top left corner, each a step further.
    void Tile(const QRect& area);
    void Cascade(const QRect& area);
    // Where a new window goes: below `avoid` (the main window's frame) where
    // there is room, inside `area` always, a step on from the last one.
    QRect PlaceForNew(const QRect& area, const QRect& avoid, QSize size) const;
    // The rectangle that new windows keep clear of; none by default.
    std::function<QRect()> avoidRect;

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
    void ShowNew(CodeEditor* window);

    QList<QPointer<CodeEditor>> mRecent; // most recently active first
    QList<QPointer<CodeEditor>> mAll;    // in the order they opened
    int mNextModule = 1;
    int mOpened = 0; // windows opened so far, for the step between new ones
};

} // namespace hostide
