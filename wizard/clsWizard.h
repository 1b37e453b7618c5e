// The wizard object: holds the message box being composed, the options,
// the current step, and drives the wizard window. There is one, reached by
// every handler of the wizard's windows through goWizard.
#pragma once

#include "code_edit.h"
#include "code_handover.h"
#include "frmWizard.h"
#include "msgbox_model.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <memory>
#include <optional>

class QComboBox;
class QPushButton;
class QWidget;
class frmWizard;

using msgbox::Int16;

class clsWizard {
public:
    // Creates the one wizard object and stores it in goWizard, then runs its
    // creation: loads the wizard window, works out the chooser offsets, sets the
    // colours, restores the stored settings, shows the window at step 1.
    // The caller (the connector) then sets FormLoaded to true. There is never a
    // second wizard: while goWizard holds one, Create returns it unchanged.
    static clsWizard& Create();
    ~clsWizard();
    clsWizard(const clsWizard&) = delete;
    clsWizard& operator=(const clsWizard&) = delete;

    // --- the public interface, in order
    void StepThru(bool rbForward);
    void SetIconFocus(Int16 riIndex, QWidget* roIcon);
    void HighlightNextIcon();
    void HighlightPreviousIcon();
    void HighlightFirstIcon();
    void HighlightLastIcon();
    void SelectButtons(QPushButton* roButton, Int16 rnDefaultButton, Int16 rnButtonGroup);
    void MaintainItemList(QComboBox* roCombo);
    void Preview(Int16 Index);
    // Finish: false where the user chose to go back to the pages instead.
    bool GenerateCode();
    // The end of Finish: the pages back to step 1, then the code in msCode
    // handed over (over the edited range where there is one), or with a
    // `notice` to the clipboard only.
    void FinishWith(const std::optional<code_edit::CodeEdit>& edit, const QString& notice);
    void Show();

    Int16 SaveWindowPos() const { return mnSaveWindowPos; }
    void SetSaveWindowPos(Int16 value) { mnSaveWindowPos = value; }
    Int16 UseSettings() const { return mnUseSettings; }
    void SetUseSettings(Int16 value) { mnUseSettings = value; }
    Int16 UseVariables() const { return mnUseVariables; }
    void SetUseVariables(Int16 value) { mnUseVariables = value; }
    Int16 DeclareVariables() const { return mnDeclareVariables; }
    void SetDeclareVariables(Int16 value) { mnDeclareVariables = value; }
    Int16 FinishOption() const { return mnFinishOption; }
    void SetFinishOption(Int16 value) { mnFinishOption = value; }
    Int16 MaxItems() const { return mnMaxItems; }
    void SetMaxItems(Int16 value) { mnMaxItems = value; }
    // The Basic that new code is written for (settings::kCodeFormVisualBasic
    // or kCodeFormLibreOffice). CodeForm is the one in effect: the form given
    // for this run where there is one, else the chosen one (the stored option,
    // or what the options dialog set). Code read back from a module keeps its
    // own form instead (see FinishInputs).
    Int16 CodeForm() const { return mnRunCodeForm.value_or(mnCodeForm); }
    Int16 ChosenCodeForm() const { return mnCodeForm; }
    // A form chosen in the options dialog; it ends a form given for the run.
    void SetCodeForm(Int16 value);
    // A form for this run only (msgbox-wizard --dialect), never stored; it
    // outlasts a reload of the stored options.
    void SetRunCodeForm(Int16 value) { mnRunCodeForm = value; }
    bool FormLoaded() const { return mbFormLoaded; }
    void SetFormLoaded(bool value) { mbFormLoaded = value; }
    Int16 Icon() const { return mnIcon; }
    Int16 ButtonGroup() const { return mnButtonGroup; }
    Int16 DefaultButton() const { return mnDefaultButton; }

    // --- beyond the interface, for the connector and tests
    // Reads the message box that the user points at in the host's active code
    // pane (see code_edit::ReadActiveCode) and loads it into the pages in
    // place of the stored choices; Finish then replaces that code. Code that
    // new code must not replace (see code_edit::Found::leftAsIs) is loaded
    // too, with a notice saying why: Finish then puts new code on the
    // clipboard only. Code that cannot be read leaves the wizard as it is,
    // with a notice saying why. A window that holds a message box the user
    // is composing keeps it.
    void EditActiveCode(vbide::Application* app);
    // Gives up the edited box's prompt kept as written: the prompt box
    // becomes an ordinary empty one with the focus in it.
    void ReplaceKeptPrompt();
    // Gives up the edited box's style terms kept as written.
    void RemoveKeptStyle();
    // Where Finish hands its code over in place of the clipboard and the
    // host's code window; nullptr (the default) for those. The taker outlives
    // its use or is taken back with nullptr.
    void SetCodeTaker(code_handover::CodeTaker* taker) { mCodeTaker = taker; }
    // The generator's inputs that Finish would use now: the pages and the
    // options, in the code form in effect; for code read back from a module,
    // the step, variables, names, kept values and code form that it was
    // read with. Needs the window (default inputs without it).
    codegen::GenerationInputs FinishInputs() const;
    // The code being edited, if any.
    const std::optional<code_edit::CodeEdit>& Edit() const { return mEdit; }
    Int16 Step() const { return mnStep; }
    // The wizard window while it is loaded, else nullptr.
    frmWizard* Window() const { return mfrmWizard; }
    // Unloads the wizard window if it is loaded (its unload handling runs:
    // settings saved, FormLoaded false, Window() nullptr at once; the window
    // itself is discarded when control returns to the event loop).
    void UnloadWindow();

private:
    clsWizard();
    friend class frmWizard;

    void UpdateNoIconLabel();
    void ShowFullPreview(const QString& prompt);
    void LoadSettings();
    // Loads a message box read from code into the pages, at step 1.
    void LoadDecoded(const codegen::DecodedMessageBox& box);
    // The kept expressions of `in` in their empty fields, its kept prompt in
    // the prompt box and its extra style terms on page 3; or none for nullptr.
    void ShowKeptExpressions(const codegen::GenerationInputs* in);
    // The generator's inputs from the pages.
    codegen::GenerationInputs PageInputs() const;
    void EndEdit();

    // Loads a fresh wizard window and shows it with the focus in the prompt.
    void LoadWindow();
    void ShowWindow();
    // Marks an item of the icon strip with the highlight.
    void PlaceHighlight(QWidget* item);
    // Chooses the icon at `index` of the strip, highlight included.
    void HighlightIcon(int index);
    // Chooses the icon `step` places to the right (left when negative),
    // wrapping around.
    void StepIconHighlight(int step);
    // Selects the sample button of the stored group and default button.
    void SelectStoredButton();
    // The unload handling of the window tells the wizard it is gone.
    void WindowUnloaded(frmWizard* window);


    Int16 mnStep = 1;
    bool mbFormLoaded = false;
    Int16 mnIconOffset = 0;
    Int16 mnIcon = msgbox::kIconInformation;
    Int16 mnButtonGroup = msgbox::kOKOnly;
    QPointer<QPushButton> moButton;
    Int16 mnDefaultButton = msgbox::kDefaultButton1;
    Int16 mnPointerOffset = 0;
    Int16 mnSaveWindowPos = 1;
    Int16 mnUseSettings = 0;
    Int16 mnUseVariables = 1;
    Int16 mnDeclareVariables = 1;
    Int16 mnFinishOption = 1;
    Int16 mnMaxItems = 5;
    Int16 mnCodeForm = 0;                  // settings::kCodeFormVisualBasic
    std::optional<Int16> mnRunCodeForm;    // given for this run only
    QString msCode;
    QPointer<frmWizard> mfrmWizard;
    std::optional<code_edit::CodeEdit> mEdit;
    // The text options of the edited code, which its new code keeps.
    Int16 mnEditStep = 3;
    Int16 mnEditUseVariables = 1;
    Int16 mnEditDeclareVariables = 1;
    codegen::GenerationInputs mEditNames; // the edited code's variable names and code form
    code_handover::CodeTaker* mCodeTaker = nullptr;
};

// The one wizard object, or none.
extern std::unique_ptr<clsWizard> goWizard;
