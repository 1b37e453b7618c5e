// A test add-in built three times into one folder, each file with the same
// class identifier in its metadata. Sorted by name: a damaged copy that the
// loader refuses (TWIN_DAMAGED), a foreign one whose object is not an add-in
// factory of this host (TWIN_FOREIGN), and the working add-in.
#pragma once

#include "vbide.h"

#include <QObject>

#if defined(TWIN_FOREIGN)
class ForeignTwin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VBIDE_ADDIN_FACTORY_IID FILE "Twin.json")
};
#else
class TwinFactory : public QObject, public vbide::IAddInFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VBIDE_ADDIN_FACTORY_IID FILE "Twin.json")
    Q_INTERFACES(vbide::IAddInFactory)

public:
    vbide::IConnector* CreateConnector() override;
};
#endif
