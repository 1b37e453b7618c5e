#include "clsWizard.h"

#include "accessibility.h"
#include "code_handover.h"
#include "codegen.h"
#include "desktop.h"
#include "combo_lists.h"
#include "item_lists.h"
#include "leading_number.h"
#include "message_box.h"
#include "settings_store.h"
#include "window_position.h"
#include "style_extras.h"
#include "syscolor.h"
#include "text_rules.h"
#include "twips.h"
#include "window_place.h"
#include "vbinst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <exception>
#include <variant>

std::unique_ptr<clsWizard> goWizard;

namespace {

const QString kDefaultTitle = QStringLiteral("Name of your application");

// The text without the plain spaces at its ends (tabs and line breaks stay).
QString TrimSpaces(const QString& text)
{
    return msgbox::TrimSpaces<QStringView>(text).toString();
}

void SetBold(QWidget* widget, bool bold)
{
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

// The icon strip from left to right: the style value of each item. The arrow
// keys walk it either way and wrap around at its ends.
constexpr std::array<Int16, 5> kIconStrip = {msgbox::kIconInformation, msgbox::kIconExclamation,
                                             msgbox::kIconQuestion, msgbox::kIconCritical, msgbox::kIconNone};

// Where `icon` stands in the strip, or -1 for a value outside the five.
int IconStripIndex(Int16 icon)
{
    const auto* found = std::find(kIconStrip.begin(), kIconStrip.end(), icon);
    return found == kIconStrip.end() ? -1 : int(found - kIconStrip.begin());
}

// The control of the strip at `index`: the four pictures, then "No Icon".
QWidget* IconStripItem(const frmWizard& window, int index)
{
    return index < int(std::size(window.imgIcon)) ? static_cast<QWidget*>(window.imgIcon[index]) : window.lblNoIcon;
}

// A context number the help system can take: the 32-bit signed range after
// rounding halves to the even neighbour.
bool FitsContextNumber(double value)
{
    return value < 2147483647.5 && value >= -2147483648.5;
}

// The generator's form of Basic for a code form of the options.
codegen::Dialect DialectOfCodeForm(Int16 codeForm)
{
    return codeForm == settings::kCodeFormLibreOffice ? codegen::Dialect::LibreOffice
                                                      : codegen::Dialect::VisualBasic;
}

} // namespace

clsWizard::clsWizard() = default;

void clsWizard::SetCodeForm(Int16 value)
{
    mnCodeForm = value;
    mnRunCodeForm.reset();
}

clsWizard::~clsWizard()
{
    // The connector unloads the window before it releases the wizard; a window
    // still around here is discarded without its unload handling.
    delete mfrmWizard.data();
    frmWizard::DiscardPrepared();
}

// ---------------------------------------------------------------- creation

clsWizard& clsWizard::Create()
{
    // There is never a second wizard object.
    if (goWizard)
        return *goWizard;
    goWizard.reset(new clsWizard());
    clsWizard& wizard = *goWizard;

    wizard.LoadWindow();
    frmWizard* window = wizard.mfrmWizard;
    wizard.mnIconOffset = Int16(platform::Twips(window->imgIcon[0]->x()) - platform::Twips(window->shpIconHighlight->x()));
    wizard.mnPointerOffset = Int16(platform::Twips(window->cmdOK->y()) - platform::Twips(window->imgPointer->y()));
    window->shpIconBackground->SetBackColor(platform::kSysWindowBackground);
    window->shpIconHighlight->SetBackColor(platform::kSysHighlight);
    window->lblNoIcon->SetForeColor(platform::kSysWindowText);
    wizard.LoadSettings();
    wizard.ShowWindow();
    wizard.mnStep = 1;
    return wizard;
}

void clsWizard::LoadWindow()
{
    mfrmWizard = frmWizard::Load();
}

void clsWizard::ShowWindow()
{
    frmWizard* window = mfrmWizard;
    window->txtPrompt->setFocus(Qt::OtherFocusReason);
    window->show();
    window->activateWindow();
}

void clsWizard::Show()
{
    // The window is loaded anew when it is gone; a window that is still
    // loaded is never loaded a second time.
    if (!mfrmWizard) {
        LoadWindow();
        LoadSettings();
        ShowWindow();
        mnStep = 1;
    }
    if (!mfrmWizard)
        return;
    mfrmWizard->setWindowState(mfrmWizard->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    mfrmWizard->show();
    platform::Desktop().DoEvents();
    if (mfrmWizard) {
        mfrmWizard->raise();
        mfrmWizard->activateWindow();
    }
}

void clsWizard::UnloadWindow()
{
    if (mfrmWizard)
        mfrmWizard->close();
}

void clsWizard::WindowUnloaded(frmWizard* window)
{
    mbFormLoaded = false;
    if (mfrmWizard == window) {
        mfrmWizard = nullptr;
        mEdit.reset(); // closing the window gives the edit up
    }
}

// ---------------------------------------------------------------- steps

void clsWizard::StepThru(bool rbForward)
{
    frmWizard* window = mfrmWizard;
    if (!window)
        return;
    const int n = rbForward ? mnStep + 1 : mnStep - 1;
    if (n < 1 || n > 3)
        return;   // there are three pages only
    window->frmStep[n]->setEnabled(true);
    window->frmStep[n]->raise();
    if (mnStep >= 1 && mnStep <= 3)
        window->frmStep[mnStep]->setEnabled(false);
    window->lblStepInfo->setText(QStringLiteral("Step %1 of 3").arg(n));
    mnStep = Int16(n);
    switch (n) {
    case 1:
        window->cmdBack->setEnabled(false);
        window->txtPrompt->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        window->cmdBack->setEnabled(true);
        if (moButton)
            moButton->setFocus(Qt::OtherFocusReason);
        window->cmdNext->setEnabled(true);
        break;
    case 3:
        window->cmdNext->setEnabled(false);
        window->cboTitle->setFocus(Qt::OtherFocusReason);
        break;
    }
}

// ---------------------------------------------------------------- icon chooser

void clsWizard::PlaceHighlight(QWidget* item)
{
    frmWizard* window = mfrmWizard;
    if (!window || !item)
        return;
    const int left = platform::Twips(item->x()) - mnIconOffset;
    window->shpIconHighlight->move(platform::Px(left), window->shpIconHighlight->y());
}

void clsWizard::SetIconFocus(Int16 riIndex, QWidget* roIcon)
{
    frmWizard* window = mfrmWizard;
    if (!window)
        return;
    window->txtHiddenIcon->setFocus(Qt::OtherFocusReason);
    PlaceHighlight(roIcon);
    if (riIndex >= 0 && riIndex < Int16(kIconStrip.size()))
        mnIcon = kIconStrip[riIndex];
    UpdateNoIconLabel();
}

void clsWizard::HighlightNextIcon()
{
    StepIconHighlight(1);
}

void clsWizard::HighlightPreviousIcon()
{
    StepIconHighlight(-1);
}

void clsWizard::HighlightFirstIcon()
{
    HighlightIcon(0);
}

void clsWizard::HighlightLastIcon()
{
    HighlightIcon(int(kIconStrip.size()) - 1);
}

void clsWizard::StepIconHighlight(int step)
{
    // A value outside the five counts as the information icon, the first.
    const int count = int(kIconStrip.size());
    const int current = std::max(0, IconStripIndex(mnIcon));
    HighlightIcon((current + step % count + count) % count);
}

void clsWizard::HighlightIcon(int index)
{
    if (!mfrmWizard)
        return;
    PlaceHighlight(IconStripItem(*mfrmWizard, index));
    mnIcon = kIconStrip[index];
    UpdateNoIconLabel();
}

void clsWizard::UpdateNoIconLabel()
{
    if (!mfrmWizard)
        return;
    SysLabel* label = mfrmWizard->lblNoIcon;
    const bool selected = mnIcon == msgbox::kIconNone;
    label->SetForeColor(selected ? platform::kSysHighlightText : platform::kSysWindowText);
    SetBold(label, selected);
    platform::SetChooserValue(mfrmWizard->txtHiddenIcon, platform::IconName(mnIcon));
}

// ---------------------------------------------------------------- button-group chooser

void clsWizard::SelectButtons(QPushButton* roButton, Int16 rnDefaultButton, Int16 rnButtonGroup)
{
    frmWizard* window = mfrmWizard;
    if (!window || !roButton)
        return;
    window->imgPointer->move(window->imgPointer->x(),
                             platform::Px(platform::Twips(roButton->y()) - mnPointerOffset));
    if (moButton) {
        SetBold(moButton, false);
        platform::SetChoiceChosen(moButton, false);
    }
    moButton = roButton;
    SetBold(moButton, true);
    platform::SetChoiceChosen(moButton, true);
    mnButtonGroup = rnButtonGroup;
    if (const auto value = msgbox::DefaultButtonOfPlace(rnDefaultButton))
        mnDefaultButton = *value;
}

// ---------------------------------------------------------------- recent entries

void clsWizard::MaintainItemList(QComboBox* roCombo)
{
    if (!roCombo || roCombo->currentText().isEmpty())
        return;
    SetItemsFirstChosen(roCombo, settings::MaintainedItemList(ItemTexts(roCombo), roCombo->currentText(), mnMaxItems));
}

// ---------------------------------------------------------------- preview

void clsWizard::Preview(Int16 Index)
{
    frmWizard* window = mfrmWizard;
    if (!window)
        return;
    // A prompt kept as written cannot be worked out here: the preview shows
    // its expression as the text.
    const QString prompt =
        window->KeptPrompt().isEmpty() ? TrimSpaces(window->txtPrompt->Text()) : window->KeptPrompt();
    if (mnUseSettings == 1) {
        ShowFullPreview(prompt);
        return;
    }
    switch (Index) {
    case 0:
        platform::Desktop().MsgBox(prompt, mnIcon, kDefaultTitle);
        break;
    case 1:
        platform::Desktop().MsgBox(prompt, msgbox::StyleNumber(mnIcon, mnButtonGroup, mnDefaultButton, 0),
                                   kDefaultTitle);
        break;
    case 2:
        ShowFullPreview(prompt);
        break;
    default:
        break;
    }
}

void clsWizard::ShowFullPreview(const QString& prompt)
{
    frmWizard* window = mfrmWizard;
    QString title = TrimSpaces(window->cboTitle->currentText());
    if (title.isEmpty())
        title = kDefaultTitle;
    const Int16 modality = window->chkSystemModal->isChecked() ? msgbox::kSystemModal : msgbox::kApplicationModal;
    const QString helpFile = TrimSpaces(window->cboHelpfile->currentText());
    const double context = settings::LeadingNumber(TrimSpaces(window->txtContextID->text()));
    const int style = msgbox::StyleNumber(mnIcon, mnButtonGroup, mnDefaultButton, modality);
    if (helpFile.isEmpty()) {
        platform::Desktop().MsgBox(prompt, style, title);
    } else if (!FitsContextNumber(context)) {
        // The help system takes a 32-bit number; say so and preview without help.
        platform::Desktop().MsgBox(QStringLiteral("The context number is too large to pass to the help system; "
                                                  "the preview is shown without help."),
                                   48);
        platform::Desktop().MsgBox(prompt, style, title);
    } else {
        platform::Desktop().MsgBox(prompt, style, title, helpFile, settings::RoundHalfEven(context));
    }
}

// ---------------------------------------------------------------- code generation and hand-over

codegen::GenerationInputs clsWizard::PageInputs() const
{
    const frmWizard* window = mfrmWizard;
    codegen::GenerationInputs inputs;
    inputs.step = mnStep;
    inputs.useSettings = mnUseSettings;
    inputs.useVariables = mnUseVariables;
    inputs.declareVariables = mnDeclareVariables;
    inputs.icon = mnIcon;
    inputs.buttonGroup = mnButtonGroup;
    inputs.defaultButton = mnDefaultButton;
    // A prompt kept as written holds no text; the edit writes its expression.
    if (window->KeptPrompt().isEmpty())
        inputs.prompt = window->txtPrompt->Text().toStdString();
    inputs.systemModal = window->chkSystemModal->isChecked() ? 1 : 0;
    inputs.title = window->cboTitle->currentText().toStdString();
    inputs.helpFile = window->cboHelpfile->currentText().toStdString();
    inputs.contextId = window->txtContextID->text().toStdString();
    return inputs;
}

codegen::GenerationInputs clsWizard::FinishInputs() const
{
    if (!mfrmWizard)
        return {};
    codegen::GenerationInputs inputs = PageInputs();
    inputs.dialect = DialectOfCodeForm(CodeForm());
    if (mEdit) {
        // Edited code: what was read from it sits on the pages, so every page
        // that the old code or the user's changes need counts whatever the
        // current step: the step that the old code was read at, or a later
        // one that the fields now filled in need. A page that neither needs
        // stays out, so the new code names no more than the old one did (no
        // vbOKOnly added). The texts are written as the old code wrote them:
        // with or without variables, with or without their declarations, and
        // with the constants of its own form of Basic, whatever the option.
        inputs.step = std::max(mnEditStep, code_edit::StepNeeded(inputs));
        inputs.useSettings = 0;
        inputs.useVariables = mnEditUseVariables;
        inputs.declareVariables = mnEditDeclareVariables;
        inputs.dialect = mEditNames.dialect;
        // Its variables keep the names the old code gave them.
        code_edit::KeepVariableNames(mEditNames, inputs);
        // Style terms kept as written that the choices on the pages now
        // contradict are left out (GenerateCode asks about them first).
        code_edit::KeepExpressions(mEditNames, inputs);
        inputs.step = std::max(inputs.step, code_edit::StepNeeded(inputs));
    }
    return inputs;
}

bool clsWizard::GenerateCode()
{
    frmWizard* window = mfrmWizard;
    if (!window)
        return true;

    const codegen::GenerationInputs inputs = FinishInputs();
    const std::optional<code_edit::CodeEdit> edit = mEdit;
    if (edit && !mEditNames.extraStyle.empty()) {
        // Style terms kept as written that the choices on the pages now
        // contradict are asked about: Yes finishes without them, No goes
        // back to the pages.
        const std::string conflict = msgbox::ExtraStyleConflict(mEditNames.extraStyle, inputs.buttonGroup,
                                                                inputs.defaultButton, inputs.systemModal == 1);
        if (!conflict.empty()) {
            const int answer = platform::Desktop().MsgBox(
                QStringLiteral("The style terms kept as written (%1) do not go with the choices on the pages: %2. "
                               "Finish without them?\n\nChoose No to go back and change the choices.")
                    .arg(QString::fromStdString(mEditNames.extraStyle), QString::fromStdString(conflict)),
                4 + 48);
            if (answer != 6) // vbYes
                return false;
        }
    }
    if (edit && edit->inPlace) {
        // The box's code is rewritten where it stands: only what the box
        // owns changes. A reply that the code tests and the new buttons
        // cannot return is asked about first: No goes back to the pages.
        std::variant<code_edit::InPlaceCode, QString> rewritten = QString();
        try {
            rewritten = code_edit::RewriteInPlace(*edit, inputs);
        } catch (const std::exception&) {
            rewritten = QStringLiteral("the module can no longer be read");
        }
        if (const auto* reason = std::get_if<QString>(&rewritten)) {
            // The generator's code goes to the clipboard only, as for any box
            // that is left as it is.
            msCode = QString::fromStdString(codegen::BuildCodeText(inputs));
            msCode = code_edit::FitReplacement(msCode, edit->original);
            FinishWith(edit, QStringLiteral("The message box in %1 could not be rewritten: %2.")
                                     .arg(code_edit::PlaceText(*edit), *reason));
            return true;
        }
        const code_edit::InPlaceCode& code = std::get<code_edit::InPlaceCode>(rewritten);
        if (!code.unreachableReplies.isEmpty()) {
            const int answer = platform::Desktop().MsgBox(
                QStringLiteral("The code in %1 tests %2, which the new buttons cannot return; that code would "
                               "never run. Put the new message box in all the same?\n\nChoose No to go back and "
                               "change the buttons.")
                    .arg(code_edit::PlaceText(*edit), code.unreachableReplies.join(QStringLiteral(", "))),
                4 + 48);
            if (answer != 6) // vbYes
                return false;
        }
        msCode = code.code;
        FinishWith(*edit, QString());
        return true;
    }
    msCode = QString::fromStdString(codegen::BuildCodeText(inputs));
    if (edit)
        msCode = code_edit::FitReplacement(msCode, edit->original);

    FinishWith(edit, QString());
    return true;
}

void clsWizard::FinishWith(const std::optional<code_edit::CodeEdit>& edit, const QString& notice)
{
    frmWizard* window = mfrmWizard;
    // Back to step 1 with an empty prompt; only page 1 stays enabled.
    mnStep = 2;
    window->txtPrompt->SetText(QString());
    StepThru(false);
    window->frmStep[3]->setEnabled(false);
    EndEdit();

    const QString code = msCode;
    msCode.clear();
    if (mCodeTaker) {
        if (!notice.isEmpty())
            mCodeTaker->LeftAsIs(notice);
        else
            mCodeTaker->Take(edit, code);
        return;
    }
    code_handover::PutOnClipboard(code);

    if (!notice.isEmpty())
        platform::Desktop().MsgBox(notice + QStringLiteral(" It is left as it is -- generated code copied to "
                                                           "clipboard only."),
                                   48);
    else if (edit)
        code_handover::ReplaceEditedRange(*edit, code);
    else
        code_handover::PasteIntoActiveCodeWindow(goVBInst);
}

void clsWizard::EndEdit()
{
    mEdit.reset();
    ShowKeptExpressions(nullptr);
    if (mfrmWizard)
        mfrmWizard->ShowEditing(QString());
}

void clsWizard::EditActiveCode(vbide::Application* app)
{
    // A notice shown while the wizard is still opening belongs to the window
    // that was active (the host's); once it is answered, the wizard comes to
    // the front again rather than staying behind that window.
    const auto notify = [this](const QString& text) {
        platform::Desktop().MsgBox(text, 48);
        if (mfrmWizard) {
            mfrmWizard->raise();
            mfrmWizard->activateWindow();
        }
    };
    const code_edit::ReadResult read = code_edit::ReadActiveCode(app);
    if (const auto* problem = std::get_if<code_edit::Problem>(&read)) {
        notify(problem->message);
        return;
    }
    const auto* found = std::get_if<code_edit::Found>(&read);
    if (!found || !mfrmWizard)
        return;
    // What the user has typed is never replaced by what the code holds.
    if (!mfrmWizard->txtPrompt->Text().isEmpty()) {
        notify(QStringLiteral("The wizard holds a message box that is not finished; finish or close it first to "
                              "edit the code in %1.")
                   .arg(code_edit::PlaceText(found->edit)));
        return;
    }
    LoadDecoded(found->box);
    mEdit = found->edit;
    const QString place = code_edit::PlaceText(found->edit);
    if (found->edit.replace) {
        mfrmWizard->ShowEditing(QStringLiteral("Editing the message box in %1").arg(place));
        return;
    }
    // Code that new code must not replace: its choices are shown, and
    // Finish puts new code on the clipboard only.
    mfrmWizard->ShowEditing(QStringLiteral("Showing the message box in %1, which is left as it is").arg(place));
    notify(QStringLiteral("The message box in %1 at line %2 cannot be replaced: %3. It is left as it is; the wizard "
                          "shows its choices, and Finish %4.")
               .arg(found->edit.moduleName)
               .arg(found->edit.range.startLine)
               .arg(found->leftAsIs,
                    mCodeTaker ? QStringLiteral("leaves the code unchanged")
                               : QStringLiteral("puts new code on the clipboard only")));
}

void clsWizard::LoadDecoded(const codegen::DecodedMessageBox& box)
{
    frmWizard* window = mfrmWizard;
    const codegen::GenerationInputs& in = box.inputs;
    mnEditStep = in.useSettings == 1 ? Int16(3) : in.step;
    mnEditUseVariables = in.useVariables;
    mnEditDeclareVariables = in.declareVariables;
    // Its variable names and the values it keeps as written.
    mEditNames = in;

    while (mnStep > 1 && mnStep <= 3)
        StepThru(false);
    ShowKeptExpressions(nullptr);
    window->txtPrompt->SetText(QString::fromStdString(in.prompt));
    const int stripIndex = IconStripIndex(in.icon);
    if (stripIndex >= 0)
        HighlightIcon(stripIndex);
    else
        mnIcon = in.icon;
    if (moButton)
        SetBold(moButton, false);
    mnButtonGroup = in.buttonGroup;
    mnDefaultButton = in.defaultButton;
    SelectStoredButton();
    window->cboTitle->setEditText(QString::fromStdString(in.title));
    window->cboHelpfile->setEditText(QString::fromStdString(in.helpFile));
    window->txtContextID->setText(QString::fromStdString(in.contextId));
    ShowKeptExpressions(&in);
    window->chkSystemModal->setChecked(in.systemModal == 1);
    window->txtPrompt->setFocus(Qt::OtherFocusReason);
}

void clsWizard::ShowKeptExpressions(const codegen::GenerationInputs* in)
{
    // A value that is code, not text, shows in its empty field as what it
    // is; Finish writes it back unless a text is typed in its place.
    frmWizard* window = mfrmWizard;
    if (!window)
        return;
    const auto shown = [in](std::string codegen::GenerationInputs::*expression) {
        return in && !(in->*expression).empty()
                   ? QStringLiteral("Kept as written: %1").arg(QString::fromStdString(in->*expression))
                   : QString();
    };
    window->cboTitle->lineEdit()->setPlaceholderText(shown(&codegen::GenerationInputs::titleExpression));
    window->cboHelpfile->lineEdit()->setPlaceholderText(shown(&codegen::GenerationInputs::helpFileExpression));
    window->txtContextID->setPlaceholderText(shown(&codegen::GenerationInputs::contextExpression));
    window->ShowKeptPrompt(in ? QString::fromStdString(in->promptExpression) : QString());
    window->ShowKeptStyle(in ? QString::fromStdString(in->extraStyle) : QString());
}

void clsWizard::ReplaceKeptPrompt()
{
    mEditNames.promptExpression.clear();
    if (!mfrmWizard)
        return;
    mfrmWizard->ShowKeptPrompt(QString());
    mfrmWizard->txtPrompt->setFocus(Qt::OtherFocusReason);
}

void clsWizard::RemoveKeptStyle()
{
    mEditNames.extraStyle.clear();
    if (!mfrmWizard)
        return;
    mfrmWizard->ShowKeptStyle(QString());
    // The button is gone: the focus goes to the page's first field.
    mfrmWizard->cboTitle->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- settings

void clsWizard::LoadSettings()
{
    using namespace settings;
    frmWizard* window = mfrmWizard;
    if (!window)
        return;

    mnSaveWindowPos = ReadInt16(kSectionOptions, kKeySaveWindowPos, 1);
    mnUseSettings = ReadInt16(kSectionOptions, kKeyUseSettings, 0);
    mnUseVariables = ReadInt16(kSectionOptions, kKeyUseVariables, 1);
    mnDeclareVariables = ReadInt16(kSectionOptions, kKeyDeclareVariables, 1);
    mnFinishOption = ReadInt16(kSectionOptions, kKeyFinishOption, 1);
    mnMaxItems = ReadMaxItems();   // within the options dialog's 0 .. 20
    mnCodeForm = ReadCodeForm();   // Visual Basic unless LibreOffice Basic is stored

    // The position rules work with the window's outer size, which a window
    // manager settles only once the window is shown: the window is placed by
    // the size known now and, should the frame change it, placed again.
    const QSize screen = platform::Desktop().ScreenSizeTwips();
    const QString kNoStoredPosition = QStringLiteral("\u0001");
    const QString stored = mnSaveWindowPos == 1
        ? ReadSetting(kSectionSettings, kKeyWindowPosition, kNoStoredPosition) : kNoStoredPosition;
    if (!(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        platform::PlaceWindow(*window, [screen, stored, kNoStoredPosition](QSize size) {
            const QString text = stored == kNoStoredPosition
                ? FormatWindowPosition(platform::CentredTwips(screen, size)) : stored;
            const QPoint position = ClampWindowPosition(ParseWindowPosition(text), screen, size);
            return QPoint(platform::Px(position.x()), platform::Px(position.y()));
        });
    }

    mnIcon = ReadInt16(kSectionSettings, kKeyIcon, msgbox::kIconInformation);
    // A value outside the five leaves the highlight where it is.
    const int stripIndex = IconStripIndex(mnIcon);
    if (stripIndex >= 0) {
        PlaceHighlight(IconStripItem(*window, stripIndex));
        UpdateNoIconLabel();
    }

    mnButtonGroup = ReadInt16(kSectionSettings, kKeyButtons, msgbox::kOKOnly);
    mnDefaultButton = ReadInt16(kSectionSettings, kKeyDefaultButton, msgbox::kDefaultButton1);
    SelectStoredButton();

    window->txtContextID->setText(ReadSetting(kSectionSettings, kKeyHelpContextID, QString()));
    const bool systemModal = ReadInt16(kSectionSettings, kKeySystemModal, 0) == 1;
    window->chkSystemModal->setChecked(systemModal);

    AppendItems(window->cboTitle, LoadItemList(kSectionTitles, mnMaxItems));
    AppendItems(window->cboHelpfile, LoadItemList(kSectionHelpFiles, mnMaxItems));
    // Loading fills the lists only; the edit texts stay empty.
    for (QComboBox* combo : {window->cboTitle, window->cboHelpfile})
        if (!combo->currentText().isEmpty() || combo->currentIndex() != -1)
            combo->setCurrentIndex(-1);
}

void clsWizard::SelectStoredButton()
{
    frmWizard* window = mfrmWizard;
    const int index = msgbox::DefaultButtonPlace(mnDefaultButton);
    // A stored group or default button that has no sample button shows the
    // OK-only row; the values themselves stay as they were read.
    QPushButton* button = window->SampleButton(mnButtonGroup, index);
    if (!button)
        button = window->cmdOK;
    if (moButton && moButton != button)
        platform::SetChoiceChosen(moButton, false);
    moButton = button;
    SetBold(button, true);
    platform::SetChoiceChosen(button, true);
    window->imgPointer->move(window->imgPointer->x(), platform::Px(platform::Twips(button->y()) - mnPointerOffset));
}
