// The host IDE's add-in object model, as the add-in sees it. The host owns
// every object; the add-in holds plain pointers that stay valid while it is
// connected. Every call may fail: it then throws platform::Error with a
// readable description, which the add-in traps where it must.
#pragma once

#include "desktop.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QtPlugin>

namespace vbide {

using platform::Error;

// Receives the clicks of a menu line.
class IMenuClickSink {
public:
    virtual ~IMenuClickSink() = default;
    virtual void AfterClick() = 0;
};

class MenuLine {
public:
    virtual ~MenuLine() = default;
    virtual QString Caption() const = 0;
    // Connects the line's click events to `sink`; returns the connection number.
    virtual qint32 ConnectEvents(IMenuClickSink* sink) = 0;
    virtual void DisconnectEvents(qint32 connectId) = 0;
};

class MenuLines {
public:
    virtual ~MenuLines() = default;
    virtual MenuLine* Add(const QString& caption) = 0;
    // Removes the line; the host's return value is of no use to callers.
    virtual bool Remove(MenuLine* line) = 0;
};

class Menu {
public:
    virtual ~Menu() = default;
    virtual MenuLines* MenuItems() = 0;
};

// The active code window is reached by a chain of four calls:
// Application::ActiveProject() -> Project::ActiveComponent() ->
// Component::CodeWindows(0) -> CodeWindow::Caption().
class CodeWindow {
public:
    virtual ~CodeWindow() = default;
    virtual QString Caption() = 0;
    // The window system's handle of the window, where the host knows it (a
    // host whose code window is another program's window); 0 when the
    // window is found by its caption. The host IDE's windows have none.
    virtual platform::WindowHandle HWnd() { return 0; }
};

// The text of a module, line by line. Lines count from 1; a line's text never
// holds its line end, and texts of several lines are joined with CR LF
// whatever line ends the module's file has.
class CodeModule {
public:
    virtual ~CodeModule() = default;
    virtual qint32 CountOfLines() = 0;
    // `count` lines from `startLine` on, joined with CR LF; fails for lines
    // outside the module.
    virtual QString Lines(qint32 startLine, qint32 count) = 0;
    // Replaces the text of one line; `code` may hold line breaks (any style),
    // which split it into several lines.
    virtual void ReplaceLine(qint32 line, const QString& code) = 0;
    virtual void DeleteLines(qint32 startLine, qint32 count = 1) = 0;
    // Inserts `code` (line breaks split it) as lines before `line`;
    // CountOfLines() + 1 appends.
    virtual void InsertLines(qint32 line, const QString& code) = 0;
};

// Where the user is in a code window. Lines and columns count from 1; a column
// counts characters (Unicode code points; a tab is one character), not screen
// columns or bytes. The end of a selection is just past its last character; an
// empty selection (start equal to end) is the cursor. A column may stand one
// past the line's last character (the line's end).
struct CodeSelection {
    qint32 startLine = 1;
    qint32 startColumn = 1;
    qint32 endLine = 1;
    qint32 endColumn = 1;
    bool Empty() const { return startLine == endLine && startColumn == endColumn; }
    bool operator==(const CodeSelection&) const = default;
};

class CodePane {
public:
    virtual ~CodePane() = default;
    virtual void GetSelection(qint32& startLine, qint32& startColumn, qint32& endLine, qint32& endColumn) = 0;
    // Selects the range (start before end, or the same place for the cursor);
    // fails for a place outside the module. The pane is not activated.
    virtual void SetSelection(qint32 startLine, qint32 startColumn, qint32 endLine, qint32 endColumn) = 0;
    virtual vbide::CodeModule* CodeModule() = 0;
    virtual CodeWindow* Window() = 0;
};

class Component {
public:
    virtual ~Component() = default;
    virtual CodeWindow* CodeWindows(qint32 index) = 0;
};

class Project {
public:
    virtual ~Project() = default;
    virtual Component* ActiveComponent() = 0;
};

class Application {
public:
    virtual ~Application() = default;
    virtual Menu* AddInMenu() = 0;
    virtual Project* ActiveProject() = 0;
    // The pane of the active code window; nullptr when no code window is open.
    // The pane stays with its window: once that window is closed, its calls fail.
    virtual CodePane* ActiveCodePane() = 0;
};

// The caption of the active code window through the chain of four calls;
// empty when there is none. Throws Error when a call fails.
QString ActiveCodeWindowCaption(Application* app);

// The pane's selection in one call. Throws Error when the call fails.
CodeSelection SelectionOf(CodePane& pane);

// Where the UTF-16 index of column `column` (see CodeSelection) of `line` is;
// -1 when the column lies beyond the line's end.
qsizetype ColumnIndex(const QString& line, qint32 column);
// The column of the UTF-16 index `index` of `line`.
qint32 ColumnAt(const QString& line, qsizetype index);

// The text of `range` of the module, lines joined with CR LF. Throws Error
// when the range lies outside the module or a call fails.
QString TextOfRange(CodeModule& module, const CodeSelection& range);

// The active code window through the first three calls of the chain; none
// when there is none. Throws Error when a call fails.
CodeWindow* ActiveCodeWindow(Application* app);

// What an add-in plugin hands the host: its connector.
class IConnector {
public:
    virtual ~IConnector() = default;
    virtual void ConnectAddIn(Application* vbInst) = 0;
    virtual void DisconnectAddIn(qint16& rnMode) = 0;
};

// The plugin's factory, found through Qt's plugin loader. The plugin's
// metadata names the class identifier: {"ClassId": "Project.clsConnector"}.
class IAddInFactory {
public:
    virtual ~IAddInFactory() = default;
    virtual IConnector* CreateConnector() = 0; // caller owns the result
};

} // namespace vbide

#define VBIDE_ADDIN_FACTORY_IID "org.tolva.HostIde.AddInFactory/1.0"
Q_DECLARE_INTERFACE(vbide::IAddInFactory, VBIDE_ADDIN_FACTORY_IID)
