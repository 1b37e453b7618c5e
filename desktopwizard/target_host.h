// What the wizard pastes into when it runs as a program of its own: the host's
// object model, reduced to one project with one component whose code window
// is a window of another program on the desktop. The wizard reaches it
// through goVBInst as it reaches the host IDE's active code window.
#pragma once

#include "desktop.h"
#include "vbide.h"

#include <QString>

namespace desktopwizard {

// The window that Finish pastes into: by its handle (the window the user was
// working in when the wizard started), or by its exact title, looked up at
// Finish among the windows of other programs. With neither, `unreachable`
// says why there is none.
struct Target {
    platform::WindowHandle window = 0;
    QString title;
    QString unreachable;
};

// The window that is active now, as the target; asked before the wizard
// shows a window of its own.
Target ActiveWindowTarget();

// The one window of another program with the exact title `title`, looked up
// when Finish pastes.
Target TitledTarget(const QString& title);

// That window: its handle, for the desktop's AppActivateWindow. Throws
// TargetWindowError, saying why, when the title is one of this program's own
// windows (the keys would go to the wizard itself), or when no window or
// several windows of other programs have it.
platform::WindowHandle WindowTitled(const QString& title);

class TargetHost : public vbide::Application,
                   private vbide::Project,
                   private vbide::Component,
                   private vbide::CodeWindow {
public:
    explicit TargetHost(Target target) : mTarget(std::move(target)) {}

    // There is no add-in menu: the program opens the wizard at once.
    vbide::Menu* AddInMenu() override { return nullptr; }
    vbide::Project* ActiveProject() override { return this; }
    // Another program's window has no code pane that could be read or
    // selected: the wizard always writes new code there.
    vbide::CodePane* ActiveCodePane() override { return nullptr; }

private:
    vbide::Component* ActiveComponent() override { return this; }
    // The target's code window; throws TargetWindowError, saying why, when
    // there is no target.
    vbide::CodeWindow* CodeWindows(qint32 index) override;
    QString Caption() override { return mTarget.title; }
    // The window remembered at the start, or the one titled so now.
    platform::WindowHandle HWnd() override;

    Target mTarget;
};

} // namespace desktopwizard
