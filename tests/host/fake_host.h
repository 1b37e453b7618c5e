// A recording fake of the host IDE's object model for the connector's tests.
// Every call is logged; the call named in `failAt` throws instead.
#pragma once

#include "vbide.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace fakehost {

struct Log {
    QStringList calls;
    QString failAt;           // the call that throws, e.g. "Add"
    bool failWithStd = false; // throw a std::runtime_error instead of platform::Error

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

class Line : public vbide::MenuLine {
public:
    Line(Log& log, const QString& caption) : mLog(log), mCaption(caption) {}
    QString Caption() const override { return mCaption; }
    qint32 ConnectEvents(vbide::IMenuClickSink* sink) override
    {
        mLog.Call(QStringLiteral("ConnectEvents"));
        this->sink = sink;
        return 42;
    }
    void DisconnectEvents(qint32 connectId) override
    {
        mLog.Call(QStringLiteral("DisconnectEvents"), QString::number(connectId));
        sink = nullptr;
    }
    void Click() { if (sink) sink->AfterClick(); }

    vbide::IMenuClickSink* sink = nullptr;

private:
    Log& mLog;
    QString mCaption;
};

class Lines : public vbide::MenuLines {
public:
    explicit Lines(Log& log) : mLog(log) {}
    vbide::MenuLine* Add(const QString& caption) override
    {
        mLog.Call(QStringLiteral("Add"), caption);
        lines.push_back(std::make_unique<Line>(mLog, caption));
        return lines.back().get();
    }
    bool Remove(vbide::MenuLine* line) override
    {
        mLog.Call(QStringLiteral("Remove"));
        std::erase_if(lines, [line](const auto& own) { return own.get() == line; });
        return true;
    }
    std::vector<std::unique_ptr<Line>> lines;

private:
    Log& mLog;
};

class Menu : public vbide::Menu {
public:
    explicit Menu(Log& log) : items(log), mLog(log) {}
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
        return hasCodeWindow ? &component : nullptr;
    }
    Component component;
    bool hasCodeWindow = true;

private:
    Log& mLog;
};

class Application : public vbide::Application {
public:
    Application() : menu(log), project(log) {}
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
    Line* OnlyLine() { return menu.items.lines.size() == 1 ? menu.items.lines.front().get() : nullptr; }

    Log log;
    Menu menu;
    Project project;
};

} // namespace fakehost
