#include "profile_file.h"

#include "file_io.h"
#include "host_ide_names.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QVector>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::profile {

QString HostIdeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + host_ide::FolderName();
}

QString ResolvePath(const QString& fileName, const QString& bareFolder)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')))
        return fileName;
    const QString folder = bareFolder.isEmpty() ? HostIdeFolder() : bareFolder;
    return QDir(folder).filePath(fileName);
}

namespace {

enum class LineKind { Other, Section, Key };

// One line of the file as byte offsets, so that a write can splice the file
// without touching any other byte.
struct Line {
    qsizetype contentEnd = 0;   // before "\r\n" or "\n"
    qsizetype end = 0;          // after the line break (== contentEnd on the last line without one)
    LineKind kind = LineKind::Other;
    QString name;               // section or key name, trimmed
    qsizetype valueStart = 0;   // key lines: first byte of the value after the blanks
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

QString Trimmed(const QByteArray& bytes)
{
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && IsBlank(bytes.at(from)))
        ++from;
    while (to > from && IsBlank(bytes.at(to - 1)))
        --to;
    // QString::fromUtf8 would drop a U+FEFF at the start of a name or value;
    // only the one at the very start of the file is a byte order mark, and
    // SplitLines has skipped that already.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(bytes).sliced(from, to - from));
}

QVector<Line> SplitLines(const QByteArray& data)
{
    QVector<Line> lines;
    qsizetype pos = 0;
    // A UTF-8 byte order mark belongs to no name.
    if (data.startsWith("\xEF\xBB\xBF"))
        pos = 3;
    while (pos < data.size()) {
        Line line;
        const qsizetype newline = data.indexOf('\n', pos);
        if (newline < 0) {
            line.contentEnd = line.end = data.size();
        } else {
            line.end = newline + 1;
            line.contentEnd = (newline > pos && data.at(newline - 1) == '\r') ? newline - 1 : newline;
        }
        const QByteArray content = data.mid(pos, line.contentEnd - pos);
        qsizetype lead = 0;
        while (lead < content.size() && IsBlank(content.at(lead)))
            ++lead;
        if (lead < content.size() && content.at(lead) == '[') {
            qsizetype close = content.indexOf(']', lead + 1);
            if (close < 0)
                close = content.size();
            line.kind = LineKind::Section;
            line.name = Trimmed(content.mid(lead + 1, close - lead - 1));
        } else if (lead < content.size() && content.at(lead) != ';') {
            const qsizetype equals = content.indexOf('=', lead);
            if (equals >= 0) {
                line.kind = LineKind::Key;
                line.name = Trimmed(content.left(equals));
                qsizetype value = equals + 1;
                while (value < content.size() && IsBlank(content.at(value)))
                    ++value;
                line.valueStart = pos + value;
            }
        }
        lines.append(line);
        pos = line.end;
    }
    return lines;
}

bool SameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Where a key stands in the file, or where it would be added.
struct Place {
    int keyLine = -1;       // the key's line, or -1
    int sectionEnd = -1;    // last key line (or the header) of the first matching section, or -1
};

Place Find(const QVector<Line>& lines, const QString& section, const QString& key)
{
    Place place;
    bool inSection = false;
    bool firstSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        if (line.kind == LineKind::Section) {
            inSection = SameName(line.name, section);
            firstSection = inSection && place.sectionEnd < 0;
            if (firstSection)
                place.sectionEnd = i;
        } else if (line.kind == LineKind::Key && inSection) {
            if (firstSection)
                place.sectionEnd = i;
            if (SameName(line.name, key)) {
                place.keyLine = i;
                return place;
            }
        }
    }
    return place;
}

QString Unquoted(QString value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

bool ReadAll(const QString& path, QByteArray& data)
{
    // Only a regular file: opening a pipe would wait for a writer.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Writers hold the lock for the few milliseconds of one write. A lock file
// this old was left by a writer that hangs or runs on another machine (one
// left by a process of this machine that has ended is cleared at once).
constexpr int kStaleLockMs = 10000;
// How long a write waits for other writers before it gives up.
constexpr int kLockWaitMs = 3000;
// QLockFile's own wait starts at 100 ms and doubles; a write is over much
// sooner, so poll in short steps instead.
constexpr int kLockPollMs = 5;

bool Lock(QLockFile& lock)
{
    lock.setStaleLockTime(kStaleLockMs);
    QDeadlineTimer deadline(kLockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(kLockPollMs);
    }
    return true;
}

// Why the last write of this thread failed (see LastWriteError).
thread_local QString tLastWriteError;

bool Fail(const QString& reason)
{
    tLastWriteError = reason;
    return false;
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Why no file can be written in `folder`; empty when one can.
QString FolderProblem(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir()) {
        if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
            return QStringLiteral("the folder %1 cannot be written: %2").arg(Shown(folder), qt_error_string(errno));
        return QString();
    }
    if (info.exists())
        return QStringLiteral("%1 is not a folder").arg(Shown(folder));
    // Missing: name what stands in the way of creating it.
    QString ancestor = folder;
    for (QString up = QFileInfo(ancestor).absolutePath(); up != ancestor && !QFileInfo::exists(ancestor);
         up = QFileInfo(ancestor).absolutePath())
        ancestor = up;
    const QFileInfo existing(ancestor);
    if (existing.exists() && !existing.isDir())
        return QStringLiteral("%1 is not a folder").arg(Shown(ancestor));
    if (existing.isDir() && ::access(QFile::encodeName(ancestor).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("the folder %1 cannot be created: %2").arg(Shown(folder), qt_error_string(errno));
    return QStringLiteral("the folder %1 does not exist").arg(Shown(folder));
}

bool BreaksLine(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

int GetPrivateProfileString(const QString& section, const QString& key,
                            const QString& defaultValue, QString& buffer, int size,
                            const QString& filePath)
{
    QString result = defaultValue;
    QByteArray data;
    if (!filePath.isEmpty() && ReadAll(filePath, data)) {
        const QVector<Line> lines = SplitLines(data);
        const Place place = Find(lines, section.trimmed(), key.trimmed());
        if (place.keyLine >= 0) {
            const Line& line = lines.at(place.keyLine);
            result = Unquoted(Trimmed(data.mid(line.valueStart, line.contentEnd - line.valueStart)));
        }
    }
    if (size <= 0) {
        buffer.clear();
        return 0;
    }
    qsizetype count = qMin<qsizetype>(result.size(), size - 1);
    // Never cut a character in half.
    if (count > 0 && count < result.size() && result.at(count - 1).isHighSurrogate())
        --count;
    buffer = result.left(count);
    return int(count);
}

QStringList ProfileSectionKeys(const QString& section, const QString& filePath)
{
    QStringList keys;
    QByteArray data;
    if (filePath.isEmpty() || !ReadAll(filePath, data))
        return keys;
    const QString sectionName = section.trimmed();
    bool inSection = false;
    for (const Line& line : SplitLines(data)) {
        if (line.kind == LineKind::Section) {
            if (inSection)
                break;   // only the first section of that name
            inSection = SameName(line.name, sectionName);
        } else if (inSection && line.kind == LineKind::Key && !line.name.isEmpty()
                   && !keys.contains(line.name, Qt::CaseInsensitive)) {
            keys.append(line.name);
        }
    }
    return keys;
}

QString LastWriteError()
{
    return tLastWriteError;
}

bool WritePrivateProfileString(const QString& section, const QString& key,
                               const QString& value, const QString& filePath)
{
    tLastWriteError.clear();
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (filePath.isEmpty())
        return Fail(QStringLiteral("no file was named"));
    if (sectionName.isEmpty() || keyName.isEmpty()
        || BreaksLine(section) || BreaksLine(key) || BreaksLine(value)
        || !section.isValidUtf16() || !key.isValidUtf16() || !value.isValidUtf16()
        || sectionName.contains(QLatin1Char(']')) || keyName.contains(QLatin1Char('='))
        || keyName.startsWith(QLatin1Char('[')) || keyName.startsWith(QLatin1Char(';')))
        return Fail(QStringLiteral("the section \"%1\", the key \"%2\" or its value cannot be stored in the file "
                                   "(it would break the file's lines)")
                        .arg(sectionName.left(80), keyName.left(80)));

    const QFileInfo info(filePath);
    const QString folderProblem = FolderProblem(info.absolutePath());
    if (!folderProblem.isEmpty())
        return Fail(folderProblem);

    // Other writers (other processes too) wait until this one has read,
    // changed and replaced the file, so that no write undoes another. Readers
    // need no lock: QSaveFile replaces the file in one step.
    const QString lockPath = filePath + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!Lock(lock)) {
        if (lock.error() == QLockFile::LockFailedError)
            return Fail(QStringLiteral("another program kept it locked for more than %1 seconds (lock file %2)")
                            .arg(kLockWaitMs / 1000)
                            .arg(Shown(lockPath)));
        return Fail(QStringLiteral("its lock file %1 could not be created").arg(Shown(lockPath)));
    }

    QByteArray data;
    struct stat status;
    if (::stat(QFile::encodeName(filePath).constData(), &status) == 0) {
        const QString notAFile = platform::NotARegularFile(status.st_mode);
        if (!notAFile.isEmpty())
            return Fail(notAFile);
        // A read-only file stays as it is, even where its folder would let
        // a new file take its place.
        if (::access(QFile::encodeName(filePath).constData(), W_OK) != 0)
            return Fail(QStringLiteral("the file cannot be written: %1").arg(qt_error_string(errno)));
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("the file cannot be read: %1").arg(file.errorString()));
        data = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return Fail(QStringLiteral("the file cannot be read: %1").arg(file.errorString()));
    }

    // New lines take the file's own line ending.
    QByteArray ending("\n");
    const qsizetype newline = data.indexOf('\n');
    if (newline > 0 && data.at(newline - 1) == '\r')
        ending = "\r\n";

    const QVector<Line> lines = SplitLines(data);
    const Place place = Find(lines, sectionName, keyName);
    const QByteArray valueBytes = value.toUtf8();
    const QByteArray keyLine = keyName.toUtf8() + '=' + valueBytes;

    // The line end that a last line without one gets before a new line. A lone
    // CR at its end is part of that line's text; a bare LF after it would turn
    // it into a CR LF pair and change what the line reads.
    const QByteArray lastLineEnd = data.endsWith('\r') ? QByteArray("\r\n") : ending;

    if (place.keyLine >= 0) {
        const Line& line = lines.at(place.keyLine);
        data.replace(line.valueStart, line.contentEnd - line.valueStart, valueBytes);
    } else if (place.sectionEnd >= 0) {
        const Line& line = lines.at(place.sectionEnd);
        if (line.end == line.contentEnd)   // the file's last line, without a break
            data.insert(line.end, lastLineEnd + keyLine);
        else
            data.insert(line.end, keyLine + ending);
    } else {
        if (!data.isEmpty() && !data.endsWith('\n'))
            data.append(lastLineEnd);
        data.append('[' + sectionName.toUtf8() + ']' + ending + keyLine + ending);
    }

    QString reason;
    if (!platform::ReplaceFileBytes(filePath, data, reason))
        return Fail(reason);
    return true;
}

} // namespace platform::profile
