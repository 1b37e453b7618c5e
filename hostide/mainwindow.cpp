#include "mainwindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>

namespace hostide {

HostMainWindow::HostMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Host IDE"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mNewCodeWindow = file->addAction(QStringLiteral("&New Code Window"));
    mNewCodeWindow->setShortcut(QKeySequence::New);
    connect(mNewCodeWindow, &QAction::triggered, this, &HostMainWindow::NewCodeWindowRequested);
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    mAddInMenu = menuBar()->addMenu(QStringLiteral("&Add-Ins"));
    mAddInManager = mAddInMenu->addAction(QStringLiteral("Add-In &Manager..."));
    connect(mAddInManager, &QAction::triggered, this, &HostMainWindow::AddInManagerRequested);

    auto* project = new QLabel(QStringLiteral("Project1"));
    project->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    project->setMargin(8);
    project->setAccessibleDescription(QStringLiteral("The open project"));
    setCentralWidget(project);
    resize(480, 160);
}

void HostMainWindow::closeEvent(QCloseEvent* event)
{
    emit Closing();
    event->accept();
}

} // namespace hostide
