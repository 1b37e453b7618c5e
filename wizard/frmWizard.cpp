#include "frmWizard.h"

#include "accessibility.h"
#include "clsWizard.h"
#include "combo_lists.h"
#include "desktop.h"
#include "fonts.h"
#include "frmAbout.h"
#include "item_lists.h"
#include "message_box.h"
#include "place.h"
#include "settings_store.h"
#include "window_position.h"
#include "syscolor.h"
#include "twips.h"
#include "window_place.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

using platform::TwipsRect;

namespace {

OptionsDialogOpener gOpenOptionsDialog;

// The next window, built ahead while the program is idle after a close, and
// the pending build of it.
QPointer<frmWizard> gNext;
QPointer<QTimer> gNextBuild;

constexpr Qt::WindowFlags kWizardFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// Where each page has its Preview button.
const QRect kPreviewTwips(4080, 2100, 885, 315);

// The window has no default button; a button that has the focus is pressed
// by Enter or Space, as on the classic desktop.
QPushButton* PressedByEnter(QPushButton* button)
{
    button->setDefault(false);
    button->setAutoDefault(true);
    return button;
}

bool IsNormalState(const QWidget* window)
{
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

void SetOptionsDialogOpener(OptionsDialogOpener opener)
{
    gOpenOptionsDialog = std::move(opener);
}

frmWizard::frmWizard() : QMainWindow(nullptr, kWizardFlags)
{
    setObjectName(QStringLiteral("frmWizard"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tolva Message Box Wizard"));
    setWindowIcon(pictures::ProgramIcon());
    setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(platform::TwipsSize(5250, 2910));
    setCentralWidget(client);

    for (int i = 1; i <= 3; ++i) {
        frmStep[i] = platform::Place<QFrame>(client, QStringLiteral("frmStep_%1").arg(i), QRect(60, -60, 5115, 2535));
        frmStep[i]->setFrameStyle(QFrame::Box | QFrame::Sunken);
        frmStep[i]->setAutoFillBackground(true);
    }
    // Pages 2 and 3 are built beside page 1 and moved onto its place at load.
    frmStep[2]->move(platform::TwipsPoint(60, 3000));
    frmStep[3]->move(platform::TwipsPoint(60, 6000));
    BuildPage1();
    BuildPage2();
    BuildPage3();
    BuildButtons(client);
    BuildMenus();
    lblEditing = new QLabel(this);
    lblEditing->setObjectName(QStringLiteral("lblEditing"));
    lblEditing->setTextFormat(Qt::PlainText);
    lblEditing->setAccessibleName(QStringLiteral("Code being edited"));
    statusBar()->setObjectName(QStringLiteral("editingBar"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(lblEditing, 1);
    statusBar()->hide();
    // The free fonts measure a little wider than the design's.
    for (QWidget* caption : std::initializer_list<QWidget*>{lblPrompt, lblTitle, lblHelpFile, lblContextID,
                                                            chkSystemModal, lblStepInfo})
        platform::FitCaption(caption);
    SetTabOrder();

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

frmWizard* frmWizard::Load()
{
    delete gNextBuild.data();
    frmWizard* window = gNext ? gNext.data() : new frmWizard();
    gNext = nullptr;
    window->mnuFileConfigure->setEnabled(bool(gOpenOptionsDialog));
    // The native window exists from the load on, so that the frame (and with
    // it the outer size the position rules work with) is known before showing.
    window->winId();
    window->LoadHandling();
    return window;
}

void frmWizard::PrepareNext()
{
    if (gNext || gNextBuild || QCoreApplication::closingDown())
        return;
    // Once the events waiting now are handled. The window has no native
    // window yet, so the window system (and a screen reader) knows nothing
    // of it until it is loaded.
    auto* build = new QTimer(QCoreApplication::instance());
    build->setSingleShot(true);
    connect(build, &QTimer::timeout, build, [build] {
        build->deleteLater();
        if (gNext)
            return;
        gNext = new frmWizard();
        gNext->ensurePolished();
    });
    gNextBuild = build;
    build->start(0);
}

void frmWizard::DiscardPrepared()
{
    delete gNextBuild.data();
    delete gNext.data();
}

frmWizard::~frmWizard()
{
    mbUnloaded = true;
    for (QObject* watched : {static_cast<QObject*>(txtHiddenIcon), static_cast<QObject*>(txtContextID),
                             static_cast<QObject*>(cboTitle), static_cast<QObject*>(cboHelpfile)})
        watched->removeEventFilter(this);
}

void frmWizard::BuildPage1()
{
    QFrame* page = frmStep[1];

    lblPrompt = platform::Place<QLabel>(page, QStringLiteral("lblPrompt"), QRect(180, 240, 1515, 195),
                                        QStringLiteral("&Prompt:"));

    txtPrompt = new PromptEdit(page);
    txtPrompt->setObjectName(QStringLiteral("txtPrompt"));
    txtPrompt->setGeometry(TwipsRect(180, 480, 4815, 795));
    lblPrompt->setBuddy(txtPrompt);
    txtPrompt->setAccessibleName(QStringLiteral("Prompt"));
    txtPrompt->setAccessibleDescription(QStringLiteral("The message of the box; Enter starts a new line"));
    connect(txtPrompt, &QPlainTextEdit::textChanged, this, &frmWizard::OnPromptChange);

    // Below the prompt box's right end, between it and the icon strip.
    cmdReplacePrompt = PressedByEnter(platform::Place<QPushButton>(
        page, QStringLiteral("cmdReplacePrompt"), QRect(3195, 1305, 1800, 330), QStringLiteral("Replace &with Text")));
    cmdReplacePrompt->setAccessibleName(QStringLiteral("Replace with Text"));
    cmdReplacePrompt->setAccessibleDescription(
        QStringLiteral("Drops the prompt kept as written, so that you can type a text in its place"));
    cmdReplacePrompt->hide();
    connect(cmdReplacePrompt, &QPushButton::clicked, this, [] {
        if (goWizard)
            goWizard->ReplaceKeptPrompt();
    });

    Label1 = platform::Place<QLabel>(page, QStringLiteral("Label1"), QRect(180, 1440, 0, 0), QStringLiteral("&Icon:"));
    Label1->adjustSize();

    // The icon strip, from back to front.
    shpIconBackground = new SysShape(platform::kSysWindowBackground, page);
    shpIconBackground->setObjectName(QStringLiteral("shpIconBackground"));
    shpIconBackground->setGeometry(TwipsRect(180, 1680, 3495, 735));

    shpIconHighlight = new SysShape(platform::kSysActiveTitleBar, page);
    shpIconHighlight->setObjectName(QStringLiteral("shpIconHighlight"));
    shpIconHighlight->setGeometry(TwipsRect(180, 1680, 735, 735));

    Image2 = new QFrame(page);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image2->setLineWidth(1);
    Image2->setGeometry(TwipsRect(180, 1680, 3495, 735));
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The strip's drawing says nothing that the key catcher's value does not.
    for (QWidget* drawing : std::initializer_list<QWidget*>{shpIconBackground, shpIconHighlight, Image2})
        platform::MarkDecorative(drawing);

    const QStyle::StandardPixmap icons[4] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                             QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxCritical};
    const msgbox::Int16 iconValues[4] = {msgbox::kIconInformation, msgbox::kIconExclamation, msgbox::kIconQuestion,
                                         msgbox::kIconCritical};
    const int lefts[4] = {300, 960, 1620, 2340};
    for (int k = 0; k < 4; ++k) {
        imgIcon[k] = new ImageBox(page);
        imgIcon[k]->setObjectName(QStringLiteral("imgIcon_%1").arg(k));
        imgIcon[k]->setGeometry(TwipsRect(lefts[k], 1800, 480, 480));
        imgIcon[k]->setPixmap(QApplication::style()->standardIcon(icons[k]).pixmap(32, 32));
        imgIcon[k]->setAccessibleName(platform::IconName(iconValues[k]));
        imgIcon[k]->setAccessibleDescription(QStringLiteral("Click to choose this icon"));
        connect(imgIcon[k], &ImageBox::clicked, this, [this, k] {
            if (goWizard)
                goWizard->SetIconFocus(msgbox::Int16(k), imgIcon[k]);
        });
    }

    lblNoIcon = new SysLabel(QStringLiteral("No Icon"), platform::kSysWindowText, page);
    lblNoIcon->setObjectName(QStringLiteral("lblNoIcon"));
    lblNoIcon->setGeometry(TwipsRect(3060, 1800, 480, 480));
    lblNoIcon->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblNoIcon->setLineWidth(1);
    lblNoIcon->setAlignment(Qt::AlignCenter);
    lblNoIcon->setWordWrap(true);
    lblNoIcon->setAccessibleDescription(QStringLiteral("Click to choose no icon"));
    connect(lblNoIcon, &SysLabel::clicked, this, [this] {
        if (goWizard)
            goWizard->SetIconFocus(4, lblNoIcon);
    });

    // The key catcher: holds the focus and the keys for the strip.
    txtHiddenIcon = new QLineEdit(QStringLiteral("Hidden control"), page);
    txtHiddenIcon->setObjectName(QStringLiteral("txtHiddenIcon"));
    txtHiddenIcon->setFrame(false);
    txtHiddenIcon->setGeometry(TwipsRect(3720, 2160, 1095, 225));
    txtHiddenIcon->setContextMenuPolicy(Qt::NoContextMenu);
    txtHiddenIcon->setAcceptDrops(false);
    txtHiddenIcon->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtHiddenIcon->installEventFilter(this);
    Label1->setBuddy(txtHiddenIcon);
    platform::MakeChooser(txtHiddenIcon, QStringLiteral("Icon"),
                          QStringLiteral("The arrow keys, Home and End choose the icon"));
    platform::SetChooserValue(txtHiddenIcon, platform::IconName(msgbox::kIconInformation));

    cmdPreview[0] = PressedByEnter(platform::Place<QPushButton>(page, QStringLiteral("cmdPreview_0"), kPreviewTwips,
                                                                QStringLiteral("Pre&view")));
    cmdPreview[0]->setEnabled(false);
}

void frmWizard::BuildPage2()
{
    QFrame* page = frmStep[2];

    // Note box with its shadow.
    shpNoteShadow = new SysShape(platform::kSysButtonShadow, page);
    shpNoteShadow->setObjectName(QStringLiteral("shpNoteShadow"));
    shpNoteShadow->setGeometry(TwipsRect(2820, 300, 2175, 675));
    shpNote = new SysShape(platform::kSysWindowBackground, page);
    shpNote->setObjectName(QStringLiteral("shpNote"));
    shpNote->setGeometry(TwipsRect(2760, 240, 2175, 675));
    Label4 = new SysLabel(QStringLiteral("Click a button to select the button group and default."),
                          platform::kSysWindowText, page);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(TwipsRect(2835, 285, 2025, 585));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    platform::MarkDecorative(shpNoteShadow);
    platform::MarkDecorative(shpNote);

    // Drop shadows of the rows: (left, top, width), 300 high.
    const int shadows[6][3] = {{750, 270, 795},   {765, 645, 1590},  {765, 1020, 1590},
                               {765, 1395, 1590}, {780, 1770, 2385}, {780, 2145, 2385}};
    for (int r = 0; r < 6; ++r) {
        auto* shadow = new SysShape(platform::kSysButtonShadow, page);
        shadow->setObjectName(QStringLiteral("shpShadow_%1").arg(r));
        shadow->setGeometry(TwipsRect(shadows[r][0], shadows[r][1], shadows[r][2], 300));
        platform::MarkDecorative(shadow);
    }

    const int lefts[3] = {720, 1530, 2340};
    auto row = [&](QPushButton** buttons, const QString& name, int top, int group, const QStringList& captions) {
        for (int i = 1; i <= captions.size(); ++i) {
            QPushButton* button = PressedByEnter(platform::Place<QPushButton>(
                page, QStringLiteral("%1_%2").arg(name).arg(i), QRect(lefts[i - 1], top, 780, 300), captions[i - 1]));
            buttons[i] = button;
            platform::MakeChoiceButton(button);
            button->setAccessibleName(platform::SampleButtonName(group, i));
            connect(button, &QPushButton::clicked, this, [button, i, group] {
                if (goWizard)
                    goWizard->SelectButtons(button, msgbox::Int16(i), msgbox::Int16(group));
            });
        }
    };
    cmdOK = PressedByEnter(platform::Place<QPushButton>(page, QStringLiteral("cmdOK"), QRect(720, 225, 780, 300),
                                                        QStringLiteral("OK")));
    platform::MakeChoiceButton(cmdOK);
    cmdOK->setAccessibleName(platform::SampleButtonName(msgbox::kOKOnly, 1));
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (goWizard)
            goWizard->SelectButtons(cmdOK, 1, msgbox::kOKOnly);
    });
    row(cmdOKCancel, QStringLiteral("cmdOKCancel"), 600, msgbox::kOKCancel, {QStringLiteral("OK"), QStringLiteral("Cancel")});
    row(cmdYesNo, QStringLiteral("cmdYesNo"), 975, msgbox::kYesNo, {QStringLiteral("Yes"), QStringLiteral("No")});
    row(cmdRetryCancel, QStringLiteral("cmdRetryCancel"), 1350, msgbox::kRetryCancel,
        {QStringLiteral("Retry"), QStringLiteral("Cancel")});
    row(cmdAbortRetryIgnore, QStringLiteral("cmdAbortRetryIgnore"), 1725, msgbox::kAbortRetryIgnore,
        {QStringLiteral("Abort"), QStringLiteral("Retry"), QStringLiteral("Ignore")});
    row(cmdYesNoCancel, QStringLiteral("cmdYesNoCancel"), 2100, msgbox::kYesNoCancel,
        {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")});

    imgPointer = new PointerImage(page);
    imgPointer->setObjectName(QStringLiteral("imgPointer"));
    imgPointer->setGeometry(TwipsRect(135, 180, 480, 480));
    // The chosen sample button says so itself.
    platform::MarkDecorative(imgPointer);

    cmdPreview[1] = PressedByEnter(platform::Place<QPushButton>(page, QStringLiteral("cmdPreview_1"), kPreviewTwips,
                                                                QStringLiteral("Pre&view")));
}

void frmWizard::BuildPage3()
{
    QFrame* page = frmStep[3];

    lblTitle = platform::Place<QLabel>(page, QStringLiteral("lblTitle"), QRect(180, 480, 435, 195),
                                       QStringLiteral("&Title:"));
    cboTitle = new QComboBox(page);
    cboTitle->setObjectName(QStringLiteral("cboTitle"));
    cboTitle->setGeometry(TwipsRect(1020, 420, 3990, 315));
    lblTitle->setBuddy(cboTitle);
    cboTitle->setAccessibleName(QStringLiteral("Title"));

    lblHelpFile = platform::Place<QLabel>(page, QStringLiteral("lblHelpFile"), QRect(180, 1020, 735, 195),
                                          QStringLiteral("&Help file:"));
    cboHelpfile = new QComboBox(page);
    cboHelpfile->setObjectName(QStringLiteral("cboHelpfile"));
    cboHelpfile->setGeometry(TwipsRect(1020, 900, 3975, 315));
    lblHelpFile->setBuddy(cboHelpfile);
    cboHelpfile->setAccessibleName(QStringLiteral("Help file"));

    for (QComboBox* combo : {cboTitle, cboHelpfile}) {
        combo->setEditable(true);
        // Entries are kept exactly as typed: no completion, no insertion by Enter.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->installEventFilter(this);
    }
    cboTitle->lineEdit()->setAccessibleName(cboTitle->accessibleName());
    cboTitle->view()->setAccessibleName(QStringLiteral("Recent titles"));
    cboHelpfile->lineEdit()->setAccessibleName(cboHelpfile->accessibleName());
    cboHelpfile->view()->setAccessibleName(QStringLiteral("Recent help files"));
    connect(cboHelpfile, &QComboBox::editTextChanged, this, &frmWizard::OnHelpFileChange);
    connect(cboHelpfile, &QComboBox::currentIndexChanged, this, &frmWizard::OnHelpFileChange);

    lblContextID = platform::Place<QLabel>(page, QStringLiteral("lblContextID"), QRect(180, 1440, 795, 195),
                                           QStringLiteral("Context ID:"));
    lblContextID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblContextID->setEnabled(false);
    txtContextID = new QLineEdit(page);
    txtContextID->setObjectName(QStringLiteral("txtContextID"));
    txtContextID->setGeometry(TwipsRect(1020, 1380, 915, 285));
    txtContextID->setEnabled(false);
    txtContextID->setAccessibleName(QStringLiteral("Context ID"));
    txtContextID->setAccessibleDescription(QStringLiteral("The help context number; needs a help file"));
    // Digits only, however the text arrives (typed, pasted or dropped).
    txtContextID->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtContextID));
    txtContextID->installEventFilter(this);

    chkSystemModal = new QCheckBox(QStringLiteral("System modal"), page);
    chkSystemModal->setObjectName(QStringLiteral("chkSystemModal"));
    chkSystemModal->setGeometry(TwipsRect(240, 2040, 1335, 375));

    // Right of the context ID, below the help file.
    lblKeptStyle = platform::Place<QLabel>(page, QStringLiteral("lblKeptStyle"), QRect(2040, 1260, 2955, 825));
    lblKeptStyle->setTextFormat(Qt::PlainText);
    lblKeptStyle->setWordWrap(true);
    lblKeptStyle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblKeptStyle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblKeptStyle->setAccessibleName(QStringLiteral("Style terms kept as written"));
    lblKeptStyle->hide();
    cmdRemoveStyle = PressedByEnter(platform::Place<QPushButton>(page, QStringLiteral("cmdRemoveStyle"),
                                                                 QRect(2040, 2100, 885, 315), QStringLiteral("&Remove")));
    cmdRemoveStyle->setAccessibleName(QStringLiteral("Remove the kept style terms"));
    cmdRemoveStyle->setAccessibleDescription(
        QStringLiteral("Drops the style terms kept as written; Finish then writes only the choices on the pages"));
    cmdRemoveStyle->hide();
    connect(cmdRemoveStyle, &QPushButton::clicked, this, [] {
        if (goWizard)
            goWizard->RemoveKeptStyle();
    });

    cmdPreview[2] = PressedByEnter(platform::Place<QPushButton>(page, QStringLiteral("cmdPreview_2"), kPreviewTwips,
                                                                QStringLiteral("Pre&view")));

    for (QPushButton* preview : cmdPreview)
        preview->setAccessibleDescription(QStringLiteral("Shows the message box as composed so far"));
    for (int i = 0; i < 3; ++i)
        connect(cmdPreview[i], &QPushButton::clicked, this, [i] {
            if (goWizard)
                goWizard->Preview(msgbox::Int16(i));
        });
}

void frmWizard::BuildButtons(QWidget* client)
{
    lblStepInfo = platform::Place<QLabel>(client, QStringLiteral("lblStepInfo"), QRect(120, 2610, 1080, 195),
                                          QStringLiteral("Step 1 of 3"));

    cmdBack = PressedByEnter(platform::Place<QPushButton>(client, QStringLiteral("cmdBack"), QRect(1200, 2550, 885, 315),
                                                          QStringLiteral("< &Back")));
    cmdNext = PressedByEnter(platform::Place<QPushButton>(client, QStringLiteral("cmdNext"), QRect(2100, 2550, 885, 315),
                                                          QStringLiteral("&Next >")));
    cmdFinish = PressedByEnter(platform::Place<QPushButton>(client, QStringLiteral("cmdFinish"), QRect(3240, 2550, 885, 315),
                                                            QStringLiteral("&Finish")));
    cmdCancel = PressedByEnter(platform::Place<QPushButton>(client, QStringLiteral("cmdCancel"), QRect(4200, 2550, 885, 315),
                                                            QStringLiteral("&Close")));
    cmdBack->setAccessibleName(QStringLiteral("Back"));
    cmdNext->setAccessibleName(QStringLiteral("Next"));
    cmdFinish->setAccessibleDescription(QStringLiteral("Generates the code and pastes it into the code window"));
    cmdCancel->setAccessibleDescription(QStringLiteral("Closes the wizard"));
    cmdBack->setEnabled(false);
    cmdNext->setEnabled(false);
    cmdFinish->setEnabled(false);

    connect(cmdNext, &QPushButton::clicked, this, [] {
        if (goWizard)
            goWizard->StepThru(true);
    });
    connect(cmdBack, &QPushButton::clicked, this, [] {
        if (goWizard)
            goWizard->StepThru(false);
    });
    connect(cmdFinish, &QPushButton::clicked, this, &frmWizard::OnFinish);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);

    // Close is the cancel button: Escape presses it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, cmdCancel, &QPushButton::click);
}

void frmWizard::BuildMenus()
{
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileConfigure = mnuFile->addAction(QStringLiteral("&Options..."));
    mnuFileConfigure->setObjectName(QStringLiteral("mnuFileConfigure"));
    mnuFileClipboardViewer = mnuFile->addAction(QStringLiteral("&Clipboard Viewer"));
    mnuFileClipboardViewer->setObjectName(QStringLiteral("mnuFileClipboardViewer"));
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuFileSep1"));
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));

    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About"));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));

    connect(mnuFileConfigure, &QAction::triggered, this, &frmWizard::OnConfigure);
    connect(mnuFileClipboardViewer, &QAction::triggered, this, &frmWizard::OnClipboardViewer);
    connect(mnuFileExit, &QAction::triggered, cmdCancel, &QPushButton::click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmWizard::OnAbout);
}

void frmWizard::SetTabOrder()
{
    const QList<QWidget*> order = {
        txtPrompt, cmdReplacePrompt, txtHiddenIcon, cmdPreview[0], cmdBack, cmdNext, cmdFinish, cmdCancel,
        cmdOK, cmdOKCancel[1], cmdOKCancel[2], cmdYesNo[1], cmdYesNo[2], cmdRetryCancel[1], cmdRetryCancel[2],
        cmdAbortRetryIgnore[1], cmdAbortRetryIgnore[2], cmdAbortRetryIgnore[3],
        cmdYesNoCancel[1], cmdYesNoCancel[2], cmdYesNoCancel[3], cmdPreview[1],
        cboTitle, cboHelpfile, txtContextID, chkSystemModal, cmdRemoveStyle, cmdPreview[2]};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void frmWizard::LoadHandling()
{
    frmStep[1]->raise();
    const QPoint place = frmStep[1]->pos();
    for (int i = 2; i <= 3; ++i) {
        frmStep[i]->move(place);
        frmStep[i]->setEnabled(false);
    }
    // The key catcher goes beyond page 1's right edge: out of sight, yet able
    // to take the focus.
    txtHiddenIcon->clear();
    txtHiddenIcon->move(platform::Px(SizeTwips().width() + platform::kTwipsPerPixel), txtHiddenIcon->y());
    mnPromptLength = 0;
}

QPushButton* frmWizard::SampleButton(int buttonGroup, int index) const
{
    auto pick = [index](QPushButton* const* row, int count) -> QPushButton* {
        return index >= 1 && index <= count ? row[index] : nullptr;
    };
    switch (buttonGroup) {
    case msgbox::kOKOnly: return cmdOK;
    case msgbox::kOKCancel: return pick(cmdOKCancel, 2);
    case msgbox::kAbortRetryIgnore: return pick(cmdAbortRetryIgnore, 3);
    case msgbox::kYesNoCancel: return pick(cmdYesNoCancel, 3);
    case msgbox::kYesNo: return pick(cmdYesNo, 2);
    case msgbox::kRetryCancel: return pick(cmdRetryCancel, 2);
    default: return nullptr;
    }
}

void frmWizard::ShowEditing(const QString& text)
{
    lblEditing->setText(text);
    // Read as its text while it shows; hidden, it still has a name.
    lblEditing->setAccessibleName(text.isEmpty() ? QStringLiteral("Code being edited") : text);
    statusBar()->setVisible(!text.isEmpty());
}

void frmWizard::ShowKeptPrompt(const QString& expression)
{
    if (expression.isEmpty() && msKeptPrompt.isEmpty())
        return;
    msKeptPrompt = expression;
    const bool kept = !expression.isEmpty();
    QFont font = txtPrompt->font();
    font.setItalic(kept);
    txtPrompt->setFont(font);
    txtPrompt->setPalette(QPalette());
    if (kept) {
        // Greyed: between the text colour and its background, so that it
        // reads on a light palette and on a dark one alike.
        QPalette palette = txtPrompt->palette();
        const QColor text = palette.color(QPalette::Text);
        const QColor base = palette.color(QPalette::Base);
        const auto mix = [](float a, float b) { return a * 0.6F + b * 0.4F; };
        palette.setColor(QPalette::Text, QColor::fromRgbF(mix(text.redF(), base.redF()),
                                                          mix(text.greenF(), base.greenF()),
                                                          mix(text.blueF(), base.blueF())));
        txtPrompt->setPalette(palette);
    }
    txtPrompt->setReadOnly(kept);
    txtPrompt->SetText(kept ? QStringLiteral("Kept as written: %1").arg(expression) : QString());
    txtPrompt->setAccessibleDescription(
        kept ? QStringLiteral("The prompt is code kept as written; Replace with Text lets you type a text instead")
             : QStringLiteral("The message of the box; Enter starts a new line"));
    cmdReplacePrompt->setVisible(kept);
}

void frmWizard::ShowKeptStyle(const QString& terms)
{
    const QString text = terms.isEmpty() ? QString() : QStringLiteral("Also in the style, kept as written: %1").arg(terms);
    lblKeptStyle->setText(text);
    lblKeptStyle->setToolTip(text);
    lblKeptStyle->setAccessibleName(text.isEmpty() ? QStringLiteral("Style terms kept as written") : text);
    lblKeptStyle->setVisible(!text.isEmpty());
    cmdRemoveStyle->setVisible(!text.isEmpty());
}

QPoint frmWizard::PositionTwips() const
{
    return QPoint(platform::Twips(pos().x()), platform::Twips(pos().y()));
}

QSize frmWizard::SizeTwips() const
{
    const QSize size = platform::OuterSize(*this);
    return QSize(platform::Twips(size.width()), platform::Twips(size.height()));
}

// ---------------------------------------------------------------- handlers

void frmWizard::OnPromptChange()
{
    const int length = int(txtPrompt->Text().size());
    if (length == 0) {
        cmdNext->setEnabled(false);
        cmdFinish->setEnabled(false);
        cmdPreview[0]->setEnabled(false);
    } else if (mnPromptLength == 0) {
        cmdNext->setEnabled(true);
        cmdFinish->setEnabled(true);
        cmdPreview[0]->setEnabled(true);
    }
    mnPromptLength = length;
}

void frmWizard::OnHelpFileChange()
{
    const bool any = !cboHelpfile->currentText().isEmpty();
    txtContextID->setEnabled(any);
    lblContextID->setEnabled(any);
}

void frmWizard::OnFinish()
{
    if (!goWizard)
        return;
    QPointer<frmWizard> self(this);
    const bool done = goWizard->GenerateCode();
    if (!self || !goWizard || !done)
        return;
    WritePosition();
    switch (goWizard->FinishOption()) {
    case 1: close(); break;
    case 2: showMinimized(); break;
    default: break;
    }
}

void frmWizard::OnConfigure()
{
    if (gOpenOptionsDialog)
        gOpenOptionsDialog(this);
}

void frmWizard::OnClipboardViewer()
{
    try {
        platform::Desktop().Shell(QStringLiteral("Clipbrd.exe"), platform::vbNormalFocus);
    } catch (const platform::Error& error) {
        platform::Desktop().MsgBox(
            QStringLiteral("The clipboard viewer could not be started: %1").arg(error.Description()), 48);
    }
}

void frmWizard::OnAbout()
{
    frmAbout dlg(this);
    dlg.exec();
}

bool frmWizard::HiddenIconKey(QKeyEvent* event)
{
    if (!goWizard)
        return true;
    switch (event->key()) {
    case Qt::Key_Left: goWizard->HighlightPreviousIcon(); return true;
    case Qt::Key_Right: goWizard->HighlightNextIcon(); return true;
    case Qt::Key_Home: goWizard->HighlightFirstIcon(); return true;
    case Qt::Key_End: goWizard->HighlightLastIcon(); return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    // Every other key and character is discarded, so the box stays empty.
    // Access keys and shortcuts are not lost by that: they are handled
    // before a key press reaches the box.
    return true;
}

bool frmWizard::ContextIdKey(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;   // editing and navigation keys, shortcuts
    for (QChar c : text) {
        if (c == QLatin1Char('\b'))
            continue;
        if (c.isPrint() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return true;   // discarded
    }
    return false;
}

bool frmWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (mbUnloaded)
        return QMainWindow::eventFilter(watched, event);
    if (watched == txtHiddenIcon) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return HiddenIconKey(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            return true;
        case QEvent::FocusIn:
            shpIconHighlight->SetBackColor(platform::k3DDarkShadow);
            break;
        case QEvent::FocusOut:
            shpIconHighlight->SetBackColor(platform::kSysActiveTitleBar);
            break;
        default:
            break;
        }
    } else if (watched == txtContextID) {
        if (event->type() == QEvent::KeyPress)
            return ContextIdKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusIn)
            txtContextID->setSelection(0, int(txtContextID->text().size()));
    } else if (watched == cboTitle || watched == cboHelpfile) {
        if (event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && goWizard) {
            auto* combo = static_cast<QComboBox*>(watched);
            // A text left in the box goes to the top of its list.
            const QString used = combo->currentText();
            goWizard->MaintainItemList(combo);
            if (!used.isEmpty())
                (combo == cboTitle ? mUsedTitles : mUsedHelpFiles).append(used);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- unload

void frmWizard::closeEvent(QCloseEvent* event)
{
    // The unload is never refused; it saves the settings first. The window
    // leaves the screen at once; its controls, which the save reads, stay as
    // they are (no handler runs for them once the unload has begun). Then the
    // file is read for the lists and written (its disk flushes are the slow
    // part); a failing write is still told before the close returns.
    if (!mbUnloaded) {
        mbUnloaded = true;
        hide();
        settings::SettingsWrite save = SettingsToSave();
        save.Commit();
        if (goWizard) {
            goWizard->WindowUnloaded(this);
            // The next menu pick finds its window built.
            PrepareNext();
        }
    }
    event->accept();
}

void frmWizard::WritePosition()
{
    settings::WriteSetting(settings::kSectionSettings, settings::kKeyWindowPosition,
                           settings::FormatWindowPosition(PositionTwips()));
}

settings::SettingsWrite frmWizard::SettingsToSave() const
{
    using namespace settings;
    SettingsWrite save;
    if (!goWizard)
        return save;
    const clsWizard& wizard = *goWizard;
    // Written in this order, with one write of the store.
    // An edit given up (closed before Finish) leaves the stored choices as
    // they were: the pages hold what the code held, not the user's choices.
    const bool choices = !wizard.Edit().has_value();
    if (choices)
        save.Write(kSectionSettings, kKeyIcon, QString::number(wizard.Icon()))
            .Write(kSectionSettings, kKeyButtons, QString::number(wizard.ButtonGroup()))
            .Write(kSectionSettings, kKeyDefaultButton, QString::number(wizard.DefaultButton()));
    if (IsNormalState(this))
        save.Write(kSectionSettings, kKeyWindowPosition, FormatWindowPosition(PositionTwips()));
    if (choices)
        save.Write(kSectionSettings, kKeyHelpContextID, txtContextID->text())
            .Write(kSectionSettings, kKeySystemModal, chkSystemModal->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Another wizard (the add-in's and msgbox-wizard's share the file) may
    // have saved its lists since this window loaded them: the lists are
    // merged with what the file holds now rather than written over it.
    const Int16 maxItems = wizard.MaxItems();
    const QStringList titles =
        MergedItemList(ItemTexts(cboTitle), mUsedTitles, LoadItemList(kSectionTitles, maxItems));
    const QStringList helpFiles =
        MergedItemList(ItemTexts(cboHelpfile), mUsedHelpFiles, LoadItemList(kSectionHelpFiles, maxItems));
    save.DeleteSection(kSectionTitles)
        .DeleteSection(kSectionHelpFiles);
    SaveItemList(titles, kSectionTitles, maxItems, save);
    SaveItemList(helpFiles, kSectionHelpFiles, maxItems, save);
    return save;
}
