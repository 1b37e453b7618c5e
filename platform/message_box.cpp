#include "message_box.h"

#include "accessibility.h"
#include "desktop.h"
#include "line_breaks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace platform {

MsgBoxLayout DecideMsgBox(int style)
{
    MsgBoxLayout layout;

    switch (style & 0x70) {
    case 16: layout.icon = MsgBoxIcon::Critical; break;
    case 32: layout.icon = MsgBoxIcon::Question; break;
    case 48: layout.icon = MsgBoxIcon::Exclamation; break;
    case 64: layout.icon = MsgBoxIcon::Information; break;
    default: layout.icon = MsgBoxIcon::None; break;
    }

    switch (style & 0x0F) {
    case 1: layout.buttons = {vbOK, vbCancel}; layout.escapeReply = vbCancel; break;
    case 2: layout.buttons = {vbAbort, vbRetry, vbIgnore}; break;
    case 3: layout.buttons = {vbYes, vbNo, vbCancel}; layout.escapeReply = vbCancel; break;
    case 4: layout.buttons = {vbYes, vbNo}; break;
    case 5: layout.buttons = {vbRetry, vbCancel}; layout.escapeReply = vbCancel; break;
    default: layout.buttons = {vbOK}; layout.escapeReply = vbOK; break;
    }

    int wanted = 0;
    switch (style & 0xF00) {
    case 256: wanted = 1; break;
    case 512: wanted = 2; break;
    default: wanted = 0; break;
    }
    // A default beyond the group's last button falls back to the first one.
    layout.defaultIndex = wanted < layout.buttons.size() ? wanted : 0;

    layout.systemModal = (style & 0x1000) != 0;
    return layout;
}

QString ButtonCaption(int reply)
{
    switch (reply) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Cancel");
    case vbAbort: return QStringLiteral("&Abort");
    case vbRetry: return QStringLiteral("&Retry");
    case vbIgnore: return QStringLiteral("&Ignore");
    case vbYes: return QStringLiteral("&Yes");
    case vbNo: return QStringLiteral("&No");
    default: return QString();
    }
}

namespace {

QMessageBox::Icon ToQtIcon(MsgBoxIcon icon)
{
    switch (icon) {
    case MsgBoxIcon::Critical: return QMessageBox::Critical;
    case MsgBoxIcon::Question: return QMessageBox::Question;
    case MsgBoxIcon::Exclamation: return QMessageBox::Warning;
    case MsgBoxIcon::Information: return QMessageBox::Information;
    case MsgBoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A QMessageBox whose Help button and F1 open the help file without answering
// the box. Its close button answers like Escape, or does nothing where Escape
// does nothing (QMessageBox's own rule, given the escape button set here).
class ReplyBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void SetHelp(QPushButton* button, const QString& helpFile)
    {
        mHelpButton = button;
        mHelpFile = helpFile;
        // Every button of the box answers it; Help must not, so it leaves the
        // button box's care and only opens the help.
        if (auto* buttonBox = findChild<QDialogButtonBox*>())
            QObject::disconnect(button, &QAbstractButton::clicked, buttonBox, nullptr);
        connect(button, &QAbstractButton::clicked, this, &ReplyBox::ShowHelp);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (mHelpButton && event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
            ShowHelp();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    // Opens the help file with the desktop's handler, or says plainly why not.
    void ShowHelp()
    {
        const QFileInfo info(mHelpFile);
        QString problem;
        if (!info.isFile())
            problem = QStringLiteral("The help file \"%1\" cannot be opened: it does not exist.")
                          .arg(mHelpFile);
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
            problem = QStringLiteral("The help file \"%1\" cannot be opened: no program is set up "
                                     "to show it.")
                          .arg(mHelpFile);
        if (problem.isEmpty())
            return;
        QMessageBox notice(QMessageBox::Warning, windowTitle(), problem, QMessageBox::Ok, this);
        notice.setTextFormat(Qt::PlainText);
        notice.exec();
    }

    QPushButton* mHelpButton = nullptr;
    QString mHelpFile;
};

} // namespace

int ShowMessageBox(const QString& prompt, int style, const QString& title,
                   const QString& helpFile, qint32 context, QWidget* parent)
{
    Q_UNUSED(context);   // the desktop's help handler opens the file as a whole
    const MsgBoxLayout layout = DecideMsgBox(style);

    ReplyBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(ToLf(prompt));
    box.setIcon(ToQtIcon(layout.icon));
    if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon->setAccessibleName(IconName(layout.icon));
    box.setWindowModality(Qt::ApplicationModal);
    if (layout.systemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // All buttons share one role, so the box keeps them in the order added.
    QHash<QAbstractButton*, int> replies;
    QVector<QPushButton*> buttons;
    for (int reply : layout.buttons) {
        QPushButton* button = box.addButton(ButtonCaption(reply), QMessageBox::ActionRole);
        replies.insert(button, reply);
        buttons.append(button);
    }
    if (!helpFile.isEmpty())
        box.SetHelp(box.addButton(QStringLiteral("Help"), QMessageBox::ActionRole), helpFile);

    QPushButton* defaultButton = buttons.at(layout.defaultIndex);
    box.setDefaultButton(defaultButton);
    QAbstractButton* escape = nullptr;
    if (layout.escapeReply != 0)
        escape = buttons.at(layout.buttons.indexOf(layout.escapeReply));
    box.setEscapeButton(escape);

    box.exec();

    const auto found = replies.constFind(box.clickedButton());
    if (found != replies.constEnd())
        return found.value();
    // Closed without an answer (the program is quitting): the cancelling answer,
    // or the default one where the group has none.
    return layout.escapeReply != 0 ? layout.escapeReply : layout.buttons.at(layout.defaultIndex);
}

} // namespace platform
