// The wizard window: three stacked pages (prompt and icon; buttons; title,
// help file and modality), the step caption, Back, Next, Finish and Close, and
// the File and Help menus. Its handlers hold no wizard state beyond the
// remembered prompt length; they reach the wizard through goWizard.
#pragma once

#include "settings_store.h"
#include "wizard_widgets.h"

#include <QMainWindow>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The options dialog stands above the wizard; the program that hosts the
// wizard says how File > Options... opens it. Without an opener the menu line
// is disabled.
using OptionsDialogOpener = std::function<void(QWidget* parent)>;
void SetOptionsDialogOpener(OptionsDialogOpener opener);

class frmWizard : public QMainWindow {
    Q_OBJECT
public:
    // Loads a window: built from its design, its load handling run, not
    // shown. The window comes from PrepareNext when one is ready; it is the
    // same as a new one.
    static frmWizard* Load();
    // Builds the next window ahead, once the events waiting now are handled
    // (the window has been closed: a later menu pick then only restores the
    // settings and shows it). Building it costs more than showing it.
    static void PrepareNext();
    // Discards the window built ahead, and a build still to come (the
    // wizard object is going).
    static void DiscardPrepared();

    // Builds the window from its design; Load makes it a loaded window.
    frmWizard();
    ~frmWizard() override;

    // --- the controls, by their design names (frmStep[1] to frmStep[3])
    QFrame* frmStep[4] = {};
    QLabel* lblPrompt = nullptr;
    PromptEdit* txtPrompt = nullptr;
    // Under the prompt while it is kept as written: gives it up for a text.
    QPushButton* cmdReplacePrompt = nullptr;
    QLabel* Label1 = nullptr;
    SysShape* shpIconBackground = nullptr;
    SysShape* shpIconHighlight = nullptr;
    QFrame* Image2 = nullptr;
    ImageBox* imgIcon[4] = {};
    SysLabel* lblNoIcon = nullptr;
    QLineEdit* txtHiddenIcon = nullptr;
    QPushButton* cmdPreview[3] = {};

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdOKCancel[4] = {};          // 1, 2
    QPushButton* cmdYesNo[4] = {};             // 1, 2
    QPushButton* cmdRetryCancel[4] = {};       // 1, 2
    QPushButton* cmdAbortRetryIgnore[4] = {};  // 1, 2, 3
    QPushButton* cmdYesNoCancel[4] = {};       // 1, 2, 3
    PointerImage* imgPointer = nullptr;
    SysShape* shpNote = nullptr;
    SysShape* shpNoteShadow = nullptr;
    SysLabel* Label4 = nullptr;

    QLabel* lblTitle = nullptr;
    QComboBox* cboTitle = nullptr;
    QLabel* lblHelpFile = nullptr;
    QComboBox* cboHelpfile = nullptr;
    QLabel* lblContextID = nullptr;
    QLineEdit* txtContextID = nullptr;
    QCheckBox* chkSystemModal = nullptr;
    // While the style has terms kept as written: the terms, and the button
    // that drops them.
    QLabel* lblKeptStyle = nullptr;
    QPushButton* cmdRemoveStyle = nullptr;

    QLabel* lblStepInfo = nullptr;
    // Below the pages while the wizard edits code that is already in a
    // module: which module and lines.
    QLabel* lblEditing = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdFinish = nullptr;
    QPushButton* cmdCancel = nullptr;

    QAction* mnuFileConfigure = nullptr;
    QAction* mnuFileClipboardViewer = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // The sample button at `index` (1 to 3) of the row of `buttonGroup`
    // (for group 0 always cmdOK); nullptr when the row has no such button.
    QPushButton* SampleButton(int buttonGroup, int index) const;

    // Shows `text` on the editing line; an empty text hides the line.
    void ShowEditing(const QString& text);

    // Shows a prompt that is code, not text: `expression` in the prompt box,
    // read-only and set apart from a typed text, with Replace with Text
    // beside it. An empty expression makes a kept prompt box the ordinary
    // one again, editable and empty; an ordinary one stays as it is.
    void ShowKeptPrompt(const QString& expression);
    // The prompt expression shown, or an empty text for an ordinary prompt.
    const QString& KeptPrompt() const { return msKeptPrompt; }
    // Shows the style terms kept as written on page 3, with Remove; an empty
    // text hides them.
    void ShowKeptStyle(const QString& terms);

    // The window's outer position and size in twips.
    QPoint PositionTwips() const;
    QSize SizeTwips() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPage1();
    void BuildPage2();
    void BuildPage3();
    void BuildButtons(QWidget* client);
    void BuildMenus();
    void SetTabOrder();
    void LoadHandling();

    // Handlers.
    void OnPromptChange();
    void OnHelpFileChange();
    void OnFinish();
    void OnConfigure();
    void OnClipboardViewer();
    void OnAbout();
    bool HiddenIconKey(QKeyEvent* event);
    bool ContextIdKey(QKeyEvent* event);

    // What the unload writes, in its order, read from the controls while
    // they exist; written with one write of the store.
    settings::SettingsWrite SettingsToSave() const;
    void WritePosition();

    int mnPromptLength = 0;   // the prompt's remembered length
    QString msKeptPrompt;     // see KeptPrompt
    bool mbUnloaded = false;
    // The entries that the user put at the top of each recent-entry list in
    // this window; they stay on top of what another program saved meanwhile.
    QStringList mUsedTitles;
    QStringList mUsedHelpFiles;
};
