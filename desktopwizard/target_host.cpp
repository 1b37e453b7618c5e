#include "target_host.h"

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

vbide::CodeWindow* TargetHost::CodeWindows(qint32 index)
{
    if (index != 0)
        return nullptr;
    if (mTarget.window == 0 && mTarget.title.isEmpty())
        throw platform::TargetWindowError(mTarget.unreachable);
    return this;
}

} // namespace desktopwizard
