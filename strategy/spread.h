#pragma once
// The spread of one single-column card: for every turn-start state, the standard deviation of
// the points still to come when the card is played for the highest expected total. Solved by
// backward induction like the values (solver.h), carrying the second moment of the points to
// come beside their mean through the same choices; kept in 16 bits per state like the values.
// Internal to the engine; visible to its tests.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <vector>

#include "strategy/rule_table.h"
#include "strategy/solver.h"
#include "strategy/strategy.h"

namespace velkaro::strategy {

class SpreadTable {
public:
    // Solves `card` on `threads` workers (0: all cores), holding two layers of means and
    // second moments at a time. Empty when `stop` was requested.
    static std::optional<SpreadTable> Compute(const CardModel& card, int threads, const ProgressFn& progress = {},
                                              std::stop_token stop = {});
    SpreadTable(CardModel card, std::vector<std::uint16_t> stored, std::vector<double> scales);

    const CardModel& Card() const { return card_; }
    const std::vector<std::uint16_t>& Stored() const { return stored_; }
    const std::vector<double>& Scales() const { return scales_; }

    // The standard deviation of the points still to come from a turn start; u is capped here.
    double Deviation(std::uint32_t freeMask, int u) const;

private:
    CardModel card_;
    StateLayout layout_;
    std::vector<std::uint16_t> stored_;
    std::vector<double> scales_;
};

// The spread of `card` from its cache file ("<rules>-spread<c>.table"), if it checks out.
std::optional<SpreadTable> ReadSpreadTable(const std::filesystem::path& folder, const CardModel& card);
bool WriteSpreadTable(const std::filesystem::path& folder, const SpreadTable& table);

// Under Triple the columns share the turns, each booking going to the column the dice suit, so
// the spread of a whole card is not that of its three columns played one by one. Per number n
// of free cells (0..45), the factor that turns the sum of the column variances into the
// card's: over cards played by `policy` against themselves (seeded, so the same on every run),
// the mean square of (final total) - (expected total at a turn start with n free cells) over
// the mean of the summed column variances there, n - 2 to n + 2 pooled. Nothing when `stop`
// was requested.
using CardSpreadScales = std::vector<double>;
std::optional<CardSpreadScales> CalibrateTripleSpread(const RuleTable& policy, const std::vector<SpreadTable>& spreads,
                                                      int games, int threads, const ProgressFn& progress = {},
                                                      std::stop_token stop = {});
// The factors from their cache file ("triple-spread0.table"), if it checks out.
std::optional<CardSpreadScales> ReadTripleSpread(const std::filesystem::path& folder);
bool WriteTripleSpread(const std::filesystem::path& folder, const CardSpreadScales& scales);

}  // namespace velkaro::strategy
