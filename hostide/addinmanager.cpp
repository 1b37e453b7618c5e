/*
 * Builds the Add-In Manager dialog from an AddIns object. It shows one check box for each class
 * identifier in the registered list, ticked when that add-in is connected now, or a label when the
 * list is empty. Each box's object name holds the raw class identifier, so Choices can return
 * (identifier, ticked) pairs in list order, in the shape AddIns::Apply takes.
 */
#include "addinmanager.h"

#include "addins.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace hostide {

AddInManagerDialog::AddInManagerDialog(const AddIns& addIns, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add-In Manager"));

    auto* group = new QGroupBox(QStringLiteral("&Available Add-Ins"));
    auto* list = new QVBoxLayout(group);
    const QStringList registered = addIns.Registered();
    for (const QString& classId : registered) {
        // A single & in a caption would become a mnemonic, so each one is doubled and the
        // identifier shows as written.
        auto* box = new QCheckBox(QString(classId).replace(u'&', QStringLiteral("&&")));
        box->setObjectName(classId);
        box->setAccessibleDescription(QStringLiteral("Ticked: the add-in is connected"));
        // The tick reflects the connection right now, not the load-at-start flag in VB.INI.
        box->setChecked(addIns.IsConnected(classId));
        list->addWidget(box);
        mBoxes.append(box);
    }
    // When the registered list is empty, the group shows a label instead of boxes, and Choices
    // returns an empty list.
    if (registered.isEmpty())
        list->addWidget(new QLabel(QStringLiteral("No add-ins are registered.")));
    list->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

QList<QPair<QString, bool>> AddInManagerDialog::Choices() const
{
    QList<QPair<QString, bool>> choices;
    for (const QCheckBox* box : mBoxes)
        choices.append({box->objectName(), box->isChecked()});
    return choices;
}

} // namespace hostide
