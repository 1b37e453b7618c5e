#include "desktop.h"
#include "qt_desktop.h"

namespace platform {

namespace {

QtDesktop& QtInstance()
{
    static QtDesktop instance;
    return instance;
}

IDesktop* gCurrent = nullptr;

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
    return gCurrent ? *gCurrent : QtInstance();
}

IDesktop* SetDesktop(IDesktop* desktop)
{
    IDesktop& previous = Desktop();
    gCurrent = desktop;
    return &previous;
}

void InitDesktop(const AppInfo& info)
{
    QtInstance().SetApplication(info);
}

} // namespace platform
