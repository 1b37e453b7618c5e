#include "program_icon.h"

#include "svg_icon.h"

namespace quipster {

QIcon ProgramIcon()
{
    return platform::SvgIcon(QStringLiteral(":/icons/quipster32.svg"));
}

} // namespace quipster
