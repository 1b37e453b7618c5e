/*
 * Builds the host IDE's main window, add-in object model and add-ins, and sends the main window's
 * requests (new window, open, save, save as, Add-In Manager, closing) to the code windows and
 * add-ins. Each file the code windows open or save comes back through FileUsed and moves to the
 * front of the recent files, kept in an INI file beside the VB ini file.
 */
#include "hostide.h"

#include "addinmanager.h"
#include "registration.h"
#include "svg_icon.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace hostide {

QIcon ProgramIcon()
{
    return platform::SvgIcon(QStringLiteral(":/icons/host-ide.svg"));
}

HostIde::HostIde(const QStringList& pluginSearchPaths)
    : mMainWindow(std::make_unique<HostMainWindow>())
{
    // The application needs the main window's add-in menu and the add-ins need the application, so
    // these are built in this order.
    mApplication = std::make_unique<HostApplication>(mMainWindow->AddInMenu(), mCodeWindows);
    mAddIns = std::make_unique<AddIns>(*mApplication, mApplication->MenuLines(), pluginSearchPaths);
    connect(mMainWindow.get(), &HostMainWindow::NewCodeWindowRequested, this, &HostIde::NewCodeWindow);
    connect(mMainWindow.get(), &HostMainWindow::AddInManagerRequested, this, &HostIde::ShowAddInManager);
    connect(mMainWindow.get(), &HostMainWindow::Closing, this, &HostIde::ShutDown);
    connect(mMainWindow.get(), &HostMainWindow::OpenRequested, this, &HostIde::ChooseAndOpen);
    connect(mMainWindow.get(), &HostMainWindow::OpenFileRequested, this, &HostIde::OpenFile);
    connect(mMainWindow.get(), &HostMainWindow::SaveRequested, this, [this] { mCodeWindows.Save(mCodeWindows.Active()); });
    connect(mMainWindow.get(), &HostMainWindow::SaveAsRequested, this, [this] {
        CodeEditor* window = mCodeWindows.Active();
        if (!window || !mCodeWindows.askSavePath)
            return;
        const QString path = mCodeWindows.askSavePath(window);
        if (!path.isEmpty())
            mCodeWindows.SaveAs(window, path);
    });
    connect(&mCodeWindows, &CodeWindows::FileUsed, this, &HostIde::AddRecentFile);
    // The main window closes only when every code window's changes are saved or discarded; Cancel
    // in any of them keeps it open.
    mMainWindow->mayClose = [this] { return mCodeWindows.MaybeSaveAll(); };
    mMainWindow->ShowRecentFiles(RecentFiles());
}

HostIde::~HostIde()
{
    // Add-ins are disconnected while the application they were given still exists; then each
    // object is released before what it was built from.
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

CodeEditor* HostIde::NewCodeWindow()
{
    return mCodeWindows.NewWindow();
}

CodeEditor* HostIde::OpenFile(const QString& filePath)
{
    return mCodeWindows.OpenFile(filePath);
}

void HostIde::ChooseAndOpen()
{
    const QString path = QFileDialog::getOpenFileName(
        mMainWindow.get(), QStringLiteral("Open"), QString(),
        QStringLiteral("Modules (*.bas *.cls *.frm);;All files (*)"));
    if (!path.isEmpty())
        OpenFile(path);
}

QString HostIde::RecentFilesPath()
{
    return QFileInfo(vbide::VbIniPath()).dir().filePath(QStringLiteral("host-ide.conf"));
}

QStringList HostIde::RecentFiles() const
{
    const QSettings settings(RecentFilesPath(), QSettings::IniFormat);
    // A list longer than kMaxRecentFiles in the file is cut to its first eight.
    return settings.value(QStringLiteral("RecentFiles")).toStringList().mid(0, kMaxRecentFiles);
}

void HostIde::AddRecentFile(const QString& filePath)
{
    QStringList files = RecentFiles();
    // A file already listed moves to the front with no duplicate: [a, b, c] with b gives [b, a,
    // c], and a ninth distinct file drops the oldest.
    files.removeAll(filePath);
    files.prepend(filePath);
    files = files.mid(0, kMaxRecentFiles);
    QSettings settings(RecentFilesPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("RecentFiles"), files);
    settings.sync();
    mMainWindow->ShowRecentFiles(files);
}

void HostIde::ShowAddInManager()
{
    AddInManagerDialog dialog(*mAddIns, mMainWindow.get());
    // The choices are applied only on OK.
    if (dialog.exec() == QDialog::Accepted)
        mAddIns->Apply(dialog.Choices());
}

} // namespace hostide
