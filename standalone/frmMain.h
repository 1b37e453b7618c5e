// The main window of Quipster32: option groups for the icon type, the buttons,
// the default button and the modality; View shows the message box so composed,
// "-> Clip&board" copies a MsgBox statement for it, "Abo&ut..." opens the
// about box.
#pragma once

#include "msgbox_model.h"

#include <QDialog>
#include <QString>

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class frmMain : public QDialog {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // The style number of the composed message box.
    int StyleNumber() const;
    // The two-line text that "-> Clip&board" copies.
    QString ClipboardText() const;

    // What the three command buttons do.
    void ViewMessageBox();
    void CopyToClipboard();
    void ShowAboutBox();

protected:
    // The window has no cancel button: Escape does not close it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildWindow();
    // Makes room for captions wider than their controls.
    void FitCaptions();
    void Load();

    void chkIcon_Click();
    void optType_Click(int index);
    void optButtons_Click(int index);
    void optDefault_Click(int index);
    void optModal_Click(int index);

    // Selecting an option from code has the effect of a click: its handler runs.
    static void Select(QRadioButton* option);

    float mnUseIcon = 0;
    msgbox::Int16 mnIcon = 0;
    msgbox::Int16 mnButtons = 0;
    msgbox::Int16 mnDefault = 0;
    msgbox::Int16 mnModal = 0;
    QString msPrompt;
    QString msTitle;

    QGroupBox* frmType = nullptr;
    QCheckBox* chkIcon = nullptr;
    std::array<QRadioButton*, 4> optType{};
    QGroupBox* frmButtons = nullptr;
    std::array<QRadioButton*, 6> optButtons{};
    QGroupBox* frmDefault = nullptr;
    std::array<QRadioButton*, 3> optDefault{};
    QGroupBox* frmModal = nullptr;
    std::array<QRadioButton*, 2> optModal{};
    QPushButton* cmdView = nullptr;
    QPushButton* cmdClipboard = nullptr;
    QPushButton* cmdAbout = nullptr;

    QButtonGroup* mTypeGroup = nullptr;
    QButtonGroup* mButtonsGroup = nullptr;
    QButtonGroup* mDefaultGroup = nullptr;
    QButtonGroup* mModalGroup = nullptr;
};
