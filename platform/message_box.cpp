#include "message_box.h"

#include "access_keys.h"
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
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <algorithm>

namespace platform {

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

QString IconName(MsgBoxIcon icon)
{
    switch (icon) {
    case MsgBoxIcon::Information: return QStringLiteral("Information");
    case MsgBoxIcon::Question: return QStringLiteral("Question");
    case MsgBoxIcon::Exclamation: return QStringLiteral("Exclamation");
    case MsgBoxIcon::Critical: return QStringLiteral("Critical");
    case MsgBoxIcon::None: break;
    }
    return QStringLiteral("No icon");
}

QString IconName(int style)
{
    return IconName(DecideMsgBox(style).icon);
}

QString ButtonGroupName(int style)
{
    QStringList captions;
    for (int reply : DecideMsgBox(style).buttons)
        captions.append(WithoutAccessKeys(ButtonCaption(reply)));
    return captions.join(QStringLiteral(", "));
}

QString SampleButtonName(int buttonGroup, int index)
{
    const std::span<const msgbox::Reply> buttons = msgbox::GroupButtons(buttonGroup);
    if (index < 1 || index > static_cast<int>(buttons.size()))
        return QString();
    static const char* const kPlaces[] = {"first", "second", "third"};
    const QString place = buttons.size() == 1 ? QStringLiteral("only") : QLatin1String(kPlaces[index - 1]);
    return QStringLiteral("%1 group: %2, %3 button")
        .arg(ButtonGroupName(buttonGroup), WithoutAccessKeys(ButtonCaption(buttons[std::size_t(index - 1)])), place);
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
        escape = buttons.at(std::find(layout.buttons.begin(), layout.buttons.end(), layout.escapeReply)
                                 - layout.buttons.begin());
    box.setEscapeButton(escape);

    box.exec();

    const auto found = replies.constFind(box.clickedButton());
    if (found != replies.constEnd())
        return found.value();
    // Closed without an answer (the program is quitting): the cancelling answer,
    // or the default one where the group has none.
    return layout.escapeReply != 0 ? layout.escapeReply : layout.buttons.at(std::size_t(layout.defaultIndex));
}

} // namespace platform
