#include "program_io.h"

#include "utf8.h"

#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

std::array<bool, 3> gClosed{};

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString KindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

QString TooLarge(const QString& name, std::size_t maxBytes)
{
    return QStringLiteral("%1 is larger than %2 bytes").arg(name).arg(qulonglong(maxBytes));
}

// Reads `fd` to its end, or until it has given more than `maxBytes` bytes.
// A descriptor left non-blocking by whoever passed it is waited for rather
// than taken as failed. Gives the error number of a failed read, or 0.
int ReadUpTo(int fd, std::size_t maxBytes, std::string& out)
{
    constexpr std::size_t kChunk = 1 << 16;
    while (out.size() <= maxBytes) {
        const std::size_t size = out.size();
        out.resize(size + kChunk);
        const ssize_t got = ::read(fd, out.data() + size, kChunk);
        out.resize(size + (got > 0 ? std::size_t(got) : 0));
        if (got == 0)
            return 0;
        if (got > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        return errno;
    }
    return 0;
}

// The bytes of a name given as an argument, the inverse of ArgumentText: a
// lone surrogate U+DC80 to U+DCFF stands for a byte that was not UTF-8.
QByteArray NameBytes(const QString& name)
{
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        const bool lone = QChar::isLowSurrogate(u) && (i == 0 || !name[i - 1].isHighSurrogate());
        if (lone && u >= 0xdc80 && u <= 0xdcff) {
            out += char(u & 0xff);
            continue;
        }
        qsizetype end = i + 1;
        if (QChar::isHighSurrogate(u) && end < name.size() && name[end].isLowSurrogate())
            ++end;
        out += name.sliced(i, end - i).toUtf8();
        i = end - 1;
    }
    return out;
}

} // namespace

void ClaimStandardStreams()
{
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        gClosed[std::size_t(fd)] = true;
        // The lowest free number is taken, and the ones below are open by now.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != fd)
            ::close(opened);
    }
}

bool StandardStreamWasClosed(int fd)
{
    return fd >= 0 && fd < 3 && gClosed[std::size_t(fd)];
}

QString ArgumentText(const char* argument)
{
    QString text;
    const std::string_view bytes(argument);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t run = i;
        std::size_t length = 0;
        while (i < bytes.size() && (length = codegen::Utf8SequenceAt(bytes, i)) > 0)
            i += length;
        text += ExactUtf8(QByteArrayView(bytes.data() + run, static_cast<qsizetype>(i - run)));
        if (i < bytes.size()) {
            text += QChar(char16_t(0xdc00 | static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return text;
}

QString ExactUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

QString InputName(const QString& path)
{
    return path == QStringLiteral("-") ? QStringLiteral("standard input") : QStringLiteral("'%1'").arg(path);
}

std::variant<std::string, QString> ReadInput(const QString& path, std::size_t maxBytes)
{
    const QString name = InputName(path);
    std::string data;
    if (path == QStringLiteral("-")) {
        if (StandardStreamWasClosed(STDIN_FILENO))
            return QStringLiteral("cannot read standard input: it is closed");
        if (const int error = ReadUpTo(STDIN_FILENO, maxBytes, data))
            return QStringLiteral("cannot read standard input: %1").arg(ErrnoText(error));
        if (data.size() > maxBytes)
            return TooLarge(name, maxBytes);
        return data;
    }

    // Opened without waiting, so that a FIFO cannot block before it is seen.
    const int fd = ::open(NameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd == -1)
        return QStringLiteral("cannot read %1: %2").arg(name, ErrnoText(errno));
    struct stat status {};
    QString failure;
    if (::fstat(fd, &status) != 0)
        failure = QStringLiteral("cannot read %1: %2").arg(name, ErrnoText(errno));
    else if (!S_ISREG(status.st_mode))
        failure = QStringLiteral("cannot read %1: it is not a regular file but %2").arg(name, KindOfFile(status.st_mode));
    else if (std::size_t(status.st_size) > maxBytes)
        failure = TooLarge(name, maxBytes);
    else if (const int flags = ::fcntl(fd, F_GETFL); flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        failure = QStringLiteral("cannot read %1: %2").arg(name, ErrnoText(errno));
    else if (const int error = ReadUpTo(fd, maxBytes, data))
        failure = QStringLiteral("cannot read %1: %2").arg(name, ErrnoText(error));
    else if (data.size() > maxBytes) // it grew while it was read
        failure = TooLarge(name, maxBytes);
    ::close(fd);
    if (!failure.isEmpty())
        return failure;
    return data;
}

} // namespace cli
