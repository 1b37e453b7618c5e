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
    const QList<AddIns::Listing> available = addIns.Available();
    for (const AddIns::Listing& addIn : available) {
        // The add-in's description names it for people; a plugin without one
        // is shown by its class identifier.
        const QString name = addIn.description.isEmpty() ? addIn.classId : addIn.description;
        auto* box = new QCheckBox(QString(name).replace(u'&', QStringLiteral("&&")));
        box->setObjectName(addIn.classId);
        box->setAccessibleName(name);
        box->setToolTip(addIn.registered ? addIn.classId
                                         : QStringLiteral("%1 (installed; ticking it registers it)").arg(addIn.classId));
        box->setAccessibleDescription(box->toolTip());
        box->setChecked(addIns.IsConnected(addIn.classId));
        list->addWidget(box);
        mBoxes.append(box);
    }
    if (available.isEmpty())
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
