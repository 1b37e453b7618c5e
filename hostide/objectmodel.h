// The host IDE's side of the add-in object model: the add-in menu and its
// lines, and the chain that leads to the active code window. Every call can
// fail with a readable description (platform::Error).
#pragma once

#include "vbide.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <exception>
#include <memory>
#include <vector>

namespace hostide {

class CodeWindows;

// Shows an error of the host or of an add-in call that the host caught.
void ReportHostError(const QString& description);

// Runs a call into an add-in; whatever it throws is shown, never passed on.
// Returns whether the call completed.
template <typename Call>
bool Guarded(Call call)
{
    try {
        call();
        return true;
    } catch (const platform::Error& error) {
        ReportHostError(error.Description());
    } catch (const std::exception& error) {
        ReportHostError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportHostError(QStringLiteral("The add-in failed with an unknown error."));
    }
    return false;
}

class HostMenuLine final : public vbide::MenuLine {
public:
    HostMenuLine(const QString& caption, QAction* action, qint32& nextConnectId);

    QString Caption() const override;
    qint32 ConnectEvents(vbide::IMenuClickSink* sink) override;
    void DisconnectEvents(qint32 connectId) override;

    // Host side: a click calls AfterClick of every connected sink; what they
    // throw is shown, never passed on.
    void Click();
    void DropSink(vbide::IMenuClickSink* sink);
    void MarkRemoved();
    bool Removed() const { return mRemoved; }

private:
    void RequireInMenu() const;

    QString mCaption;
    QPointer<QAction> mAction;
    bool mRemoved = false;
    qint32& mNextConnectId;
    QList<QPair<qint32, vbide::IMenuClickSink*>> mConnections;
};

// The lines of the add-in menu that add-ins added; they stand below a separator
// under the host's own items.
class HostMenuLines final : public vbide::MenuLines {
public:
    explicit HostMenuLines(QMenu* menu);
    ~HostMenuLines() override;

    vbide::MenuLine* Add(const QString& caption) override;
    bool Remove(vbide::MenuLine* line) override;

    // The lines in the menu, top to bottom.
    QList<HostMenuLine*> Lines() const;
    // Stops every line's clicks from reaching `sink` (an add-in going away).
    void DropSink(vbide::IMenuClickSink* sink);

private:
    void UpdateSeparator();

    QPointer<QMenu> mMenu;
    QPointer<QAction> mSeparator;
    // Removed lines are kept, so a late call on one fails with a description.
    std::vector<std::unique_ptr<HostMenuLine>> mLines;
    qint32 mNextConnectId = 1;
};

class HostMenu final : public vbide::Menu {
public:
    explicit HostMenu(QMenu* menu) : mItems(menu) {}
    vbide::MenuLines* MenuItems() override { return &mItems; }
    HostMenuLines& Items() { return mItems; }

private:
    HostMenuLines mItems;
};

class HostCodeWindow final : public vbide::CodeWindow {
public:
    QString Caption() override;
    QPointer<QPlainTextEdit> window;
};

class HostComponent final : public vbide::Component {
public:
    vbide::CodeWindow* CodeWindows(qint32 index) override;
    QPointer<QPlainTextEdit> window;

private:
    HostCodeWindow mCodeWindow;
};

class HostProject final : public vbide::Project {
public:
    explicit HostProject(CodeWindows& codeWindows) : mCodeWindows(codeWindows) {}
    // The component whose code window is active; none when no code window is open.
    vbide::Component* ActiveComponent() override;

private:
    CodeWindows& mCodeWindows;
    HostComponent mComponent;
};

// The text of a code window's document. Calls on a closed window fail.
class HostCodeModule final : public vbide::CodeModule {
public:
    explicit HostCodeModule(QPlainTextEdit* window) : mWindow(window) {}
    qint32 CountOfLines() override;
    QString Lines(qint32 startLine, qint32 count) override;
    void ReplaceLine(qint32 line, const QString& code) override;
    void DeleteLines(qint32 startLine, qint32 count) override;
    void InsertLines(qint32 line, const QString& code) override;

private:
    QPlainTextEdit& Window() const;
    void RequireLines(qint32 startLine, qint32 count, qint32 limit) const;

    QPointer<QPlainTextEdit> mWindow;
};

class HostCodePane final : public vbide::CodePane {
public:
    explicit HostCodePane(QPlainTextEdit* window);
    void GetSelection(qint32& startLine, qint32& startColumn, qint32& endLine, qint32& endColumn) override;
    void SetSelection(qint32 startLine, qint32 startColumn, qint32 endLine, qint32 endColumn) override;
    vbide::CodeModule* CodeModule() override;
    vbide::CodeWindow* Window() override;
    QPlainTextEdit* Editor() const { return mWindow; }

private:
    QPlainTextEdit& Live() const;

    QPointer<QPlainTextEdit> mWindow;
    HostCodeModule mModule;
    HostCodeWindow mCodeWindow;
};

class HostApplication final : public vbide::Application {
public:
    HostApplication(QMenu* addInMenu, CodeWindows& codeWindows);
    vbide::Menu* AddInMenu() override { return &mMenu; }
    vbide::Project* ActiveProject() override { return &mProject; }
    vbide::CodePane* ActiveCodePane() override;
    HostMenuLines& MenuLines() { return mMenu.Items(); }

private:
    HostMenu mMenu;
    HostProject mProject;
    CodeWindows& mCodeWindows;
    // One pane per window, kept after its window has closed so that an add-in
    // holding it gets a readable error rather than a dangling object.
    std::vector<std::unique_ptr<HostCodePane>> mPanes;
};

} // namespace hostide
