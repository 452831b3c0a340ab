#include "config/player_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velkaro {
namespace {

// "16 MiB", "512 KiB".
QString SizeText(std::int64_t bytes) {
    if (bytes % kMiB == 0) return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    return QStringLiteral("%1 KiB").arg(bytes / kKiB);
}

}  // namespace

PlayerFile::PlayerFile(const QString& path, std::int64_t limit) : limit_(limit) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        status_ = Status::Missing;
        return;
    }
    // A look first, so that a device is not even opened (opening some has effects of its own).
    struct stat info {};
    if (stat(name.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            status_ = Status::Missing;
        } else {
            Fail(errno);
        }
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        status_ = Status::NotRegular;
        return;
    }
    // Non-blocking, so that a FIFO put in place since the look cannot hold the open; the descriptor
    // is what counts, so it is looked at again.
    fd_ = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        Fail(errno);
        return;
    }
    if (fstat(fd_, &info) != 0) {
        Fail(errno);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        status_ = Status::NotRegular;
    } else if (info.st_size > limit_) {
        status_ = Status::TooLarge;
    } else {
        size_ = info.st_size;
        status_ = Status::Open;
        return;
    }
    close(fd_);
    fd_ = -1;
}

PlayerFile::~PlayerFile() {
    if (fd_ >= 0) close(fd_);
}

void PlayerFile::Fail(int error) {
    status_ = Status::Failed;
    error_ = error;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

QByteArray PlayerFile::Read(std::int64_t count) {
    QByteArray bytes;
    if (!IsOpen() || count <= 0) return bytes;
    bytes.resize(static_cast<qsizetype>(count));
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = read(fd_, bytes.data() + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(errno);
            break;
        }
        if (n == 0) break;
        done += n;
    }
    read_ += done;
    bytes.resize(static_cast<qsizetype>(done));
    return bytes;
}

QByteArray PlayerFile::ReadAll() {
    if (!IsOpen()) return {};
    // The size it had, and one byte more to tell a file that has grown since it was opened; a grown
    // file is read on in steps, never past one byte beyond the bound.
    QByteArray bytes = Read(std::max<std::int64_t>(size_ - read_, 0) + 1);
    while (IsOpen() && read_ <= limit_) {
        const QByteArray more = Read(std::min<std::int64_t>(limit_ + 1 - read_, 64 * 1024));
        if (more.isEmpty()) break;
        bytes += more;
    }
    if (read_ > limit_) {
        status_ = Status::TooLarge;
        close(fd_);
        fd_ = -1;
        return {};
    }
    return bytes;
}

QString PlayerFile::Reason() const {
    switch (status_) {
        case Status::Open:
            return {};
        case Status::Missing:
            return QCoreApplication::translate("PlayerFile", "No such file or directory.");
        case Status::NotRegular:
            return QCoreApplication::translate("PlayerFile", "It is not a regular file.");
        case Status::TooLarge:
            return QCoreApplication::translate("PlayerFile", "It is too large (more than %1).").arg(SizeText(limit_));
        case Status::Failed:
            break;
    }
    return QString::fromLocal8Bit(std::strerror(error_)) + QLatin1Char('.');
}

PlayerFileContent ReadPlayerFile(const QString& path, std::int64_t limit) {
    PlayerFile file(path, limit);
    QByteArray bytes = file.ReadAll();
    return {file.State(), file.Reason(), file.IsOpen() ? std::move(bytes) : QByteArray()};
}

}  // namespace velkaro
