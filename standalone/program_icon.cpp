#include "program_icon.h"

#include "quipster_version.h"
#include "svg_icon.h"

namespace quipster {

QIcon ProgramIcon()
{
    return platform::SvgIcon(QStringLiteral(":/icons/quipster32.svg"));
}

platform::AppInfo ProgramInfo()
{
    platform::AppInfo info;
    info.productName = QStringLiteral("Quipster");
    info.title = QStringLiteral("Quipster 32");
    info.description = QStringLiteral("MsgBox Code Generator");
    info.major = quipster::kVersionMajor;
    info.minor = quipster::kVersionMinor;
    info.revision = quipster::kVersionRevision;
    return info;
}

} // namespace quipster
