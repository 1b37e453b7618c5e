// The stand-in host IDE: its main window, code windows, add-in object model and
// add-ins, tied together.
#pragma once

#include "addins.h"
#include "codewindows.h"
#include "mainwindow.h"
#include "objectmodel.h"

#include <QIcon>
#include <QObject>

#include <memory>

class QPlainTextEdit;

namespace hostide {

// The program's icon (the picture of its desktop entry), which every window of
// the host shows unless it has one of its own.
QIcon ProgramIcon();

class HostIde : public QObject {
    Q_OBJECT

public:
    explicit HostIde(const QStringList& pluginSearchPaths = AddIns::DefaultSearchPaths());
    ~HostIde() override;

    HostMainWindow& MainWindow() { return *mMainWindow; }
    CodeWindows& Code() { return mCodeWindows; }
    HostApplication& Application() { return *mApplication; }
    AddIns& AddInList() { return *mAddIns; }

    // Shows the main window and connects the add-ins due at start.
    void StartUp(const QStringList& connectAtStart);
    // Disconnects every add-in and closes the code windows.
    void ShutDown();

    CodeEditor* NewCodeWindow();
    // Opens a module file in a code window and adds it to the recent files.
    CodeEditor* OpenFile(const QString& filePath);
    // A file named on the command line: opened when it exists, else a new
    // module of its name that Save writes there.
    CodeEditor* OpenOrStartFile(const QString& filePath);
    // Rebuilds the Window menu: Tile, Cascade, then the open code windows.
    void FillWindowMenu();
    // The folder that the Open dialog starts in: where a module was last
    // opened or saved, else the current folder.
    QString LastFolder() const;
    // Runs the Add-In Manager modally and applies its choices on OK.
    void ShowAddInManager();

    // The recent files, most recent first, as kept in RecentFilesPath().
    QStringList RecentFiles() const;
    static QString RecentFilesPath();
    static constexpr int kMaxRecentFiles = 8;

private:
    void ChooseAndOpen();
    void AddRecentFile(const QString& filePath);
    QRect ArrangeArea() const;

    CodeWindows mCodeWindows;
    std::unique_ptr<HostMainWindow> mMainWindow;
    std::unique_ptr<HostApplication> mApplication;
    std::unique_ptr<AddIns> mAddIns;
};

} // namespace hostide
