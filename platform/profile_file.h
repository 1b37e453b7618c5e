// Private profile files ("VB.INI" and the like) with the classic semantics.
// Unlike QSettings, a write changes only the one line it is about and keeps
// every other byte of the file: comments, order, blank lines and line endings.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::profile {

// The host IDE's folder: "<GenericConfigLocation>/host-ide" (see host_ide_names.h).
QString HostIdeFolder();

// A bare file name means the file in `bareFolder` (the host IDE's folder when
// empty); a name with a folder part is used as given.
QString ResolvePath(const QString& fileName, const QString& bareFolder = QString());

// Copies the value (or, for a missing file, section or key, the default) into
// `buffer`, at most size - 1 characters, and returns how many it copied.
// Section and key names match case-insensitively; blanks around names and
// values are ignored, and a value in matching quotes loses them.
int GetPrivateProfileString(const QString& section, const QString& key,
                            const QString& defaultValue, QString& buffer, int size,
                            const QString& filePath);

// The key names of the first section named `section`, in file order, each
// once in its first spelling; empty for a missing file or section. These are
// the names that GetPrivateProfileString finds there (what reading with no
// key gives in the classic functions).
QStringList ProfileSectionKeys(const QString& section, const QString& filePath);

// Sets `key` in `section` to `value`, creating the file, the section or the key
// as needed. Returns false, changing nothing, when the file cannot be written
// or when a name or the value would break the file's structure (line breaks,
// "=" in the key, "]" in the section, an empty key or section) or is not valid
// UTF-16 (a lone surrogate), which could not be read back; LastWriteError()
// then says why. A file that is read-only, or is not a regular file, is not
// written. Writers take turns through a lock file beside the file
// ("<file>.lock"); a write that cannot get it within a few seconds returns
// false and changes nothing.
bool WritePrivateProfileString(const QString& section, const QString& key,
                               const QString& value, const QString& filePath);

// Why the last WritePrivateProfileString of the calling thread returned false,
// as words that can follow "could not be written: " in a message ("the folder
// ... cannot be written: Permission denied", "No space left on device",
// "another program kept it locked for more than 3 seconds ..."); empty after a
// write that succeeded.
QString LastWriteError();

} // namespace platform::profile
