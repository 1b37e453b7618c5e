// A window that shows the clipboard's text and follows its changes.
#pragma once

#include <QMainWindow>

class QPlainTextEdit;

class ClipboardViewer : public QMainWindow {
public:
    explicit ClipboardViewer(QWidget* parent = nullptr);

    // Shows what the clipboard holds now.
    void ShowClipboard();

    QPlainTextEdit* View() const { return mView; }

private:
    QPlainTextEdit* mView = nullptr;
};
