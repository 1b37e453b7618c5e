// A test add-in with a description in its metadata, installed in a folder of
// its own and never registered beforehand: connecting it adds the menu line
// "Described...", disconnecting removes it.
#pragma once

#include "vbide.h"

#include <QObject>

class DescribedFactory : public QObject, public vbide::IAddInFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VBIDE_ADDIN_FACTORY_IID FILE "Described.json")
    Q_INTERFACES(vbide::IAddInFactory)

public:
    vbide::IConnector* CreateConnector() override;
};
