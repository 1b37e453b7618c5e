/*
 * Builds a connector that adds a "Described..." line to the host's add-in menu on connect. It
 * keeps the menu items and that line so that disconnecting removes the same line.
 */
#include "DescribedFactory.h"

namespace {

class DescribedConnector : public vbide::IConnector {
public:
    void ConnectAddIn(vbide::Application* app) override
    {
        mItems = app->AddInMenu()->MenuItems();
        mLine = mItems->Add(QStringLiteral("Described..."));
    }
    void DisconnectAddIn(qint16&) override { mItems->Remove(mLine); }

private:
    vbide::MenuLines* mItems = nullptr;
    vbide::MenuLine* mLine = nullptr;
};

} // namespace

vbide::IConnector* DescribedFactory::CreateConnector()
{
    return new DescribedConnector;
}
