// The options dialog: changes the wizard's options. Opened modally from
// the wizard window's File menu; reaches the wizard through goWizard.
#pragma once

#include <QDialog>

#include <memory>

class frmConfigure : public QDialog {
    Q_OBJECT
public:
    explicit frmConfigure(QWidget* parent = nullptr);
    ~frmConfigure() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The dialog's handlers; each runs what its control's event asks for.
    void Load();
    void UseVariablesClicked();
    void ScrollBarChanged();
    void TextChanged();
    void OKClicked();

    struct Controls;
    std::unique_ptr<Controls> d;   // the dialog's controls and state
};

// Makes the wizard window's File > Options... open this dialog, modally.
void InstallOptionsDialog();
