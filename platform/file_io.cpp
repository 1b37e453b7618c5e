#include "file_io.h"

#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString NotARegularFile(unsigned mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe (FIFO), not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    return QStringLiteral("it is not a regular file");
}

bool ReplaceFileBytes(const QString& path, const QByteArray& bytes, QString& reason)
{
    QSaveFile file(path);
    // Unbuffered, so that every write below reaches the file and is checked
    // here (a buffered tail would only be written, and could fail, in commit).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return false;
    }
    // A write may store only part of what it was given (a disk that fills up,
    // a file size limit); the next one then fails and says why.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            reason = written < 0 ? file.errorString() : QStringLiteral("nothing more could be written");
            file.cancelWriting();
            return false;
        }
        done += qsizetype(written);
    }
    // Errors that a file system reports late (network and quota-bound ones)
    // come with the flush to disk; commit() would not report them.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        reason = qt_error_string(errno);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform
