#pragma once
// Games of one card played through the game's own operations (NewGame, ThrowDice, ToggleHold,
// BookCategory) by a policy, with dice from a seeded generator: the final total is the game's.

#include <cstdint>
#include <functional>

#include "strategy/strategy.h"

namespace velkaro::strategy {

// The choice a policy makes in a thrown position (throwsLeft 0..2). A Keep is only taken while
// throws are left.
using Policy = std::function<Choice(const Position&)>;

// The final total of one card played by `policy` with the dice of `seed`.
int PlayCard(RuleSet rules, const Policy& policy, std::uint64_t seed);

struct SampleMean {
    double mean = 0;
    double standardError = 0;
    int games = 0;
};

// `games` cards with seeds first, first + 1, ...; spread over `threads` (0: all cores). The
// policy is called from several threads at once.
SampleMean PlayCards(RuleSet rules, const Policy& policy, int games, std::uint64_t first = 1, int threads = 0);

}  // namespace velkaro::strategy
