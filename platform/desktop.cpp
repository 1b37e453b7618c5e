#include "desktop.h"

namespace platform {

namespace {

IDesktop* gCurrent = nullptr;
DefaultDesktopSource gDefault = nullptr;

} // namespace

bool IDesktop::SaveSettings(const QString& app, const QList<SettingChange>& changes)
{
    bool written = true;
    for (const SettingChange& change : changes) {
        if (change.deleteSection)
            (void)DeleteSetting(app, change.section);
        else if (!SaveSetting(app, change.section, change.key, change.value))
            written = false;
    }
    return written;
}

WindowHandle IDesktop::ActiveWindowHandle()
{
    throw TargetWindowError(QStringLiteral("This desktop cannot reach the windows of other programs."));
}

QList<WindowHandle> IDesktop::ForeignWindowsTitled(const QString& title)
{
    Q_UNUSED(title);
    throw TargetWindowError(QStringLiteral("This desktop cannot reach the windows of other programs."));
}

void IDesktop::AppActivateWindow(WindowHandle window)
{
    Q_UNUSED(window);
    throw TargetWindowError(QStringLiteral("This desktop cannot reach the windows of other programs."));
}

bool IDesktop::WaitForClipboardFetch(int timeoutMs)
{
    Q_UNUSED(timeoutMs);
    return true;
}

IDesktop& Desktop()
{
    if (gCurrent)
        return *gCurrent;
    if (!gDefault)
        throw Error(QStringLiteral("This program has no desktop."));
    return gDefault();
}

IDesktop* SetDesktop(IDesktop* desktop)
{
    IDesktop* previous = gCurrent ? gCurrent : gDefault ? &gDefault() : nullptr;
    gCurrent = desktop;
    return previous;
}

void SetDefaultDesktop(DefaultDesktopSource source)
{
    gDefault = source;
}

} // namespace platform
