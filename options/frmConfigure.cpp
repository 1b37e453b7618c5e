#include "frmConfigure.h"

#include "clsWizard.h"
#include "design_frame.h"
#include "desktop.h"
#include "fonts.h"
#include "frmWizard.h"
#include "leading_number.h"
#include "place.h"
#include "settings_store.h"
#include "twips.h"
#include "window_place.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The range of the item-count scroll bar. Its upper arrow raises the value.
constexpr int kMaxItemsLowest = 0;
constexpr int kMaxItemsHighest = settings::kMaxItemsLimit;
constexpr int kMaxItemsStep = 5;
constexpr int kLabelGap = 4;   // pixels between a label and the box it names

Int16 CheckValue(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

// A check box shows an option as ticked only when it holds 1, the one value
// that the wizard treats as on.
void SetCheckValue(QCheckBox* box, Int16 value)
{
    box->setChecked(value == 1);
}

// A vertical scroll bar whose top end is its highest value: the value stands
// top-down from high to low, the upper arrow, a click in the track above the
// box, the Up and Page Up keys raise it, Home goes to the top. The toolkit
// inverts only the drawing, so each step is turned round as it is triggered,
// before the new value takes effect.
void ReverseStepActions(QScrollBar* bar)
{
    bar->setInvertedAppearance(true);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
        int position = bar->value();
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: position -= bar->singleStep(); break;
        case QAbstractSlider::SliderSingleStepSub: position += bar->singleStep(); break;
        case QAbstractSlider::SliderPageStepAdd: position -= bar->pageStep(); break;
        case QAbstractSlider::SliderPageStepSub: position += bar->pageStep(); break;
        case QAbstractSlider::SliderToMinimum: position = bar->maximum(); break;
        case QAbstractSlider::SliderToMaximum: position = bar->minimum(); break;
        default: return;
        }
        bar->setSliderPosition(position);   // bounded to the range
    });
}

} // namespace

struct frmConfigure::Controls {
    QGroupBox* Frame3 = nullptr;
    QCheckBox* chkSaveWindowPos = nullptr;
    QCheckBox* chkUseSettings = nullptr;
    QCheckBox* chkUseVariables = nullptr;
    QCheckBox* chkDeclareVariables = nullptr;
    QLabel* lblMaxItems = nullptr;
    QLineEdit* txtMaxItems = nullptr;
    QScrollBar* vscMaxItems = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 3> optFinish{};
    QButtonGroup* finishGroup = nullptr;
    QGroupBox* fraCodeForm = nullptr;
    std::array<QRadioButton*, 2> optCodeForm{};   // Visual Basic, LibreOffice Basic
    QButtonGroup* codeFormGroup = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;

    Int16 mnFinishOption = 1;
    Int16 mnCodeFormShown = settings::kCodeFormVisualBasic;   // the form in effect at opening
    bool mbInTextChange = false;   // set while the text box's change handling runs
};

frmConfigure::frmConfigure(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      d(std::make_unique<Controls>())
{
    setObjectName(QStringLiteral("frmConfigure"));
    setWindowTitle(QStringLiteral("Options"));
    setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    setFixedSize(platform::TwipsSize(3975, 5535));
    setSizeGripEnabled(false);

    // Created in tab order.
    using platform::Place;
    d->Frame3 = Place<platform::DesignFrame>(this, QStringLiteral("Frame3"), QRect(120, 60, 3735, 2115),
                                             QStringLiteral("General"));

    // The check boxes start ticked and show their captions whole.
    const auto ticked = [](QCheckBox* box) {
        box->setChecked(true);
        platform::FitCaption(box);
        return box;
    };
    d->chkSaveWindowPos = ticked(Place<QCheckBox>(d->Frame3, QStringLiteral("chkSaveWindowPos"),
                                                  QRect(180, 300, 3375, 300),
                                                  QStringLiteral("&Remember window position")));
    d->chkUseSettings = ticked(Place<QCheckBox>(d->Frame3, QStringLiteral("chkUseSettings"), QRect(180, 600, 3375, 300),
                                                QStringLiteral("&Use next step settings for Preview && Finish")));
    d->chkUseVariables = ticked(Place<QCheckBox>(d->Frame3, QStringLiteral("chkUseVariables"),
                                                 QRect(180, 900, 2235, 300), QStringLiteral("U&se variables")));
    d->chkDeclareVariables = ticked(Place<QCheckBox>(d->Frame3, QStringLiteral("chkDeclareVariables"),
                                                     QRect(180, 1200, 2475, 300),
                                                     QStringLiteral("&Declare variables")));

    d->lblMaxItems = Place<QLabel>(d->Frame3, QStringLiteral("lblMaxItems"), QRect(180, 1620, 0, 0),
                                   QStringLiteral("&Maximum items in drop-down lists:"));
    d->lblMaxItems->adjustSize();   // sized to its text

    d->txtMaxItems = Place<QLineEdit>(d->Frame3, QStringLiteral("txtMaxItems"), QRect(2760, 1560, 375, 300));
    // Typed characters other than digits are discarded by the key filter; the
    // validator keeps pasted text to digits as well.
    d->txtMaxItems->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), d->txtMaxItems));
    d->txtMaxItems->installEventFilter(this);
    d->lblMaxItems->setBuddy(d->txtMaxItems);
    d->txtMaxItems->setAccessibleName(QStringLiteral("Maximum items in drop-down lists"));
    d->txtMaxItems->setAccessibleDescription(QStringLiteral("From 0 to 20"));

    d->vscMaxItems = Place<QScrollBar>(d->Frame3, QStringLiteral("vscMaxItems"), QRect(3180, 1560, 210, 300),
                                       Qt::Vertical);
    d->vscMaxItems->setRange(kMaxItemsLowest, kMaxItemsHighest);
    d->vscMaxItems->setSingleStep(kMaxItemsStep);
    d->vscMaxItems->setPageStep(kMaxItemsStep);
    d->vscMaxItems->setAccessibleName(QStringLiteral("Maximum items"));
    d->vscMaxItems->setAccessibleDescription(QStringLiteral("Up adds 5 items, down takes 5 away"));
    ReverseStepActions(d->vscMaxItems);
    // The label is sized to its text; when its text runs wider than the
    // design's, the box and the bar after it move right to make room.
    const int labelEnd = d->lblMaxItems->geometry().right() + 1 + kLabelGap;
    const int room = d->Frame3->contentsRect().right() + 1 - d->vscMaxItems->geometry().right() - 1;
    const int shift = qMin(labelEnd - d->txtMaxItems->x(), room);
    if (shift > 0) {
        d->txtMaxItems->move(d->txtMaxItems->x() + shift, d->txtMaxItems->y());
        d->vscMaxItems->move(d->vscMaxItems->x() + shift, d->vscMaxItems->y());
    }
    d->vscMaxItems->setFocusPolicy(Qt::TabFocus);

    d->Frame2 = Place<platform::DesignFrame>(this, QStringLiteral("Frame2"), QRect(120, 2340, 3735, 1335),
                                             QStringLiteral("When finished"));
    d->finishGroup = new QButtonGroup(this);
    const std::array<QString, 3> finishCaptions{QStringLiteral("&Leave wizard open"),
                                                QStringLiteral("&Close wizard"),
                                                QStringLiteral("M&inimize wizard")};
    const std::array<int, 3> finishWidths{2415, 2475, 2535};
    for (int i = 0; i < 3; ++i) {
        auto* option = Place<QRadioButton>(d->Frame2, QStringLiteral("optFinish%1").arg(i),
                                           QRect(180, 300 + 300 * i, finishWidths[i], 300), finishCaptions[i]);
        platform::FitCaption(option);
        option->installEventFilter(this);
        d->finishGroup->addButton(option, i);
        d->optFinish[i] = option;
    }

    // The Basic the code is written for, one option button each, in the
    // order of the code form's stored values.
    d->fraCodeForm = Place<platform::DesignFrame>(this, QStringLiteral("fraCodeForm"), QRect(120, 3840, 3735, 1035),
                                                  QStringLiteral("Code form"));
    d->codeFormGroup = new QButtonGroup(this);
    const std::array<QString, 2> codeFormCaptions{QStringLiteral("&Visual Basic"),
                                                  QStringLiteral("Li&breOffice Basic")};
    const std::array<QString, 2> codeFormDescriptions{
        QStringLiteral("Code for Visual Basic 4 to 6, VBA and VBScript, with the vb constants"),
        QStringLiteral("Code for LibreOffice Basic macros without VBA support, with the MB_ and ID constants")};
    for (int i = 0; i < 2; ++i) {
        auto* option = Place<QRadioButton>(d->fraCodeForm, QStringLiteral("optCodeForm%1").arg(i),
                                           QRect(180, 300 + 300 * i, 2535, 300), codeFormCaptions[i]);
        platform::FitCaption(option);
        option->setAccessibleName(QStringLiteral("Code form: %1").arg(QString(codeFormCaptions[i]).remove(u'&')));
        option->setAccessibleDescription(codeFormDescriptions[i]);
        option->installEventFilter(this);
        d->codeFormGroup->addButton(option, i);
        d->optCodeForm[i] = option;
    }

    d->cmdCancel = Place<QPushButton>(this, QStringLiteral("cmdCancel"), QRect(1680, 5040, 1035, 375),
                                      QStringLiteral("Cancel"));
    // OK is the default button; a command button that has the focus takes
    // Enter itself (QDialog's auto-default), as in the wizard window.
    d->cmdCancel->setAutoDefault(true);

    d->cmdOK = Place<QPushButton>(this, QStringLiteral("cmdOK"), QRect(2820, 5040, 1035, 375), QStringLiteral("OK"));
    d->cmdOK->setDefault(true);

    QWidget::setTabOrder(d->chkSaveWindowPos, d->chkUseSettings);
    QWidget::setTabOrder(d->chkUseSettings, d->chkUseVariables);
    QWidget::setTabOrder(d->chkUseVariables, d->chkDeclareVariables);
    QWidget::setTabOrder(d->chkDeclareVariables, d->txtMaxItems);
    QWidget::setTabOrder(d->txtMaxItems, d->vscMaxItems);
    QWidget::setTabOrder(d->vscMaxItems, d->optFinish[0]);
    QWidget::setTabOrder(d->optFinish[0], d->optFinish[1]);
    QWidget::setTabOrder(d->optFinish[1], d->optFinish[2]);
    QWidget::setTabOrder(d->optFinish[2], d->optCodeForm[0]);
    QWidget::setTabOrder(d->optCodeForm[0], d->optCodeForm[1]);
    QWidget::setTabOrder(d->optCodeForm[1], d->cmdCancel);
    QWidget::setTabOrder(d->cmdCancel, d->cmdOK);

    connect(d->chkUseVariables, &QCheckBox::toggled, this, [this] { UseVariablesClicked(); });
    connect(d->finishGroup, &QButtonGroup::idClicked, this,
            [this](int id) { d->mnFinishOption = Int16(id); });
    connect(d->finishGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            d->mnFinishOption = Int16(id);
    });
    connect(d->vscMaxItems, &QScrollBar::valueChanged, this, [this] { ScrollBarChanged(); });
    connect(d->txtMaxItems, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    connect(d->cmdOK, &QPushButton::clicked, this, [this] { OKClicked(); });
    connect(d->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Load();
}

// Out of line, where Controls is complete.
frmConfigure::~frmConfigure() = default;

void frmConfigure::Load()
{
    if (goWizard) {
        SetCheckValue(d->chkSaveWindowPos, goWizard->SaveWindowPos());
        SetCheckValue(d->chkUseSettings, goWizard->UseSettings());
        SetCheckValue(d->chkUseVariables, goWizard->UseVariables());
        SetCheckValue(d->chkDeclareVariables, goWizard->DeclareVariables());
        d->mnFinishOption = goWizard->FinishOption();
        // The scroll bar holds only 0 to 20; a stored count outside shows its
        // nearest end.
        d->vscMaxItems->setValue(goWizard->MaxItems());
        d->mnCodeFormShown = goWizard->CodeForm();
    }
    d->optCodeForm[d->mnCodeFormShown == settings::kCodeFormLibreOffice ? 1 : 0]->setChecked(true);
    // The text follows the scroll bar even when the value did not change.
    d->txtMaxItems->setText(QString::number(d->vscMaxItems->value()));

    // A finish option without a button of its own does nothing after Finish,
    // which is what "Leave wizard open" does: that button stands for it.
    int finish = d->mnFinishOption;
    if (finish < 0 || finish >= int(d->optFinish.size()))
        finish = 0;
    d->optFinish[finish]->setChecked(true);
    d->mnFinishOption = Int16(finish);

    platform::CentreOnScreen(*this);

    d->chkSaveWindowPos->setFocus();
}

void frmConfigure::UseVariablesClicked()
{
    d->chkDeclareVariables->setEnabled(d->chkUseVariables->isChecked());
}

void frmConfigure::ScrollBarChanged()
{
    d->txtMaxItems->setText(QString::number(d->vscMaxItems->value()));
}

void frmConfigure::TextChanged()
{
    if (d->mbInTextChange)
        return;
    d->mbInTextChange = true;
    qint32 n = settings::RoundHalfEven(settings::LeadingNumber(d->txtMaxItems->text()));
    if (n < kMaxItemsLowest)
        n = kMaxItemsLowest;
    else if (n > kMaxItemsHighest)
        n = kMaxItemsHighest;
    d->vscMaxItems->setValue(n);
    if (n > 0) {
        d->txtMaxItems->setText(QString::number(n));
        d->txtMaxItems->setCursorPosition(int(d->txtMaxItems->text().size()));
        d->txtMaxItems->deselect();
    }
    d->mbInTextChange = false;
}

void frmConfigure::OKClicked()
{
    const Int16 saveWindowPos = CheckValue(d->chkSaveWindowPos);
    const Int16 useSettings = CheckValue(d->chkUseSettings);
    const Int16 useVariables = CheckValue(d->chkUseVariables);
    const Int16 declareVariables = CheckValue(d->chkDeclareVariables);
    const Int16 finishOption = d->mnFinishOption;
    const Int16 maxItems = Int16(d->vscMaxItems->value());
    // The code form shown at opening may be one given for this run only
    // (msgbox-wizard --dialect): it is stored only when the user picks
    // another one; otherwise the chosen form stays as stored.
    const Int16 codeFormPicked = d->codeFormGroup->checkedId() == 1 ? settings::kCodeFormLibreOffice
                                                                    : settings::kCodeFormVisualBasic;
    const bool codeFormChanged = codeFormPicked != d->mnCodeFormShown;
    Int16 codeForm = codeFormPicked;

    if (goWizard) {
        goWizard->SetSaveWindowPos(saveWindowPos);
        goWizard->SetUseSettings(useSettings);
        goWizard->SetUseVariables(useVariables);
        goWizard->SetDeclareVariables(declareVariables);
        goWizard->SetFinishOption(finishOption);
        goWizard->SetMaxItems(maxItems);
        if (codeFormChanged)
            goWizard->SetCodeForm(codeFormPicked);
        codeForm = goWizard->ChosenCodeForm();
    }

    using namespace settings;
    SettingsWrite()
        .Write(kSectionOptions, kKeySaveWindowPos, QString::number(saveWindowPos))
        .Write(kSectionOptions, kKeyUseSettings, QString::number(useSettings))
        .Write(kSectionOptions, kKeyUseVariables, QString::number(useVariables))
        .Write(kSectionOptions, kKeyDeclareVariables, QString::number(declareVariables))
        .Write(kSectionOptions, kKeyFinishOption, QString::number(finishOption))
        .Write(kSectionOptions, kKeyMaxItems, QString::number(maxItems))
        .Write(kSectionOptions, kKeyCodeForm, QString::number(codeForm))
        .Commit();

    accept();
}

bool frmConfigure::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == d->txtMaxItems) {
        if (event->type() == QEvent::FocusIn) {
            d->txtMaxItems->selectAll();
        } else if (event->type() == QEvent::KeyPress) {
            // Backspace and the digits pass; any other typed character is
            // discarded. Keys that type nothing (arrows, Delete) and commands
            // held with Ctrl or Alt (paste, select all) are not characters.
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const bool command =
                key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!command && text.size() == 1) {
                const QChar c = text.front();
                const bool digit = c >= u'0' && c <= u'9';
                if (c.isPrint() && !digit)
                    return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        // The "When finished" buttons are one stop of the tab order, and so
        // are the "Code form" buttons: Tab and Shift+Tab arrive at the
        // selected one of the group.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool codeForm = std::find(d->optCodeForm.begin(), d->optCodeForm.end(), watched) != d->optCodeForm.end();
        QAbstractButton* selected = (codeForm ? d->codeFormGroup : d->finishGroup)->checkedButton();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && selected
            && watched != selected) {
            selected->setFocus(reason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void InstallOptionsDialog()
{
    SetOptionsDialogOpener([](QWidget* parent) {
        frmConfigure dlg(parent);
        dlg.exec();
    });
}
