#include "strategy/cache.h"

#include <cstdio>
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
    double scale;
    double start;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 48);

std::uint64_t Fnv(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The checksum over the header without its checksum field, then the values; the values are
// folded in as 64-bit words so that a large table is quick to check.
std::uint64_t Checksum(const Header& header, const std::vector<std::uint16_t>& values) {
    std::uint64_t hash = Fnv(0xcbf29ce484222325ULL, &header, offsetof(Header, checksum));
    const std::size_t words = values.size() / 4;
    const auto* data = values.data();
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t w;
        std::memcpy(&w, data + 4 * i, sizeof w);
        hash = (hash ^ w) * 0x100000001b3ULL;
        hash ^= hash >> 29;
    }
    return Fnv(hash, data + 4 * words, (values.size() - 4 * words) * sizeof(std::uint16_t));
}

Header HeaderOf(const CardModel& card, std::size_t count, double scale, double start) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kCacheFormatVersion;
    h.rules = static_cast<std::uint32_t>(card.rules);
    h.column = static_cast<std::uint32_t>(card.column);
    h.count = static_cast<std::uint32_t>(count);
    h.scale = scale;
    h.start = start;
    return h;
}

}  // namespace

std::filesystem::path CacheFileOf(const std::filesystem::path& folder, const CardModel& card) {
    return folder / (std::string(RuleSetName(card.rules)) + "-column" + std::to_string(card.column) + ".table");
}

std::optional<ColumnTable> ReadColumnTable(const std::filesystem::path& folder, const CardModel& card) {
    if (folder.empty()) return std::nullopt;
    std::ifstream in(CacheFileOf(folder, card), std::ios::binary);
    if (!in) return std::nullopt;
    const StateLayout layout(card);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    const Header expected = HeaderOf(card, layout.StateCount(), h.scale, h.start);
    if (std::memcmp(&h, &expected, offsetof(Header, scale)) != 0) return std::nullopt;
    if (!(h.scale >= 1 && h.scale <= (1 << 20)) || !(h.start >= 0 && h.start < 1e6)) return std::nullopt;
    std::vector<std::uint16_t> values(layout.StateCount());
    if (!in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * 2)))
        return std::nullopt;
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    if (Checksum(h, values) != h.checksum) return std::nullopt;
    return ColumnTable(card, std::move(values), h.scale, h.start);
}

bool WriteColumnTable(const std::filesystem::path& folder, const ColumnTable& table) {
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = CacheFileOf(folder, table.Card());
    std::random_device seed;
    std::filesystem::path temporary = target;
    temporary += ".tmp" + std::to_string(seed());
    Header h = HeaderOf(table.Card(), table.Stored().size(), table.Scale(), table.Start());
    h.checksum = Checksum(h, table.Stored());
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(&h), sizeof h);
            out.write(reinterpret_cast<const char*>(table.Stored().data()),
                      static_cast<std::streamsize>(table.Stored().size() * 2));
            out.flush();
            ok = static_cast<bool>(out);
        }
    }
    if (ok) {
        std::filesystem::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) std::filesystem::remove(temporary, error);
    return ok;
}

}  // namespace velkaro::strategy
