#include "startup.h"

#include "host_ide_names.h"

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

void StartUp()
{
    // 255 characters and room for the terminator; the read is told the full size.
    constexpr int kBufferSize = 256;
    QString sBuffer(kBufferSize, QChar(u'\0'));

    const QString section = platform::host_ide::AddInsSection();
    const QString file = platform::host_ide::SettingsFileName();
    platform::IDesktop& desktop = platform::Desktop();
    const int nCopied = desktop.GetPrivateProfileString(section, kClassId, QString(), sBuffer, kBufferSize,
                                                        file);
    if (nCopied == 0) {
        // Not registered yet (no file, no key or an empty value). The result is
        // not examined: a settings file that cannot be written leaves the add-in
        // unregistered and nothing else.
        desktop.WritePrivateProfileString(section, kClassId, QStringLiteral("0"), file);
    }
}

} // namespace addin
