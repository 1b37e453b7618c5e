#include "objectmodel.h"

#include "codewindows.h"
#include "desktop.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>


namespace hostide {

using platform::Error;

void ReportHostError(const QString& description)
{
    platform::Desktop().MsgBox(description, 16, QStringLiteral("Host IDE"));
}

// --- HostMenuLine

HostMenuLine::HostMenuLine(const QString& caption, QAction* action, qint32& nextConnectId)
    : mCaption(caption), mAction(action), mNextConnectId(nextConnectId)
{
}

void HostMenuLine::RequireInMenu() const
{
    if (mRemoved)
        throw Error(QStringLiteral("The menu line \"%1\" has been removed from the menu.").arg(mCaption));
}

QString HostMenuLine::Caption() const
{
    RequireInMenu();
    return mCaption;
}

qint32 HostMenuLine::ConnectEvents(vbide::IMenuClickSink* sink)
{
    RequireInMenu();
    if (!sink)
        throw Error(QStringLiteral("No object was given to receive the clicks of the menu line."));
    const qint32 id = mNextConnectId++;
    mConnections.append({id, sink});
    return id;
}

void HostMenuLine::DisconnectEvents(qint32 connectId)
{
    RequireInMenu();
    for (qsizetype i = 0; i < mConnections.size(); ++i) {
        if (mConnections[i].first == connectId) {
            mConnections.removeAt(i);
            return;
        }
    }
    throw Error(QStringLiteral("The menu line \"%1\" has no connection number %2.")
                    .arg(mCaption)
                    .arg(connectId));
}

void HostMenuLine::Click()
{
    // A sink may disconnect itself while it runs: work on a copy and skip
    // those that went away meanwhile.
    const auto connections = mConnections;
    for (const auto& connection : connections) {
        if (!mConnections.contains(connection))
            continue;
        Guarded([&] { connection.second->AfterClick(); });
    }
}

void HostMenuLine::DropSink(vbide::IMenuClickSink* sink)
{
    mConnections.removeIf([sink](const auto& connection) { return connection.second == sink; });
}

void HostMenuLine::MarkRemoved()
{
    mRemoved = true;
    mConnections.clear();
    if (mAction) {
        // The line may be removed while its own click is being handled.
        if (auto* menu = qobject_cast<QMenu*>(mAction->parent()))
            menu->removeAction(mAction);
        mAction->setVisible(false);
        mAction->deleteLater();
    }
}

// --- HostMenuLines

HostMenuLines::HostMenuLines(QMenu* menu)
    : mMenu(menu)
{
    mSeparator = mMenu->addSeparator();
    UpdateSeparator();
}

HostMenuLines::~HostMenuLines()
{
    for (auto& line : mLines) {
        if (!line->Removed())
            line->MarkRemoved();
    }
    if (mSeparator)
        delete mSeparator.data();
}

vbide::MenuLine* HostMenuLines::Add(const QString& caption)
{
    if (!mMenu)
        throw Error(QStringLiteral("The add-in menu is no longer available."));
    if (caption.trimmed().isEmpty())
        throw Error(QStringLiteral("A menu line needs a caption."));
    QAction* action = mMenu->addAction(caption);
    auto line = std::make_unique<HostMenuLine>(caption, action, mNextConnectId);
    HostMenuLine* added = line.get();
    QObject::connect(action, &QAction::triggered, action, [added] { added->Click(); });
    mLines.push_back(std::move(line));
    UpdateSeparator();
    return added;
}

bool HostMenuLines::Remove(vbide::MenuLine* line)
{
    for (auto& own : mLines) {
        if (own.get() == line && !own->Removed()) {
            own->MarkRemoved();
            UpdateSeparator();
            return true;
        }
    }
    throw Error(QStringLiteral("The menu line is not in the add-in menu."));
}

QList<HostMenuLine*> HostMenuLines::Lines() const
{
    QList<HostMenuLine*> lines;
    for (const auto& line : mLines) {
        if (!line->Removed())
            lines.append(line.get());
    }
    return lines;
}

void HostMenuLines::DropSink(vbide::IMenuClickSink* sink)
{
    for (auto& line : mLines)
        line->DropSink(sink);
}

void HostMenuLines::UpdateSeparator()
{
    if (mSeparator)
        mSeparator->setVisible(!Lines().isEmpty());
}

// --- the chain to the active code window

QString HostCodeWindow::Caption()
{
    if (!window)
        throw Error(QStringLiteral("The code window has been closed."));
    return window->windowTitle();
}

vbide::CodeWindow* HostComponent::CodeWindows(qint32 index)
{
    if (index != 0)
        throw Error(QStringLiteral("Subscript out of range"));
    if (!window)
        throw Error(QStringLiteral("The code window has been closed."));
    mCodeWindow.window = window;
    return &mCodeWindow;
}

vbide::Component* HostProject::ActiveComponent()
{
    QPlainTextEdit* active = mCodeWindows.Active();
    if (!active)
        return nullptr;
    mComponent.window = active;
    return &mComponent;
}

HostApplication::HostApplication(QMenu* addInMenu, CodeWindows& codeWindows)
    : mMenu(addInMenu), mProject(codeWindows)
{
}

} // namespace hostide
