/*
 * Constructing the plugin factory sets up the desktop layer and registers the add-in; each
 * CreateConnector call returns a new connector.
 */
#include "TolvaMsgBoxFactory.h"

#include "clsConnector.h"
#include "startup.h"

TolvaMsgBoxFactory::TolvaMsgBoxFactory(QObject* parent)
    : QObject(parent)
{
    platform::InitDesktop(addin::AddInInfo());
    addin::StartUp();
}

vbide::IConnector* TolvaMsgBoxFactory::CreateConnector()
{
    return new clsConnector;
}
