// The About box of the wizard: a frameless modal box with the program's icon,
// its title over a shadow, the engraved product line, an etched line, the
// authors, and OK.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class SysLabel;
class SysShape;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    SysLabel* lblTitle = nullptr;
    SysLabel* lblTitleShadow = nullptr;
    SysLabel* lblName = nullptr;
    SysLabel* lblNameShadow = nullptr;
    SysLabel* lblNameHighlight = nullptr;
    SysShape* Line1 = nullptr;
    SysShape* Line2 = nullptr;
    QLabel* lblAuthor = nullptr;
    QLabel* lblContact = nullptr;
    QPushButton* cmdOK = nullptr;
};
