// The host IDE's add-in object model, as the add-in sees it. The host owns
// every object; the add-in holds plain pointers that stay valid while it is
// connected. Every call may fail: it then throws platform::Error with a
// readable description, which the add-in traps where it must.
#pragma once

#include "desktop.h"

#include <QString>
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
};

// The caption of the active code window through the chain of four calls;
// empty when there is none. Throws Error when a call fails.
QString ActiveCodeWindowCaption(Application* app);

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

// The host IDE's application object that the connector was given, or none.
// Set by the connector; read by the code hand-over.
extern vbide::Application* goVBInst;
