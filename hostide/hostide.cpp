#include "hostide.h"

#include "addinmanager.h"
#include "registration.h"
#include "svg_icon.h"

#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>

namespace hostide {

namespace {

// The height of a title bar and frame that a window manager adds, at most.
constexpr int kTitleBarRoom = 32;

} // namespace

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
    mMainWindow->mayClose = [this] { return mCodeWindows.MaybeSaveAll(); };
    mCodeWindows.avoidRect = [this] {
        if (!mMainWindow->isVisible())
            return QRect();
        // Until the window manager has framed the window, its frame is its
        // inside: leave room for a title bar.
        QRect frame = mMainWindow->frameGeometry();
        if (frame == mMainWindow->geometry())
            frame.adjust(0, 0, 0, kTitleBarRoom);
        return frame;
    };
    connect(mMainWindow->WindowMenu(), &QMenu::aboutToShow, this, &HostIde::FillWindowMenu);
    FillWindowMenu();
    mMainWindow->ShowRecentFiles(RecentFiles());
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
    // At the top of the screen, as the classic IDE's menu window is, and not
    // where the window manager would put it (its middle): the code windows
    // open below it, and are placed before the window manager has placed it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        mMainWindow->move(screen->availableGeometry().topLeft());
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

CodeEditor* HostIde::OpenOrStartFile(const QString& filePath)
{
    // Only a name that is nothing yet starts a new module; a file that is
    // there but cannot be read is reported as such.
    if (!QFileInfo(filePath).exists() && !QFileInfo(filePath).isSymLink())
        return mCodeWindows.NewFileWindow(filePath);
    return OpenFile(filePath);
}

QString HostIde::LastFolder() const
{
    const QSettings settings(RecentFilesPath(), QSettings::IniFormat);
    const QString folder = settings.value(QStringLiteral("LastFolder")).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

void HostIde::ChooseAndOpen()
{
    const QString path = QFileDialog::getOpenFileName(
        mMainWindow.get(), QStringLiteral("Open"), LastFolder(),
        QStringLiteral("Modules (*.bas *.cls *.frm);;All files (*)"));
    if (!path.isEmpty())
        OpenFile(path);
}

QRect HostIde::ArrangeArea() const
{
    // The screen's free part below the main window, where it leaves room.
    QScreen* screen = mMainWindow->screen() ? mMainWindow->screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect main = mMainWindow->frameGeometry();
    if (mMainWindow->isVisible() && area.contains(main.topLeft()) && area.bottom() - main.bottom() >= area.height() / 2)
        area.setTop(main.bottom() + 1);
    return area;
}

void HostIde::FillWindowMenu()
{
    QMenu* menu = mMainWindow->WindowMenu();
    menu->clear();
    const QList<CodeEditor*> windows = mCodeWindows.WindowsByAge();
    QAction* tile = menu->addAction(QStringLiteral("&Tile"), this, [this] { mCodeWindows.Tile(ArrangeArea()); });
    QAction* cascade = menu->addAction(QStringLiteral("&Cascade"), this, [this] { mCodeWindows.Cascade(ArrangeArea()); });
    tile->setEnabled(!windows.isEmpty());
    cascade->setEnabled(!windows.isEmpty());
    if (windows.isEmpty())
        return;
    menu->addSeparator();
    auto* group = new QActionGroup(menu);
    CodeEditor* active = mCodeWindows.Active();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QPointer<CodeEditor> window = windows[i];
        QString caption = window->Caption() + (window->Modified() ? QStringLiteral(" *") : QString());
        const QString prefix = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QString();
        QAction* item = menu->addAction(prefix + caption.replace(u'&', QStringLiteral("&&")));
        item->setCheckable(true);
        item->setChecked(window == active);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [window] {
            if (!window)
                return;
            if (window->isMinimized())
                window->showNormal();
            window->raise();
            window->activateWindow();
        });
    }
}

QString HostIde::RecentFilesPath()
{
    return QFileInfo(vbide::VbIniPath()).dir().filePath(QStringLiteral("host-ide.conf"));
}

QStringList HostIde::RecentFiles() const
{
    const QSettings settings(RecentFilesPath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("RecentFiles")).toStringList().mid(0, kMaxRecentFiles);
}

void HostIde::AddRecentFile(const QString& filePath)
{
    QStringList files = RecentFiles();
    files.removeAll(filePath);
    files.prepend(filePath);
    files = files.mid(0, kMaxRecentFiles);
    QSettings settings(RecentFilesPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("RecentFiles"), files);
    settings.setValue(QStringLiteral("LastFolder"), QFileInfo(filePath).absolutePath());
    settings.sync();
    mMainWindow->ShowRecentFiles(files);
}

void HostIde::ShowAddInManager()
{
    AddInManagerDialog dialog(*mAddIns, mMainWindow.get());
    if (dialog.exec() == QDialog::Accepted)
        mAddIns->Apply(dialog.Choices());
}

} // namespace hostide
