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

namespace hostide {

// A code window and the file it holds (none for a new module).
class CodeEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeEditor(const QString& moduleName);

    QString ModuleName() const { return mModuleName; }
    QString FilePath() const { return mFilePath; }
    ModuleFormat Format() const { return mFormat; }
    bool Modified() const { return document()->isModified(); }

    // Shows `text` as the module `moduleName` of `filePath`, unmodified.
    void Load(const QString& filePath, const QString& moduleName, const ModuleText& text);
    // The file now holds what the window shows.
    void Saved(const QString& filePath, const QString& moduleName, const ModuleFormat& format);
    // The window's text with "\n" between lines, every character as typed.
    QString Text() const;

private:
    void SetModuleName(const QString& name);

    QString mModuleName;
    QString mFilePath;
    ModuleFormat mFormat;
};

class CodeWindows : public QObject {
    Q_OBJECT

public:
    explicit CodeWindows(QObject* parent = nullptr);
    ~CodeWindows() override;

    // Opens the next module's code window, shows it and makes it the active one.
    CodeEditor* NewWindow();
    // Opens `filePath` in a code window (the window that holds it already, if
    // one does) and makes it the active one. A file that cannot be read is
    // reported by name; nullptr then.
    CodeEditor* OpenFile(const QString& filePath);
    // Saves the window to its file (asking for a name when it has none);
    // false when nothing was saved (cancelled, refused, or the write failed,
    // each reported by name).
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
    void MakeActive(CodeEditor* window);

    QList<QPointer<CodeEditor>> mRecent; // most recently active first
    int mNextModule = 1;
};

} // namespace hostide
