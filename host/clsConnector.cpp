#include "clsConnector.h"

#include "clsWizard.h"
#include "desktop.h"
#include "frmConfigure.h"
#include "vbinst.h"

#include <exception>

namespace {

// An object reference that holds nothing fails the way the host's own
// references do, instead of being followed.
template <typename T>
T* Need(T* object)
{
    if (!object)
        throw platform::Error(QStringLiteral("Object variable or With block variable not set"));
    return object;
}

// The connector's error trap: the description as the prompt, nothing else.
template <typename Steps>
void Trapped(Steps steps)
{
    QString description;
    try {
        steps();
        return;
    } catch (const platform::Error& error) {
        description = error.Description();
    } catch (const std::exception& error) {
        description = QString::fromLocal8Bit(error.what());
    }
    platform::Desktop().MsgBox(description);
}

} // namespace

QString clsConnector::MenuCaption()
{
    return QStringLiteral("Tolva Message Box Wizard...");
}

void clsConnector::ConnectAddIn(vbide::Application* roVBInst)
{
    Trapped([&] {
        goVBInst = roVBInst;
        moMenuItems = Need(Need(goVBInst)->AddInMenu())->MenuItems();
        moMenuLine = Need(moMenuItems)->Add(MenuCaption());
        mnConnectID = Need(moMenuLine)->ConnectEvents(this);
    });
}

void clsConnector::DisconnectAddIn(qint16& rnMode)
{
    Q_UNUSED(rnMode);
    Trapped([&] {
        if (goWizard && goWizard->FormLoaded())
            goWizard->UnloadWindow();
        goWizard.reset();
        Need(moMenuLine)->DisconnectEvents(mnConnectID);
        Need(moMenuItems)->Remove(moMenuLine);
    });
}

void clsConnector::AfterClick()
{
    InstallOptionsDialog();
    if (!goWizard)
        clsWizard::Create();
    else
        goWizard->Show();
    goWizard->SetFormLoaded(true);
    // Code selected (or a MsgBox at the cursor) in the active code window is
    // opened for editing.
    goWizard->EditActiveCode(goVBInst);
}
