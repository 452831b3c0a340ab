#pragma once
// Paths that name what a player's settings can point the game at besides an ordinary small file:
// a FIFO nobody writes, /dev/zero behind a symlink, a directory, and a sparse file far larger than
// any the game makes (it takes no disk space, and reading it whole would take its size in memory).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace velkaro::testing {

struct HostileFile {
    const char* what;
    QString path;
    bool large;  // the large regular file: the row about memory
};

// Makes `name` in `directory` as each of the four kinds; `header` starts the large file, which is
// `largeSize` bytes. Returns them in the order FIFO, symlink to /dev/zero, directory, large file;
// an empty list when one cannot be made.
inline std::vector<HostileFile> MakeHostileFiles(const QString& directory, const QString& name, std::int64_t largeSize,
                                                 const QByteArray& header = {}) {
    const QString fifo = QDir(directory).filePath(QStringLiteral("fifo-") + name);
    const QString zero = QDir(directory).filePath(QStringLiteral("zero-") + name);
    const QString dir = QDir(directory).filePath(QStringLiteral("dir-") + name);
    const QString large = QDir(directory).filePath(QStringLiteral("large-") + name);
    if (mkfifo(QFile::encodeName(fifo).constData(), 0644) != 0) return {};
    if (symlink("/dev/zero", QFile::encodeName(zero).constData()) != 0) return {};
    if (!QDir().mkpath(dir)) return {};
    const int fd = open(QFile::encodeName(large).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return {};
    const bool made = write(fd, header.constData(), static_cast<std::size_t>(header.size())) == header.size() &&
                      ftruncate(fd, static_cast<off_t>(largeSize)) == 0;
    close(fd);
    if (!made) return {};
    return {{"a FIFO nobody writes", fifo, false},
            {"a symlink to /dev/zero", zero, false},
            {"a directory", dir, false},
            {"a large sparse file", large, true}};
}

}  // namespace velkaro::testing
