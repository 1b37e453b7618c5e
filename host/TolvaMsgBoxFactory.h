// The add-in as a plugin of the host IDE: the host finds it by the class
// identifier in its metadata and asks it for the connector.
#pragma once

#include "vbide.h"

#include <QObject>

class TolvaMsgBoxFactory : public QObject, public vbide::IAddInFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VBIDE_ADDIN_FACTORY_IID FILE "TolvaMsgBox.json")
    Q_INTERFACES(vbide::IAddInFactory)

public:
    // Loading the plugin is a start of the add-in: it runs the start-up routine.
    explicit TolvaMsgBoxFactory(QObject* parent = nullptr);

    vbide::IConnector* CreateConnector() override;
};
