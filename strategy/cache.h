#pragma once
// Cache files in the folder the engine was given, one per table: "<rules>-column<c>.table" for
// a column's state values, "<rules>-spread<c>.table" for the spread of a column's points to come
// (stored as column kSpreadColumn + c), "triple-policy.table" for the Triple policy's calibration,
// "triple-spread0.table" for the factors of the spread of a whole Triple card (column
// kSpreadColumn). Layout
// (little-endian): the 8 bytes "VKSTRAT\n", format version, rule set, column (0 for the
// calibration), value count, scale count (u32 each), start value (f64), a 64-bit FNV-1a style
// checksum of everything before it and of what follows, then the scales (f64 each, one per
// layer of a table) and the values (u16 each, value x its layer's scale). A file whose header,
// size or checksum is not what the reader expects is not used, nor a table holding values that
// its card cannot have.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "strategy/column_table.h"

namespace velkaro::strategy {

inline constexpr std::uint32_t kCacheFormatVersion = 2;

// The spread table of column c is stored under the column number kSpreadColumn + c.
inline constexpr int kSpreadColumn = 10;

struct StoredValues {
    RuleSet rules = RuleSet::American;
    int column = 1;
    double start = 0;
    std::vector<double> scales;
    std::vector<std::uint16_t> values;
};

std::filesystem::path CacheFileOf(const std::filesystem::path& folder, RuleSet rules, int column);

// The file of (rules, column) if it holds exactly `count` values and `scales` scales, each a
// power of two in 1..2^20, and checks out.
std::optional<StoredValues> ReadStoredValues(const std::filesystem::path& folder, RuleSet rules, int column,
                                             std::size_t count, std::size_t scales);
// Writes through a temporary file in the same folder ("<file>.tmp<number>", locked with flock
// while it is written) renamed into place; false when it could not be written (nothing is left
// behind then). After a write, the temporaries of the same file that no process holds locked,
// left by a writer that was killed, are removed. An empty folder writes nothing.
bool WriteStoredValues(const std::filesystem::path& folder, const StoredValues& stored);

// The table of `card` if its file checks out and its values are ones the card can have: each
// in 0..HighestTotal(card), and the start value within rounding of the first turn played over
// the stored values of the states after it.
std::optional<ColumnTable> ReadColumnTable(const std::filesystem::path& folder, const CardModel& card);
bool WriteColumnTable(const std::filesystem::path& folder, const ColumnTable& table);

}  // namespace velkaro::strategy
