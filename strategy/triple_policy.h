#pragma once
// The Triple policy (see triple_policy.cpp for the method).

#include <filesystem>
#include <memory>
#include <stop_token>

#include "strategy/rule_table.h"

namespace velkaro::strategy {

// Builds the policy's tables (from the cache when it has them); nothing when `stop` was
// requested.
std::unique_ptr<RuleTable> MakeTriplePolicy(const std::filesystem::path& cacheFolder, int threads,
                                            const ProgressFn& progress, std::stop_token stop);

}  // namespace velkaro::strategy
