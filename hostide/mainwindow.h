// The host IDE's main window: File and Add-Ins menus; add-ins' lines appear in
// the Add-Ins menu below a separator.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

namespace hostide {

class HostMainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HostMainWindow(QWidget* parent = nullptr);

    QMenu* AddInMenu() const { return mAddInMenu; }
    QMenu* RecentFilesMenu() const { return mRecentFiles; }
    QAction* AddInManagerAction() const { return mAddInManager; }

    // Lists the files in the Recent Files menu, most recent first.
    void ShowRecentFiles(const QStringList& files);
    // Asked before the window closes; a false answer keeps it open.
    std::function<bool()> mayClose;

signals:
    void NewCodeWindowRequested();
    void OpenRequested();
    void OpenFileRequested(const QString& filePath);
    void SaveRequested();
    void SaveAsRequested();
    void AddInManagerRequested();
    void Closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMenu* mAddInMenu = nullptr;
    QMenu* mRecentFiles = nullptr;
    QAction* mAddInManager = nullptr;
};

} // namespace hostide
