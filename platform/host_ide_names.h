// Where the host IDE keeps its settings. The profile functions resolve a bare
// file name (such as the host's VB.INI) into the host's folder named here.
#pragma once

#include <QString>

namespace platform::host_ide {

// The host's folder inside the user's configuration folder.
inline QString FolderName() { return QStringLiteral("host-ide"); }

} // namespace platform::host_ide
