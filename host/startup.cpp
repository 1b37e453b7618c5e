/*
 * Supplies the add-in's name, title, description and version to the desktop layer, and runs its
 * start-up, which only registers the class identifier in the host's settings file.
 */
#include "startup.h"

namespace addin {

platform::AppInfo AddInInfo()
{
    platform::AppInfo info;
    info.productName = QStringLiteral("Tolva Message Box Wizard");
    info.title = QStringLiteral("Tolva Message Box Wizard");
    info.description = QStringLiteral("Tolva Message Box Wizard Add-In");
    info.major = 1;
    info.minor = 0;
    info.revision = 0;
    return info;
}

vbide::Registration StartUp(QString* reason)
{
    return vbide::RegisterAddIn(kClassId, reason);
}

} // namespace addin
