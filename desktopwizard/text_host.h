// A text that the wizard edits outside any host IDE (what an editor filters
// through the program, or the clipboard's text), as the host's object model:
// one code window whose module holds the text's lines and whose cursor
// stands where the wizard is to read a message box. The wizard reads it as
// it reads the host IDE's active code pane; nothing is pasted into it.
#pragma once

#include "vbide.h"

#include <QString>
#include <QStringList>

namespace desktopwizard {

class TextHost : public vbide::Application,
                 private vbide::Project,
                 private vbide::Component,
                 private vbide::CodeWindow,
                 private vbide::CodePane,
                 private vbide::CodeModule {
public:
    // `text`'s lines end at CR LF, a lone CR or a lone LF; `caption` names
    // the window as "<place> (Code)" names a module's.
    TextHost(const QString& text, QString caption);

    vbide::Menu* AddInMenu() override { return nullptr; }
    vbide::Project* ActiveProject() override { return this; }
    vbide::CodePane* ActiveCodePane() override { return this; }

    // The text as the wizard reads it: its lines joined with CR LF.
    QString ModuleText() const { return mLines.join(QStringLiteral("\r\n")); }
    // Puts the cursor at the start of line `line`.
    void SetCursor(qint32 line) { mSelection = {line, 1, line, 1}; }

    // Where each line starts in the text given, and the text's length after
    // the last: an index into that text for a line and column (see
    // vbide::CodeSelection); -1 for a place outside it.
    qsizetype IndexOf(qint32 line, qint32 column) const;
    // The line break that ends line `line`; empty for the last line when the
    // text does not end with one.
    QString LineEnd(qint32 line) const;

private:
    vbide::Component* ActiveComponent() override { return this; }
    vbide::CodeWindow* CodeWindows(qint32 index) override { return index == 0 ? this : nullptr; }
    QString Caption() override { return mCaption; }

    void GetSelection(qint32& startLine, qint32& startColumn, qint32& endLine, qint32& endColumn) override;
    void SetSelection(qint32 startLine, qint32 startColumn, qint32 endLine, qint32 endColumn) override;
    vbide::CodeModule* CodeModule() override { return this; }
    vbide::CodeWindow* Window() override { return this; }

    qint32 CountOfLines() override { return qint32(mLines.size()); }
    QString Lines(qint32 startLine, qint32 count) override;
    // The text is read, never written: these fail.
    void ReplaceLine(qint32 line, const QString& code) override;
    void DeleteLines(qint32 startLine, qint32 count) override;
    void InsertLines(qint32 line, const QString& code) override;

    QString mCaption;
    QStringList mLines;    // without their line breaks
    QStringList mLineEnds; // the break after each line
    QList<qsizetype> mStarts;
    qsizetype mLength = 0;
    vbide::CodeSelection mSelection;
};

} // namespace desktopwizard
