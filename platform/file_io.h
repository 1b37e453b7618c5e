// Reading and replacing whole files of text (module files, profile files),
// with the reason in words whenever it cannot be done.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// What a path that is not a regular file is, as the end of a message
// ("it is a folder", "it is a pipe (FIFO), not a file", ...), for a stat()
// mode; empty for a regular file.
QString NotARegularFile(unsigned mode);

// Replaces the file at `path` with `bytes` in one step (QSaveFile): afterwards
// the file holds all of them, or it is as it was and `reason` says why in the
// system's words ("No space left on device", "Permission denied", ...). A
// write that stores only part of the bytes is never taken for a whole one.
bool ReplaceFileBytes(const QString& path, const QByteArray& bytes, QString& reason);

} // namespace platform
