#include "registration.h"

#include "desktop.h"
#include "host_ide_names.h"
#include "profile_file.h"

namespace vbide {

namespace names = platform::host_ide;

QString SettingsFilePath()
{
    return platform::profile::ResolvePath(names::SettingsFileName());
}

Registration RegisterAddIn(const QString& classId)
{
    // 255 characters and room for the terminator; the read is told the full size.
    constexpr int kBufferSize = 256;
    QString buffer(kBufferSize, QChar(u'\0'));

    platform::IDesktop& desktop = platform::Desktop();
    const int copied = desktop.GetPrivateProfileString(names::AddInsSection(), classId, QString(), buffer,
                                                       kBufferSize, names::SettingsFileName());
    if (copied > 0)
        return Registration::AlreadyRegistered;
    return desktop.WritePrivateProfileString(names::AddInsSection(), classId, QStringLiteral("0"),
                                             names::SettingsFileName())
               ? Registration::Registered
               : Registration::Failed;
}

} // namespace vbide
