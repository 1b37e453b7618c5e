// A window that shows the clipboard's text and follows its changes.
#pragma once

#include <QIcon>
#include <QMainWindow>

class QPlainTextEdit;

class ClipboardViewer : public QMainWindow {
public:
    explicit ClipboardViewer(QWidget* parent = nullptr);

    // The program's icon: the wizard's picture, as the viewer is the wizard's
    // File > Clipboard Viewer.
    static QIcon ProgramIcon();

    // Shows what the clipboard holds now.
    void ShowClipboard();

    QPlainTextEdit* View() const { return mView; }

private:
    QPlainTextEdit* mView = nullptr;
};
