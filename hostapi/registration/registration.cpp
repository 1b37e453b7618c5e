/*
 * Reads and writes add-in entries in VB.INI's add-in section through the desktop layer's profile
 * calls. AddInEntry is the single read that AddInLoadsAtStart and RegisterAddIn build on.
 * SetAddInLoadsAtStart is the single write, and RegisterAddIn reuses it with false so that a new
 * entry gets "0". RegisteredAddIns lists the keys through the profile helper on the resolved path
 * instead.
 */
#include "registration.h"

#include "desktop.h"
#include "profile_file.h"

namespace vbide {

QString VbIniPath()
{
    return platform::profile::ResolvePath(VbIniFileName());
}

QString LastWriteFailure()
{
    const QString reason = platform::profile::LastWriteError();
    return reason.isEmpty() ? QStringLiteral("the file could not be written") : reason;
}

QString AddInEntry(const QString& classId)
{
    // 255 characters and room for the terminator; the read is told the full size.
    constexpr int kBufferSize = 256;
    QString buffer(kBufferSize, QChar(u'\0'));
    const int copied = platform::Desktop().GetPrivateProfileString(AddInsSection(), classId, QString(), buffer,
                                                                   kBufferSize, VbIniFileName());
    // A negative count would make left return the whole buffer of NUL characters, so it is clamped
    // to 0, which gives an empty string.
    return buffer.left(qMax(0, copied));
}

QStringList RegisteredAddIns()
{
    return platform::profile::ProfileSectionKeys(AddInsSection(), VbIniPath());
}

bool AddInLoadsAtStart(const QString& classId)
{
    // Only the exact value "1" counts; "0", an empty entry or any other text means the add-in does
    // not load at start.
    return AddInEntry(classId) == QStringLiteral("1");
}

bool SetAddInLoadsAtStart(const QString& classId, bool loadAtStart)
{
    return platform::Desktop().WritePrivateProfileString(
        AddInsSection(), classId, loadAtStart ? QStringLiteral("1") : QStringLiteral("0"), VbIniFileName());
}

Registration RegisterAddIn(const QString& classId, QString* reason)
{
    // An entry with any non-empty value, even one other than "0" or "1", counts as registered and
    // is left untouched.
    if (!AddInEntry(classId).isEmpty())
        return Registration::AlreadyRegistered;
    if (SetAddInLoadsAtStart(classId, false))
        return Registration::Registered;
    if (reason)
        *reason = LastWriteFailure();
    return Registration::Failed;
}

} // namespace vbide
