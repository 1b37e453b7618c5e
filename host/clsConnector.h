// The connector that the host IDE creates and drives: it places the wizard's
// line in the host's add-in menu and creates or shows the wizard when the line
// is chosen.
#pragma once

#include "vbide.h"

#include <QString>

class clsConnector : public vbide::IConnector, public vbide::IMenuClickSink {
public:
    // The line that the connector adds to the host IDE's add-in menu.
    static QString MenuCaption();

    clsConnector() = default;
    clsConnector(const clsConnector&) = delete;
    clsConnector& operator=(const clsConnector&) = delete;

    // Keeps the host's application object in goVBInst, adds the menu line and
    // connects its clicks to this object. A failing step and all after it are
    // skipped and its description is shown; the host never sees the error.
    void ConnectAddIn(vbide::Application* roVBInst) override;

    // Unloads the wizard window if it is loaded, releases the wizard, disconnects
    // the line's clicks and removes the line; failures as for ConnectAddIn.
    void DisconnectAddIn(qint16& rnMode) override;

    // Creates the one wizard at the first click, shows it again at later ones.
    // Traps nothing: an error goes back to the host IDE.
    void AfterClick() override;

private:
    vbide::MenuLines* moMenuItems = nullptr;
    vbide::MenuLine* moMenuLine = nullptr;
    qint32 mnConnectID = 0;
};
