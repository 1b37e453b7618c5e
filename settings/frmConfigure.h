// The options dialog: changes the wizard's six options. Opened modally from
// the wizard window's File menu; reaches the wizard through goWizard.
#pragma once

#include <QDialog>

class frmConfigure : public QDialog {
    Q_OBJECT
public:
    explicit frmConfigure(QWidget* parent = nullptr);
    ~frmConfigure() override;

private:
    struct Controls;
    Controls* d;   // the dialog's controls and state
};
