#include "frmMain.h"

#include "window_place.h"
#include "design_frame.h"
#include "desktop.h"
#include "fonts.h"
#include "frmAboutBox.h"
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

namespace quipster {

using platform::TwipsRect;

namespace {

QRadioButton* NewOption(QGroupBox* frame, QButtonGroup* group, const QString& name, int index,
                        const QString& caption, QRect geometry)
{
    auto* option = new QRadioButton(caption, frame);
    option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    option->setGeometry(geometry);
    group->addButton(option, index);
    return option;
}

QGroupBox* NewFrame(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* frame = new platform::DesignFrame(caption, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(geometry);
    return frame;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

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

    frmType = NewFrame(this, "frmType", QStringLiteral("Type"), TwipsRect(120, 120, 3495, 975));
    chkIcon = new QCheckBox(QStringLiteral("Us&e Icon"), frmType);
    chkIcon->setObjectName(QStringLiteral("chkIcon"));
    chkIcon->setGeometry(TwipsRect(120, 240, 975, 255));
    mTypeGroup = new QButtonGroup(this);
    const QString type = QStringLiteral("optType");
    optType[0] = NewOption(frmType, mTypeGroup, type, 0, QStringLiteral("&Stop"),
                           TwipsRect(1200, 240, 735, 255));
    optType[1] = NewOption(frmType, mTypeGroup, type, 1, QStringLiteral("&Question"),
                           TwipsRect(1200, 600, 975, 255));
    optType[2] = NewOption(frmType, mTypeGroup, type, 2, QStringLiteral("E&xclamation"),
                           TwipsRect(2280, 240, 1190, 255));
    optType[3] = NewOption(frmType, mTypeGroup, type, 3, QStringLiteral("&Information"),
                           TwipsRect(2280, 600, 1095, 255));

    frmButtons = NewFrame(this, "frmButtons", QStringLiteral("Buttons"),
                          TwipsRect(120, 1200, 3495, 1335));
    mButtonsGroup = new QButtonGroup(this);
    const QString buttons = QStringLiteral("optButtons");
    optButtons[0] = NewOption(frmButtons, mButtonsGroup, buttons, 0, QStringLiteral("&OK"),
                              TwipsRect(120, 240, 615, 255));
    optButtons[1] = NewOption(frmButtons, mButtonsGroup, buttons, 1, QStringLiteral("OK, &Cancel"),
                              TwipsRect(120, 600, 1215, 255));
    optButtons[2] = NewOption(frmButtons, mButtonsGroup, buttons, 2,
                              QStringLiteral("&Abort, Retry, Ignore"), TwipsRect(120, 960, 1695, 255));
    optButtons[3] = NewOption(frmButtons, mButtonsGroup, buttons, 3,
                              QStringLiteral("&Yes, No, Cancel"), TwipsRect(1920, 240, 1455, 255));
    optButtons[4] = NewOption(frmButtons, mButtonsGroup, buttons, 4, QStringLiteral("Yes, &No"),
                              TwipsRect(1920, 600, 975, 255));
    optButtons[5] = NewOption(frmButtons, mButtonsGroup, buttons, 5,
                              QStringLiteral("&Retry, Cancel"), TwipsRect(1920, 960, 1335, 255));

    frmDefault = NewFrame(this, "frmDefault", QStringLiteral("Default Button"),
                          TwipsRect(120, 2640, 3495, 615));
    mDefaultGroup = new QButtonGroup(this);
    const QString defaults = QStringLiteral("optDefault");
    optDefault[0] = NewOption(frmDefault, mDefaultGroup, defaults, 0, QStringLiteral("&First"),
                              TwipsRect(120, 240, 615, 255));
    optDefault[1] = NewOption(frmDefault, mDefaultGroup, defaults, 1, QStringLiteral("Secon&d"),
                              TwipsRect(1200, 240, 855, 255));
    optDefault[2] = NewOption(frmDefault, mDefaultGroup, defaults, 2, QStringLiteral("&Third"),
                              TwipsRect(2400, 240, 735, 255));

    frmModal = NewFrame(this, "frmModal", QStringLiteral("Modal"), TwipsRect(120, 3360, 3495, 615));
    mModalGroup = new QButtonGroup(this);
    const QString modal = QStringLiteral("optModal");
    optModal[0] = NewOption(frmModal, mModalGroup, modal, 0, QStringLiteral("A&pplication"),
                            TwipsRect(120, 240, 1095, 255));
    optModal[1] = NewOption(frmModal, mModalGroup, modal, 1, QStringLiteral("S&ystem"),
                            TwipsRect(1920, 240, 855, 255));

    cmdView = NewButton(this, "cmdView", QStringLiteral("&View"), TwipsRect(3720, 210, 1095, 375));
    cmdClipboard = NewButton(this, "cmdClipboard", QStringLiteral("-> Clip&board"),
                             TwipsRect(3720, 720, 1095, 375));
    cmdAbout = NewButton(this, "cmdAbout", QStringLiteral("Abo&ut..."),
                         TwipsRect(3720, 1290, 1095, 375));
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

} // namespace quipster
