#include "target_host.h"

#include <QGuiApplication>
#include <QWindow>

namespace desktopwizard {

Target ActiveWindowTarget()
{
    Target target;
    try {
        target.window = platform::Desktop().ActiveWindowHandle();
        if (target.window == 0)
            target.unreachable = QStringLiteral("No window was active when the wizard started.");
    } catch (const platform::TargetWindowError& error) {
        target.unreachable = error.Description();
    }
    return target;
}

Target TitledTarget(const QString& title)
{
    Target target;
    target.title = title;
    return target;
}

platform::WindowHandle WindowTitled(const QString& title)
{
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->title() == title) {
            throw platform::TargetWindowError(
                QStringLiteral("\"%1\" is a window of the wizard itself; the code is pasted only into a window of "
                               "another program.")
                    .arg(title));
        }
    }
    const QList<platform::WindowHandle> found = platform::Desktop().ForeignWindowsTitled(title);
    if (found.isEmpty())
        throw platform::TargetWindowError(QStringLiteral("No window with the title \"%1\" is open.").arg(title));
    // With two, either could be the wrong one.
    if (found.size() > 1) {
        throw platform::TargetWindowError(
            QStringLiteral("%1 windows have the title \"%2\"; the keys are sent to none of them.")
                .arg(found.size())
                .arg(title));
    }
    return found.first();
}

platform::WindowHandle TargetHost::HWnd()
{
    return mTarget.title.isEmpty() ? mTarget.window : WindowTitled(mTarget.title);
}

vbide::CodeWindow* TargetHost::CodeWindows(qint32 index)
{
    if (index != 0)
        return nullptr;
    if (mTarget.window == 0 && mTarget.title.isEmpty())
        throw platform::TargetWindowError(mTarget.unreachable);
    return this;
}

} // namespace desktopwizard
