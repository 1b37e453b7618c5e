#include "frmMain.h"

#include "window_place.h"
#include "design_frame.h"
#include "desktop.h"
#include "fonts.h"
#include "frmAboutBox.h"
#include "place.h"
#include "program_icon.h"
#include "statement_text.h"
#include "twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstddef>
#include <span>

using quipster::FixedLengthTitle;
using quipster::ProgramIcon;
using quipster::StatementText;

frmMain::frmMain(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    BuildWindow();
    FitCaptions();
    Load();
}

void frmMain::BuildWindow()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quipster"));
    setWindowIcon(ProgramIcon());
    setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    setFixedSize(platform::TwipsSize(4920, 4095));

    using platform::DesignFrame;
    using platform::Place;
    frmType = Place<DesignFrame>(this, QStringLiteral("frmType"), QRect(120, 120, 3495, 975), QStringLiteral("Type"));
    chkIcon = Place<QCheckBox>(frmType, QStringLiteral("chkIcon"), QRect(120, 240, 975, 255), QStringLiteral("Us&e Icon"));
    optType[0] = Place<QRadioButton>(frmType, QStringLiteral("optType(0)"), QRect(1200, 240, 735, 255),
                                     QStringLiteral("&Stop"));
    optType[1] = Place<QRadioButton>(frmType, QStringLiteral("optType(1)"), QRect(1200, 600, 975, 255),
                                     QStringLiteral("&Question"));
    optType[2] = Place<QRadioButton>(frmType, QStringLiteral("optType(2)"), QRect(2280, 240, 1190, 255),
                                     QStringLiteral("E&xclamation"));
    optType[3] = Place<QRadioButton>(frmType, QStringLiteral("optType(3)"), QRect(2280, 600, 1095, 255),
                                     QStringLiteral("&Information"));

    frmButtons = Place<DesignFrame>(this, QStringLiteral("frmButtons"), QRect(120, 1200, 3495, 1335),
                                    QStringLiteral("Buttons"));
    optButtons[0] = Place<QRadioButton>(frmButtons, QStringLiteral("optButtons(0)"), QRect(120, 240, 615, 255),
                                        QStringLiteral("&OK"));
    optButtons[1] = Place<QRadioButton>(frmButtons, QStringLiteral("optButtons(1)"), QRect(120, 600, 1215, 255),
                                        QStringLiteral("OK, &Cancel"));
    optButtons[2] = Place<QRadioButton>(frmButtons, QStringLiteral("optButtons(2)"), QRect(120, 960, 1695, 255),
                                        QStringLiteral("&Abort, Retry, Ignore"));
    optButtons[3] = Place<QRadioButton>(frmButtons, QStringLiteral("optButtons(3)"), QRect(1920, 240, 1455, 255),
                                        QStringLiteral("&Yes, No, Cancel"));
    optButtons[4] = Place<QRadioButton>(frmButtons, QStringLiteral("optButtons(4)"), QRect(1920, 600, 975, 255),
                                        QStringLiteral("Yes, &No"));
    optButtons[5] = Place<QRadioButton>(frmButtons, QStringLiteral("optButtons(5)"), QRect(1920, 960, 1335, 255),
                                        QStringLiteral("&Retry, Cancel"));

    frmDefault = Place<DesignFrame>(this, QStringLiteral("frmDefault"), QRect(120, 2640, 3495, 615),
                                    QStringLiteral("Default Button"));
    optDefault[0] = Place<QRadioButton>(frmDefault, QStringLiteral("optDefault(0)"), QRect(120, 240, 615, 255),
                                        QStringLiteral("&First"));
    optDefault[1] = Place<QRadioButton>(frmDefault, QStringLiteral("optDefault(1)"), QRect(1200, 240, 855, 255),
                                        QStringLiteral("Secon&d"));
    optDefault[2] = Place<QRadioButton>(frmDefault, QStringLiteral("optDefault(2)"), QRect(2400, 240, 735, 255),
                                        QStringLiteral("&Third"));

    frmModal = Place<DesignFrame>(this, QStringLiteral("frmModal"), QRect(120, 3360, 3495, 615), QStringLiteral("Modal"));
    optModal[0] = Place<QRadioButton>(frmModal, QStringLiteral("optModal(0)"), QRect(120, 240, 1095, 255),
                                      QStringLiteral("A&pplication"));
    optModal[1] = Place<QRadioButton>(frmModal, QStringLiteral("optModal(1)"), QRect(1920, 240, 855, 255),
                                      QStringLiteral("S&ystem"));

    // Each frame's options are one group, numbered by their index.
    const auto group = [this](std::span<QRadioButton*> options) {
        auto* buttons = new QButtonGroup(this);
        for (std::size_t i = 0; i < options.size(); ++i)
            buttons->addButton(options[i], int(i));
        return buttons;
    };
    mTypeGroup = group(optType);
    mButtonsGroup = group(optButtons);
    mDefaultGroup = group(optDefault);
    mModalGroup = group(optModal);

    cmdView = Place<QPushButton>(this, QStringLiteral("cmdView"), QRect(3720, 210, 1095, 375), QStringLiteral("&View"));
    cmdClipboard = Place<QPushButton>(this, QStringLiteral("cmdClipboard"), QRect(3720, 720, 1095, 375),
                                      QStringLiteral("-> Clip&board"));
    cmdAbout = Place<QPushButton>(this, QStringLiteral("cmdAbout"), QRect(3720, 1290, 1095, 375),
                                  QStringLiteral("Abo&ut..."));
    cmdView->setDefault(true);
    cmdView->setAccessibleDescription(QStringLiteral("Shows the message box"));
    cmdClipboard->setAccessibleName(QStringLiteral("To Clipboard"));
    cmdClipboard->setAccessibleDescription(QStringLiteral("Copies the MsgBox statement to the clipboard"));
    chkIcon->setAccessibleDescription(QStringLiteral("Shows the icon chosen under Type"));

    // Start state of the options, before the handlers are connected.
    optType[0]->setChecked(true);
    for (QRadioButton* option : optType)
        option->setEnabled(false);
    optButtons[0]->setChecked(true);
    optDefault[0]->setChecked(true);
    optDefault[1]->setEnabled(false);
    optDefault[2]->setEnabled(false);
    optModal[0]->setChecked(true);

    connect(chkIcon, &QCheckBox::toggled, this, &frmMain::chkIcon_Click);
    // An option runs its handler whenever it becomes selected, by the user or from code.
    const auto onSelect = [this](void (frmMain::*handler)(int)) {
        return [this, handler](int index, bool checked) {
            if (checked)
                (this->*handler)(index);
        };
    };
    connect(mTypeGroup, &QButtonGroup::idToggled, this, onSelect(&frmMain::optType_Click));
    connect(mButtonsGroup, &QButtonGroup::idToggled, this, onSelect(&frmMain::optButtons_Click));
    connect(mDefaultGroup, &QButtonGroup::idToggled, this, onSelect(&frmMain::optDefault_Click));
    connect(mModalGroup, &QButtonGroup::idToggled, this, onSelect(&frmMain::optModal_Click));

    connect(cmdView, &QPushButton::clicked, this, &frmMain::ViewMessageBox);
    connect(cmdClipboard, &QPushButton::clicked, this, &frmMain::CopyToClipboard);
    connect(cmdAbout, &QPushButton::clicked, this, &frmMain::ShowAboutBox);
}

void frmMain::FitCaptions()
{
    // The layout was drawn for a narrower system font and smaller option
    // indicators: an option grows to show its whole caption (never into the
    // next control of its row), and when one then passes the inner edge of its
    // frame, all frames grow alike, the command buttons move right and the
    // window widens by as much.
    constexpr int kFrameMargin = 2;
    int extra = 0;
    for (QGroupBox* frame : {frmType, frmButtons, frmDefault, frmModal}) {
        const QList<QAbstractButton*> controls = frame->findChildren<QAbstractButton*>();
        for (QAbstractButton* control : controls) {
            platform::FitCaption(control, platform::CaptionRoom::PastParentEdge);
            extra = std::max(extra, control->geometry().right() + 1 - (frame->width() - kFrameMargin));
        }
    }
    if (extra <= 0)
        return;
    for (QGroupBox* frame : {frmType, frmButtons, frmDefault, frmModal})
        frame->resize(frame->width() + extra, frame->height());
    for (QPushButton* button : {cmdView, cmdClipboard, cmdAbout})
        button->move(button->x() + extra, button->y());
    setFixedSize(width() + extra, height());
}

void frmMain::Load()
{
    platform::CentreOnScreen(*this, platform::CentreRule::NearestPixel);
    mnIcon = msgbox::kIconCritical;
    msPrompt = QStringLiteral("Message");
    msTitle = FixedLengthTitle(QStringLiteral("Title"));
}

int frmMain::StyleNumber() const
{
    const msgbox::Int16 icon = mnUseIcon == -1 ? mnIcon : msgbox::kIconNone;
    return msgbox::StyleNumber(icon, mnButtons, mnDefault, mnModal);
}

QString frmMain::ClipboardText() const
{
    return StatementText(msPrompt, StyleNumber(), msTitle);
}

void frmMain::ViewMessageBox()
{
    platform::Desktop().MsgBox(msPrompt, StyleNumber(), msTitle);
}

void frmMain::CopyToClipboard()
{
    try {
        platform::Desktop().ClipboardSetText(ClipboardText());
    } catch (const platform::Error& error) {
        platform::Desktop().MsgBox(
            QStringLiteral("The text could not be put on the clipboard.\n\n%1").arg(error.Description()),
            msgbox::kIconExclamation);
    }
}

void frmMain::ShowAboutBox()
{
    frmAboutBox box(this);
    box.exec();
}

void frmMain::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMain::chkIcon_Click()
{
    const bool used = chkIcon->isChecked();
    for (QRadioButton* option : optType) {
        mnUseIcon = used ? -1 : 0;
        option->setEnabled(used);
    }
}

void frmMain::optType_Click(int index)
{
    static constexpr std::array<msgbox::Int16, 4> kIcons = {
        msgbox::kIconCritical, msgbox::kIconQuestion, msgbox::kIconExclamation,
        msgbox::kIconInformation};
    mnIcon = kIcons.at(static_cast<std::size_t>(index));
}

void frmMain::optButtons_Click(int index)
{
    switch (msgbox::ButtonCount(static_cast<msgbox::Int16>(index))) {
    case 1:
        Select(optDefault[0]);
        optDefault[1]->setEnabled(false);
        optDefault[2]->setEnabled(false);
        break;
    case 2:
        if (optDefault[2]->isChecked())
            Select(optDefault[1]);
        optDefault[1]->setEnabled(true);
        optDefault[2]->setEnabled(false);
        break;
    default:
        optDefault[1]->setEnabled(true);
        optDefault[2]->setEnabled(true);
        break;
    }
    mnButtons = static_cast<msgbox::Int16>(index);
}

void frmMain::optDefault_Click(int index)
{
    static constexpr std::array<msgbox::Int16, 3> kDefaults = {
        msgbox::kDefaultButton1, msgbox::kDefaultButton2, msgbox::kDefaultButton3};
    mnDefault = kDefaults.at(static_cast<std::size_t>(index));
}

void frmMain::optModal_Click(int index)
{
    mnModal = index == 1 ? msgbox::kSystemModal : msgbox::kApplicationModal;
}

void frmMain::Select(QRadioButton* option)
{
    option->setChecked(true);
}
