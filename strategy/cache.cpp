#include "strategy/cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "strategy/names.h"

namespace velkaro::strategy {
namespace {

constexpr char kMagic[8] = {'V', 'K', 'S', 'T', 'R', 'A', 'T', '\n'};

struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t rules;
    std::uint32_t column;
    std::uint32_t count;
    std::uint32_t scales;
    std::uint32_t reserved;  // 0
    double start;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 48);

constexpr std::uint64_t kPrime = 0x100000001b3ULL;

std::uint64_t Fnv(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kPrime;
    return hash;
}

// Over the header up to its checksum, the scales, then the values, folded in 64-bit words so
// that a large table is quick to check.
std::uint64_t Checksum(const Header& header, const std::vector<double>& scales,
                       const std::vector<std::uint16_t>& values) {
    std::uint64_t hash = Fnv(0xcbf29ce484222325ULL, &header, offsetof(Header, checksum));
    hash = Fnv(hash, scales.data(), scales.size() * sizeof(double));
    const std::size_t words = values.size() / 4;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t w;
        std::memcpy(&w, values.data() + 4 * i, sizeof w);
        hash = (hash ^ w) * kPrime;
        hash ^= hash >> 29;
    }
    return Fnv(hash, values.data() + 4 * words, (values.size() - 4 * words) * sizeof(std::uint16_t));
}

Header HeaderOf(RuleSet rules, int column, std::size_t count, std::size_t scales, double start) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kCacheFormatVersion;
    h.rules = static_cast<std::uint32_t>(rules);
    h.column = static_cast<std::uint32_t>(column);
    h.count = static_cast<std::uint32_t>(count);
    h.scales = static_cast<std::uint32_t>(scales);
    h.start = start;
    return h;
}

}  // namespace

std::filesystem::path CacheFileOf(const std::filesystem::path& folder, RuleSet rules, int column) {
    const std::string name(RuleSetName(rules));
    if (column == 0) return folder / (name + "-policy.table");
    if (column >= kSpreadColumn) return folder / (name + "-spread" + std::to_string(column - kSpreadColumn) + ".table");
    return folder / (name + "-column" + std::to_string(column) + ".table");
}

std::optional<StoredValues> ReadStoredValues(const std::filesystem::path& folder, RuleSet rules, int column,
                                             std::size_t count, std::size_t scales) {
    if (folder.empty()) return std::nullopt;
    // Only a regular file of the right size is opened: opening a FIFO put in its place would wait
    // for a writer for good, and a device (a link to /dev/zero) is never a table.
    const std::filesystem::path file = CacheFileOf(folder, rules, column);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) != sizeof(Header) + scales * sizeof(double) + count * 2 || error)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    const Header expected = HeaderOf(rules, column, count, scales, h.start);
    if (std::memcmp(&h, &expected, offsetof(Header, start)) != 0) return std::nullopt;
    if (!(h.start > -1e6 && h.start < 1e6)) return std::nullopt;
    StoredValues stored{rules, column, h.start, std::vector<double>(scales), std::vector<std::uint16_t>(count)};
    if (!in.read(reinterpret_cast<char*>(stored.scales.data()), static_cast<std::streamsize>(scales * sizeof(double))))
        return std::nullopt;
    if (!in.read(reinterpret_cast<char*>(stored.values.data()), static_cast<std::streamsize>(count * 2)))
        return std::nullopt;
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    if (Checksum(h, stored.scales, stored.values) != h.checksum) return std::nullopt;
    for (double scale : stored.scales) {
        int exponent = 0;
        if (!(scale >= 1 && scale <= (1 << 20)) || std::frexp(scale, &exponent) != 0.5) return std::nullopt;
    }
    return stored;
}

namespace {

// A temporary file of `target`, created and locked (flock) by this process; -1 when none can be
// made. The lock is held until the file is closed, so that another writer's clean-up can tell
// a temporary still being written from one whose writer is gone.
int CreateLockedTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = target;
        temporary += ".tmp" + std::to_string(std::random_device{}());
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Between the open and the lock another writer's clean-up may have taken the file for
        // an abandoned one and removed it: then the name is no longer this file's.
        struct stat mine {};
        struct stat named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 && ::stat(temporary.c_str(), &named) == 0 &&
            mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    return -1;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Removes the temporaries of `target` that no process holds locked: those of a writer that was
// killed or crashed before it could rename or remove its file.
void RemoveAbandonedTemporaries(const std::filesystem::path& target) {
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code error;
    for (std::filesystem::directory_iterator it(target.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (!path.filename().string().starts_with(prefix)) continue;
        // Never follows a link, never waits on a FIFO; only regular files are looked at.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

}  // namespace

bool WriteStoredValues(const std::filesystem::path& folder, const StoredValues& stored) {
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = CacheFileOf(folder, stored.rules, stored.column);
    std::filesystem::path temporary;
    const int fd = CreateLockedTemporary(target, temporary);
    if (fd < 0) return false;
    Header h = HeaderOf(stored.rules, stored.column, stored.values.size(), stored.scales.size(), stored.start);
    h.checksum = Checksum(h, stored.scales, stored.values);
    bool ok = WriteAll(fd, &h, sizeof h) && WriteAll(fd, stored.scales.data(), stored.scales.size() * sizeof(double)) &&
              WriteAll(fd, stored.values.data(), stored.values.size() * sizeof(std::uint16_t));
    // Renamed or removed while still locked, so that no clean-up takes it for abandoned.
    if (ok) {
        std::filesystem::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) std::filesystem::remove(temporary, error);
    ok = ::close(fd) == 0 && ok;
    if (ok) RemoveAbandonedTemporaries(target);
    return ok;
}

std::optional<ColumnTable> ReadColumnTable(const std::filesystem::path& folder, const CardModel& card) {
    const StateLayout layout(card);
    auto stored = ReadStoredValues(folder, card.rules, card.column, layout.StateCount(),
                                   static_cast<std::size_t>(card.Cells() + 1));
    if (!stored) return std::nullopt;
    // What a checksum cannot tell: values that no card can score. Every value lies in
    // 0..HighestTotal, and the start agrees with the first turn played over the stored values
    // of the states after it (each off by its rounding at most).
    const double highest = HighestTotal(card);
    for (int layer = 0; layer <= card.Cells(); ++layer) {
        const double scale = stored->scales[static_cast<std::size_t>(layer)];
        const auto begin = stored->values.begin() + static_cast<std::ptrdiff_t>(layout.LayerFirst(layer));
        const auto end = begin + static_cast<std::ptrdiff_t>(layout.LayerSize(layer));
        if (begin != end && *std::max_element(begin, end) / scale > highest) return std::nullopt;
    }
    if (!(stored->start >= 0 && stored->start <= highest)) return std::nullopt;
    ColumnTable table(card, std::move(stored->values), std::move(stored->scales), stored->start);
    const std::uint32_t full = card.FullMask();
    const double rounding = 0.5 / table.Scales()[static_cast<std::size_t>(card.Cells() - 1)] + 1e-9;
    const TurnValues first =
        EvaluateTurn(card, full, 0, [&](std::uint32_t mask, int u) { return table.Value(mask, u); });
    if (std::abs(first.start - table.Start()) > rounding) return std::nullopt;
    const double ownRounding = 0.5 / table.Scales()[static_cast<std::size_t>(card.Cells())] + 1e-9;
    if (std::abs(table.Value(full, 0) - table.Start()) > ownRounding) return std::nullopt;
    return table;
}

bool WriteColumnTable(const std::filesystem::path& folder, const ColumnTable& table) {
    return WriteStoredValues(folder,
                             {table.Card().rules, table.Card().column, table.Start(), table.Scales(), table.Stored()});
}

}  // namespace velkaro::strategy
