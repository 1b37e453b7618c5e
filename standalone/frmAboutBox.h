// The about box of Quipster32: the program's description and version and the
// machine's physical memory. Created for each opening and shown modally.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class frmAboutBox : public QDialog {
    Q_OBJECT
public:
    // The box shows the icon of `mainWindow`, the window that opens it.
    explicit frmAboutBox(QWidget* mainWindow);

private:
    void BuildWindow();
    void Load();
    // Makes room for texts wider than their labels.
    void FitCaptions();

    QLabel* AboutIcon = nullptr;
    QLabel* lblProgram = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblMemory = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblResorces = nullptr;
    QPushButton* cmdOK = nullptr;
};
