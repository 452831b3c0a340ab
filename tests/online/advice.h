#pragma once
// What the computer seats of the online tests play by.

#include <gtest/gtest.h>

#include "players/computer_seat.h"
#include "strategy/strategy.h"

namespace velkaro::online::testing {

// The engine's answers for the rule sets whose tables are cheap; for Kismet and Maxi (too slow
// to solve here) a stand-in that lists every free cell as a booking, which is all an easy seat
// asks for (the scratch when nothing scores).
inline players::Advice AdviceFor(RuleSet rules) {
    if (rules == RuleSet::Kismet || rules == RuleSet::Maxi) {
        return [](const strategy::Position& p) {
            std::vector<strategy::Choice> choices;
            for (int c = 0; c < kCategoryCount; ++c) {
                if (!p.free[0][c]) continue;
                strategy::Choice choice;
                choice.kind = strategy::Choice::Kind::Book;
                choice.cell = {static_cast<Category>(c), 1};
                choices.push_back(choice);
            }
            return choices;
        };
    }
    static strategy::Engine engine({});
    EXPECT_TRUE(engine.Prepare(rules));
    return players::AdviceOf(engine);
}

inline SeatKind Strength(RuleSet rules) {
    return rules == RuleSet::Kismet || rules == RuleSet::Maxi ? SeatKind::Easy : SeatKind::Good;
}

}  // namespace velkaro::online::testing
