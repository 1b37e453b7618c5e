#include "TwinFactory.h"

#if !defined(TWIN_FOREIGN)

#if defined(TWIN_DAMAGED)
// Defined nowhere: the library is linked to resolve every symbol at load, so
// loading it fails as with a copy built for another version of its libraries.
extern "C" int tolva_twin_missing_part;
#endif

namespace {

class TwinConnector : public vbide::IConnector {
public:
    void ConnectAddIn(vbide::Application*) override {}
    void DisconnectAddIn(qint16&) override {}
};

} // namespace

vbide::IConnector* TwinFactory::CreateConnector()
{
#if defined(TWIN_DAMAGED)
    if (tolva_twin_missing_part != 0)
        return nullptr;
#endif
    return new TwinConnector;
}

#endif
