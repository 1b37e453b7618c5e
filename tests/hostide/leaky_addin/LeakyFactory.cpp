/*
 * Builds a connector that adds a "Leaky..." add-in menu line and sends the line's clicks to
 * AfterClick, which always throws platform::Error. On disconnect it leaves the line where it is.
 */
#include "LeakyFactory.h"

namespace {

class LeakyConnector : public vbide::IConnector, public vbide::IMenuClickSink {
public:
    void ConnectAddIn(vbide::Application* app) override
    {
        app->AddInMenu()->MenuItems()->Add(QStringLiteral("Leaky..."))->ConnectEvents(this);
    }
    void DisconnectAddIn(qint16&) override {}
    void AfterClick() override { throw platform::Error(QStringLiteral("Leaky clicked")); }
};

} // namespace

vbide::IConnector* LeakyFactory::CreateConnector()
{
    return new LeakyConnector;
}
