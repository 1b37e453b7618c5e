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
