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
