#pragma once
// The Triple policy (see triple_policy.cpp for the method).

#include <filesystem>
#include <memory>
#include <stop_token>
#include <vector>

#include "strategy/column_table.h"
#include "strategy/rule_table.h"

namespace velkaro::strategy {

// Builds the policy's tables (from the cache when it has them); nothing when `stop` was
// requested.
std::unique_ptr<RuleTable> MakeTriplePolicy(const std::filesystem::path& cacheFolder, int threads,
                                            const ProgressFn& progress, std::stop_token stop);

// The policy over given column tables (columns 1, 2, 3; cards of some cells allowed), without
// the calibration: its values are the one-turn estimate alone. For tests and small cards.
std::unique_ptr<RuleTable> MakeTriplePolicy(std::vector<ColumnTable> columns);

// The "column by column" policy, for comparison: columns 3, 2, 1 in turn, each played with its
// exact single-column policy. Its choices in a thrown position, best first, with its own
// values (the sum of the column values). `triple` comes from MakeTriplePolicy.
std::vector<Choice> ColumnByColumnChoices(const RuleTable& triple, const Position& position);

}  // namespace velkaro::strategy
