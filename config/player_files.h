#pragma once
// Files the player can point the game at: the sound files, the help file and Velkaro.ini. Each may
// turn out to be anything a path can name (a FIFO nobody writes, a device such as /dev/zero, a
// socket, a directory, also behind a symlink) or a file far larger than any the game would make.
// They are read here only: the game uses regular files up to the size bound of their kind, and
// neither blocks nor fills its memory on anything else.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace velkaro {

inline constexpr std::int64_t kKiB = 1024;
inline constexpr std::int64_t kMiB = 1024 * kKiB;

// The size bounds, one per kind of file, each well above any real file of that kind.
// A sound event is a short effect: the largest default is 44 KB, and 16 MiB holds over a minute and
// a half of CD-quality stereo. A larger file is silent; the sound system reads a file whole into
// memory, which for a 2 GB file would be 2 GB.
inline constexpr std::int64_t kSoundFileLimit = 16 * kMiB;
// The help file that comes with the game is 20 KB of HTML. The help window parses and lays out the
// whole page on the window's thread before it answers again, at about 200 ms a MiB, so the bound
// keeps F1 near 100 ms at worst, with room for a help file twenty-five times the size of this one.
// A larger file is reported as too large.
inline constexpr std::int64_t kHelpFileLimit = 512 * kKiB;
// Velkaro.ini holds some 160 short keys, a few KB; 16 MiB leaves room for any amount of hand-added
// text while keeping the start-up and every write (which reads and rewrites the whole file) quick.
// A larger file is not read: the game starts with the defaults, and writes refuse to replace a file
// whose content they could not read, so that nothing the player keeps in it is lost.
inline constexpr std::int64_t kConfigurationFileLimit = 16 * kMiB;

// A file opened for reading, or why it could not be. Opening never blocks: the type is checked
// before the open and again on the opened descriptor, which is opened non-blocking, so a FIFO, a
// device or a socket is refused without a read, also when the path is changed in between.
class PlayerFile {
public:
    enum class Status {
        Open,        // a regular file of at most the bound; Read() may be called
        Missing,     // nothing at the path (or a dangling symlink)
        NotRegular,  // a directory, FIFO, device or socket
        TooLarge,    // a regular file larger than the bound
        Failed,      // it exists but cannot be opened (permissions, I/O error); Reason() says why
    };

    // Opens `path` for reading when it names a regular file of at most `limit` bytes.
    PlayerFile(const QString& path, std::int64_t limit);
    ~PlayerFile();
    PlayerFile(const PlayerFile&) = delete;
    PlayerFile& operator=(const PlayerFile&) = delete;

    Status State() const { return status_; }
    bool IsOpen() const { return status_ == Status::Open; }
    // The size when it was opened, in bytes.
    std::int64_t Size() const { return size_; }

    // At most `count` bytes from where the last read ended. A read error makes the status Failed
    // and returns what was read before it. Only when IsOpen().
    QByteArray Read(std::int64_t count);
    // The rest of the file. A file that has grown past the bound since it was opened makes the
    // status TooLarge and returns nothing; no more than the bound and one byte is ever read.
    QByteArray ReadAll();

    // Why the file cannot be used, as a sentence for the player: "It is not a regular file.",
    // "It is too large (more than 16 MiB).", or the system's reason. Empty while the file is open.
    QString Reason() const;

private:
    void Fail(int error);

    int fd_ = -1;
    std::int64_t limit_;
    std::int64_t size_ = 0;
    std::int64_t read_ = 0;
    Status status_ = Status::Failed;
    int error_ = 0;  // errno of a failure
};

// The whole of `path` when it is a regular file of at most `limit` bytes (status Open); otherwise
// no bytes, and the status and the reason say why. For callers that want the content in one go.
struct PlayerFileContent {
    PlayerFile::Status status;
    QString reason;
    QByteArray bytes;
};
PlayerFileContent ReadPlayerFile(const QString& path, std::int64_t limit);

}  // namespace velkaro
