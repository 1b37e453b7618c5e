// The host IDE's main window: File and Add-Ins menus; add-ins' lines appear in
// the Add-Ins menu below a separator.
#pragma once

#include <QMainWindow>

class QAction;
class QMenu;

namespace hostide {

class HostMainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HostMainWindow(QWidget* parent = nullptr);

    QMenu* AddInMenu() const { return mAddInMenu; }
    QAction* NewCodeWindowAction() const { return mNewCodeWindow; }
    QAction* AddInManagerAction() const { return mAddInManager; }

signals:
    void NewCodeWindowRequested();
    void AddInManagerRequested();
    void Closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMenu* mAddInMenu = nullptr;
    QAction* mNewCodeWindow = nullptr;
    QAction* mAddInManager = nullptr;
};

} // namespace hostide
