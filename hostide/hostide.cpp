#include "hostide.h"

#include "addinmanager.h"
#include "svg_icon.h"

namespace hostide {

QIcon ProgramIcon()
{
    return platform::SvgIcon(QStringLiteral(":/icons/host-ide.svg"));
}

HostIde::HostIde(const QStringList& pluginSearchPaths)
    : mMainWindow(std::make_unique<HostMainWindow>())
{
    mApplication = std::make_unique<HostApplication>(mMainWindow->AddInMenu(), mCodeWindows);
    mAddIns = std::make_unique<AddIns>(*mApplication, mApplication->MenuLines(), pluginSearchPaths);
    connect(mMainWindow.get(), &HostMainWindow::NewCodeWindowRequested, this, &HostIde::NewCodeWindow);
    connect(mMainWindow.get(), &HostMainWindow::AddInManagerRequested, this, &HostIde::ShowAddInManager);
    connect(mMainWindow.get(), &HostMainWindow::Closing, this, &HostIde::ShutDown);
}

HostIde::~HostIde()
{
    ShutDown();
    mAddIns.reset();
    mApplication.reset();
    mMainWindow.reset();
}

void HostIde::StartUp(const QStringList& connectAtStart)
{
    mMainWindow->show();
    mAddIns->ConnectAtStart(connectAtStart);
}

void HostIde::ShutDown()
{
    mAddIns->DisconnectAll();
    mCodeWindows.CloseAll();
}

QPlainTextEdit* HostIde::NewCodeWindow()
{
    return mCodeWindows.NewWindow();
}

void HostIde::ShowAddInManager()
{
    AddInManagerDialog dialog(*mAddIns, mMainWindow.get());
    if (dialog.exec() == QDialog::Accepted)
        mAddIns->Apply(dialog.Choices());
}

} // namespace hostide
