/*
 * Builds the host's main window and turns each menu choice into a signal; the window itself opens,
 * saves and connects nothing. The File menu's New, Open, Save and Save As items, each Recent Files
 * entry, and the Add-In Manager item each emit their own signal for other code to act on. The
 * Recent Files submenu is rebuilt in full on every ShowRecentFiles call. Closing asks the optional
 * mayClose callback first and emits Closing only when the close goes ahead.
 */
#include "mainwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenuBar>

namespace hostide {

HostMainWindow::HostMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Host IDE"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* newCodeWindow = file->addAction(QStringLiteral("&New Code Window"));
    newCodeWindow->setShortcut(QKeySequence::New);
    connect(newCodeWindow, &QAction::triggered, this, &HostMainWindow::NewCodeWindowRequested);
    // Open and Save work from the code windows too, which are windows of their own.
    const auto add = [this, file](const QString& text, QKeySequence::StandardKey key, void (HostMainWindow::*signal)()) {
        QAction* action = file->addAction(text);
        action->setShortcut(key);
        // With the default window context these keys would work only while the main window is
        // active. New Code Window keeps that default.
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, signal);
    };
    add(QStringLiteral("&Open..."), QKeySequence::Open, &HostMainWindow::OpenRequested);
    add(QStringLiteral("&Save"), QKeySequence::Save, &HostMainWindow::SaveRequested);
    add(QStringLiteral("Save &As..."), QKeySequence::SaveAs, &HostMainWindow::SaveAsRequested);
    file->addSeparator();
    mRecentFiles = file->addMenu(QStringLiteral("&Recent Files"));
    // An empty list leaves the submenu disabled until a list of files is given.
    ShowRecentFiles({});
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    mAddInMenu = menuBar()->addMenu(QStringLiteral("&Add-Ins"));
    mAddInManager = mAddInMenu->addAction(QStringLiteral("Add-In &Manager..."));
    connect(mAddInManager, &QAction::triggered, this, &HostMainWindow::AddInManagerRequested);

    // The central area shows only a fixed project name in a label.
    auto* project = new QLabel(QStringLiteral("Project1"));
    project->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    project->setMargin(8);
    project->setAccessibleDescription(QStringLiteral("The open project"));
    setCentralWidget(project);
    resize(480, 160);
}

void HostMainWindow::ShowRecentFiles(const QStringList& files)
{
    // clear() drops the previous entries, so repeated calls never stack old entries.
    mRecentFiles->clear();
    mRecentFiles->setEnabled(!files.isEmpty());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString shown = QDir::toNativeSeparators(files[i]);
        QAction* action = mRecentFiles->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QString(shown).replace(u'&', QStringLiteral("&&"))));
        action->setData(files[i]);
        action->setToolTip(shown);
        // The signal carries the path as it was given, not the form shown with native separators.
        const QString path = files[i];
        connect(action, &QAction::triggered, this, [this, path] { emit OpenFileRequested(path); });
    }
}

void HostMainWindow::closeEvent(QCloseEvent* event)
{
    // With no callback set, the window always closes. A false answer ignores the event and emits
    // nothing.
    if (mayClose && !mayClose()) {
        event->ignore();
        return;
    }
    emit Closing();
    event->accept();
}

} // namespace hostide
