// A recording fake of the host IDE's object model for the connector's tests.
// Every call is logged; the call named in `failAt` throws instead. Where the
// host itself refuses a call (an unknown connection number), so does the fake.
#pragma once

#include "vbide.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace fakehost {

// One log is shared by every object of an Application, so `calls` holds the order of calls across
// the whole object tree.
struct Log {
    QStringList calls;
    QString failAt;           // the call that throws, e.g. "Add"
    bool failWithStd = false; // throw a std::runtime_error instead of platform::Error

    // Records `name`, or `name(args)` when args is not null, and throws only after recording, so a
    // failing call still shows in `calls`. Every call of the `failAt` name throws, not just the
    // first.
    void Call(const QString& name, const QString& args = QString())
    {
        calls.append(args.isNull() ? name : name + u'(' + args + u')');
        if (name != failAt)
            return;
        if (failWithStd)
            throw std::runtime_error((name + QStringLiteral(" broke")).toStdString());
        throw platform::Error(name + QStringLiteral(" failed"));
    }
};

// Like the host's own lines: connection numbers are handed out from one
// counter of the menu, and disconnecting a number the line does not have fails.
class Line : public vbide::MenuLine {
public:
    // `nextConnectId` refers to the counter held by Lines, so ids are unique across the lines of
    // one menu: the first ConnectEvents on any line gets 42, the next 43.
    Line(Log& log, const QString& caption, qint32& nextConnectId)
        : mLog(log), mCaption(caption), mNextConnectId(nextConnectId)
    {
    }
    QString Caption() const override { return mCaption; }
    // A null sink throws after being logged and takes no id. The same sink connected twice gets
    // two entries.
    qint32 ConnectEvents(vbide::IMenuClickSink* sink) override
    {
        mLog.Call(QStringLiteral("ConnectEvents"));
        if (!sink)
            throw platform::Error(QStringLiteral("No object was given to receive the clicks of the menu line."));
        const qint32 id = mNextConnectId++;
        connections.append({id, sink});
        return id;
    }
    // Removes the first entry with that id. An unknown or already removed id throws, so a second
    // disconnect of one number fails.
    void DisconnectEvents(qint32 connectId) override
    {
        mLog.Call(QStringLiteral("DisconnectEvents"), QString::number(connectId));
        for (qsizetype i = 0; i < connections.size(); ++i) {
            if (connections[i].first == connectId) {
                connections.removeAt(i);
                return;
            }
        }
        throw platform::Error(QStringLiteral("The menu line \"%1\" has no connection number %2.")
                                  .arg(mCaption)
                                  .arg(connectId));
    }
    // Walks a copy, so a sink that disconnects or connects inside AfterClick does not change the
    // list being walked. Click itself is not logged.
    void Click()
    {
        const auto current = connections;
        for (const auto& connection : current)
            connection.second->AfterClick();
    }
    // The one sink connected to the line; none when there is none or several.
    vbide::IMenuClickSink* Sink() const { return connections.size() == 1 ? connections.first().second : nullptr; }

    // Pairs of id and sink, in connection order. The sinks are not owned.
    QList<QPair<qint32, vbide::IMenuClickSink*>> connections;

private:
    Log& mLog;
    QString mCaption;
    qint32& mNextConnectId;
};

class Lines : public vbide::MenuLines {
public:
    explicit Lines(Log& log) : mLog(log) {}
    // The vector owns the Line; the returned pointer stays valid until Remove erases it.
    vbide::MenuLine* Add(const QString& caption) override
    {
        mLog.Call(QStringLiteral("Add"), caption);
        lines.push_back(std::make_unique<Line>(mLog, caption, mNextConnectId));
        return lines.back().get();
    }
    // Returns true whether or not `line` was found; a pointer not in `lines` erases nothing.
    // Erasing destroys the Line together with its connections.
    bool Remove(vbide::MenuLine* line) override
    {
        mLog.Call(QStringLiteral("Remove"));
        std::erase_if(lines, [line](const auto& own) { return own.get() == line; });
        return true;
    }
    std::vector<std::unique_ptr<Line>> lines;

private:
    Log& mLog;
    // The first connection number this menu hands out.
    qint32 mNextConnectId = 42;
};

class Menu : public vbide::Menu {
public:
    explicit Menu(Log& log) : items(log), mLog(log) {}
    // Each call returns the same Lines object.
    vbide::MenuLines* MenuItems() override
    {
        mLog.Call(QStringLiteral("MenuItems"));
        return &items;
    }
    Lines items;

private:
    Log& mLog;
};

class CodeWindow : public vbide::CodeWindow {
public:
    explicit CodeWindow(Log& log) : mLog(log) {}
    QString Caption() override
    {
        mLog.Call(QStringLiteral("Caption"));
        return caption;
    }
    QString caption;

private:
    Log& mLog;
};

class Component : public vbide::Component {
public:
    explicit Component(Log& log) : window(log), mLog(log) {}
    // Any index gives the same window; the index is only logged.
    vbide::CodeWindow* CodeWindows(qint32 index) override
    {
        mLog.Call(QStringLiteral("CodeWindows"), QString::number(index));
        return &window;
    }
    CodeWindow window;

private:
    Log& mLog;
};

class Project : public vbide::Project {
public:
    explicit Project(Log& log) : component(log), mLog(log) {}
    vbide::Component* ActiveComponent() override
    {
        mLog.Call(QStringLiteral("ActiveComponent"));
        // Uses the same flag as Application::ActiveCodePane, so both report a missing code window
        // together.
        return hasCodeWindow ? &component : nullptr;
    }
    Component component;
    bool hasCodeWindow = true;

private:
    Log& mLog;
};

// A module of plain lines; its calls are logged like the others.
class CodeModule : public vbide::CodeModule {
public:
    explicit CodeModule(Log& log) : mLog(log) {}
    qint32 CountOfLines() override
    {
        mLog.Call(QStringLiteral("CountOfLines"));
        return qint32(lines.size());
    }
    // Lines are 1-based. For lines ["a","b","c"], Lines(2,2) gives mid(1,2), which is "b\r\nc"; a
    // count of 0 gives an empty string.
    QString Lines(qint32 startLine, qint32 count) override
    {
        mLog.Call(QStringLiteral("Lines"), QStringLiteral("%1,%2").arg(startLine).arg(count));
        Require(startLine, count);
        return lines.mid(startLine - 1, count).join(QStringLiteral("\r\n"));
    }
    // `code` is not split, so a CR LF in it stays inside one entry.
    void ReplaceLine(qint32 line, const QString& code) override
    {
        mLog.Call(QStringLiteral("ReplaceLine"), QString::number(line));
        Require(line, 1);
        lines.replace(line - 1, code);
    }
    void DeleteLines(qint32 startLine, qint32 count) override
    {
        mLog.Call(QStringLiteral("DeleteLines"), QStringLiteral("%1,%2").arg(startLine).arg(count));
        Require(startLine, count);
        lines.remove(startLine - 1, count);
    }
    void InsertLines(qint32 line, const QString& code) override
    {
        mLog.Call(QStringLiteral("InsertLines"), QString::number(line));
        if (line < 1 || line > lines.size() + 1)
            throw platform::Error(QStringLiteral("Line %1 is not in the module.").arg(line));
        const QStringList added = code.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < added.size(); ++i)
            lines.insert(line - 1 + i, added[i]);
    }
    QStringList lines{QString()};

private:
    // Needs startLine + count - 1 ≤ size. With 3 lines, (4,0) passes because 3 ≤ 3, while (3,2)
    // throws because 4 > 3.
    void Require(qint32 startLine, qint32 count) const
    {
        if (startLine < 1 || count < 0 || startLine + count - 1 > lines.size())
            throw platform::Error(QStringLiteral("Lines %1 to %2 are not in the module.")
                                      .arg(startLine)
                                      .arg(startLine + count - 1));
    }
    Log& mLog;
};

class CodePane : public vbide::CodePane {
public:
    CodePane(Log& log, CodeWindow& window) : module(log), mLog(log), mWindow(window) {}
    // Hands back the stored selection, whether SetSelection set it or a test wrote `selection`
    // directly.
    void GetSelection(qint32& startLine, qint32& startColumn, qint32& endLine, qint32& endColumn) override
    {
        mLog.Call(QStringLiteral("GetSelection"));
        startLine = selection.startLine;
        startColumn = selection.startColumn;
        endLine = selection.endLine;
        endColumn = selection.endColumn;
    }
    void SetSelection(qint32 startLine, qint32 startColumn, qint32 endLine, qint32 endColumn) override
    {
        mLog.Call(QStringLiteral("SetSelection"),
                  QStringLiteral("%1,%2,%3,%4").arg(startLine).arg(startColumn).arg(endLine).arg(endColumn));
        selection = {startLine, startColumn, endLine, endColumn};
    }
    vbide::CodeModule* CodeModule() override
    {
        mLog.Call(QStringLiteral("CodeModule"));
        return &module;
    }
    vbide::CodeWindow* Window() override
    {
        mLog.Call(QStringLiteral("Window"));
        return &mWindow;
    }
    fakehost::CodeModule module;
    vbide::CodeSelection selection;

private:
    Log& mLog;
    // Refers to the window held by the project's component, so Window() and Component::CodeWindows
    // give the same object and the same caption.
    CodeWindow& mWindow;
};

class Application : public vbide::Application {
public:
    // Declaration order matters: `log` comes before the members that keep references to it, and
    // `project` comes before `pane`, which binds to `project.component.window`.
    Application() : menu(log), project(log), pane(log, project.component.window) {}
    // The active code window's pane; none while the project has no code window.
    vbide::CodePane* ActiveCodePane() override
    {
        log.Call(QStringLiteral("ActiveCodePane"));
        return project.hasCodeWindow ? &pane : nullptr;
    }
    vbide::Menu* AddInMenu() override
    {
        log.Call(QStringLiteral("AddInMenu"));
        return &menu;
    }
    vbide::Project* ActiveProject() override
    {
        log.Call(QStringLiteral("ActiveProject"));
        return &project;
    }
    // Null unless the menu holds exactly one line, so a test can check that the connector added
    // one line and no more.
    Line* OnlyLine() { return menu.items.lines.size() == 1 ? menu.items.lines.front().get() : nullptr; }

    Log log;
    Menu menu;
    Project project;
    CodePane pane;
};

} // namespace fakehost
