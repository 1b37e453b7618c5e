// The "Add-In Manager" dialog: a check box for each add-in registered in the
// host's settings file or installed in its add-in folders, shown by its
// description and ticked while it is connected.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class QCheckBox;

namespace hostide {

class AddIns;

class AddInManagerDialog : public QDialog {
    Q_OBJECT

public:
    explicit AddInManagerDialog(const AddIns& addIns, QWidget* parent = nullptr);

    // (class identifier, ticked) for every listed add-in.
    QList<QPair<QString, bool>> Choices() const;
    QList<QCheckBox*> Boxes() const { return mBoxes; }

private:
    QList<QCheckBox*> mBoxes;
};

} // namespace hostide
