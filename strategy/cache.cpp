#include "strategy/cache.h"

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

bool WriteStoredValues(const std::filesystem::path& folder, const StoredValues& stored) {
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = CacheFileOf(folder, stored.rules, stored.column);
    std::filesystem::path temporary = target;
    temporary += ".tmp" + std::to_string(std::random_device{}());
    Header h = HeaderOf(stored.rules, stored.column, stored.values.size(), stored.scales.size(), stored.start);
    h.checksum = Checksum(h, stored.scales, stored.values);
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(&h), sizeof h);
            out.write(reinterpret_cast<const char*>(stored.scales.data()),
                      static_cast<std::streamsize>(stored.scales.size() * sizeof(double)));
            out.write(reinterpret_cast<const char*>(stored.values.data()),
                      static_cast<std::streamsize>(stored.values.size() * 2));
            out.close();
            ok = !out.fail();
        }
    }
    if (ok) {
        std::filesystem::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) std::filesystem::remove(temporary, error);
    return ok;
}

std::optional<ColumnTable> ReadColumnTable(const std::filesystem::path& folder, const CardModel& card) {
    const StateLayout layout(card);
    auto stored = ReadStoredValues(folder, card.rules, card.column, layout.StateCount(),
                                   static_cast<std::size_t>(card.Cells() + 1));
    if (!stored) return std::nullopt;
    return ColumnTable(card, std::move(stored->values), std::move(stored->scales), stored->start);
}

bool WriteColumnTable(const std::filesystem::path& folder, const ColumnTable& table) {
    return WriteStoredValues(folder,
                             {table.Card().rules, table.Card().column, table.Start(), table.Scales(), table.Stored()});
}

}  // namespace velkaro::strategy
