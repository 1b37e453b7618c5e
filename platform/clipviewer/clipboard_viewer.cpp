#include "clipboard_viewer.h"

#include "svg_icon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>

ClipboardViewer::ClipboardViewer(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Clipboard Viewer"));
    mView = new QPlainTextEdit(this);
    mView->setReadOnly(true);
    mView->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(mView);
    resize(480, 320);

    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardViewer::ShowClipboard);
    ShowClipboard();
}

QIcon ClipboardViewer::ProgramIcon()
{
    return platform::SvgIcon(QStringLiteral(":/clipviewer/tolva-msgbox.svg"));
}

void ClipboardViewer::ShowClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText()) {
        mView->setPlainText(data->text());
        statusBar()->clearMessage();
    } else {
        mView->clear();
        statusBar()->showMessage(QStringLiteral("The clipboard holds no text."));
    }
}
