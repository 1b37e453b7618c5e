// A file's bytes read and written whole, for tests that compare files byte
// for byte.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes, or "<unreadable>" where it cannot be read.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes `bytes` as the whole file; false where any of it was not written.
inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
