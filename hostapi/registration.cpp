/*
 * Registers an add-in's class identifier in the add-in section of the host's settings file through
 * the desktop layer's profile calls. A read first looks for an existing value, and only when that
 * read copies nothing is the value "0" written. On failure the reason comes from the profile
 * layer's last write error, with a fixed phrase when that is empty.
 */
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

QString LastWriteFailure()
{
    const QString reason = platform::profile::LastWriteError();
    return reason.isEmpty() ? QStringLiteral("the file could not be written") : reason;
}

Registration RegisterAddIn(const QString& classId, QString* reason)
{
    // 255 characters and room for the terminator; the read is told the full size.
    constexpr int kBufferSize = 256;
    QString buffer(kBufferSize, QChar(u'\0'));

    platform::IDesktop& desktop = platform::Desktop();
    const int copied = desktop.GetPrivateProfileString(names::AddInsSection(), classId, QString(), buffer,
                                                       kBufferSize, names::SettingsFileName());
    // Any copied character counts as registered, so a key with an empty value is treated as
    // missing and is written with "0".
    if (copied > 0)
        return Registration::AlreadyRegistered;
    if (desktop.WritePrivateProfileString(names::AddInsSection(), classId, QStringLiteral("0"),
                                          names::SettingsFileName()))
        return Registration::Registered;
    // The reason is filled only on failure and only when the caller passed a place for it.
    if (reason)
        *reason = LastWriteFailure();
    return Registration::Failed;
}

} // namespace vbide
