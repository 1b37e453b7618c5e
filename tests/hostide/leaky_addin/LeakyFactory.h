// A test add-in whose DisconnectAddIn leaves its menu line connected, as a
// connector does whose disconnect failed and was trapped.
#pragma once

#include "vbide.h"

#include <QObject>

class LeakyFactory : public QObject, public vbide::IAddInFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VBIDE_ADDIN_FACTORY_IID FILE "Leaky.json")
    Q_INTERFACES(vbide::IAddInFactory)

public:
    vbide::IConnector* CreateConnector() override;
};
