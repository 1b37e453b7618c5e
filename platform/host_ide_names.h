// The names under which the host IDE keeps its settings. The host, the add-in
// that registers itself there and the profile functions take them from here.
#pragma once

#include <QString>

namespace platform::host_ide {

// The host's folder inside the user's configuration folder.
inline QString FolderName() { return QStringLiteral("host-ide"); }
// The host's settings file, a private profile file in that folder.
inline QString SettingsFileName() { return QStringLiteral("VB.INI"); }
// The section of the settings file that lists the add-ins.
inline QString AddInsSection() { return QStringLiteral("Add-Ins32"); }

} // namespace platform::host_ide
