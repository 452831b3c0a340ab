#pragma once
// The cache file of one single-column table, in the folder the engine was given:
// "<rules>-column<c>.table". Layout (little-endian): the 8 bytes "VKSTRAT\n", format version,
// rule set, column, state count (u32 each), scale and start value (f64), the FNV-1a 64-bit
// checksum of everything before it and of the values, then the values (u16 each). A file
// whose header, size or checksum does not match the card is not used.

#include <filesystem>
#include <optional>

#include "strategy/column_table.h"

namespace velkaro::strategy {

inline constexpr std::uint32_t kCacheFormatVersion = 1;

std::filesystem::path CacheFileOf(const std::filesystem::path& folder, const CardModel& card);

// The table of `card` from the cache, or nothing (empty folder, missing or unusable file).
std::optional<ColumnTable> ReadColumnTable(const std::filesystem::path& folder, const CardModel& card);

// Writes the table through a temporary file renamed into place; false when it could not be
// written (nothing is left behind then). An empty folder writes nothing.
bool WriteColumnTable(const std::filesystem::path& folder, const ColumnTable& table);

}  // namespace velkaro::strategy
