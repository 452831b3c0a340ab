#include "strategy/triple_policy.h"

namespace velkaro::strategy {

std::unique_ptr<RuleTable> MakeTriplePolicy(const std::filesystem::path&, int, const ProgressFn&, std::stop_token) {
    return nullptr;
}

}  // namespace velkaro::strategy
