#pragma once
// The invariants that hold after every step of any game: held by the random games and by the
// games of computer seats.

#include <gtest/gtest.h>

#include <string>

#include "game/game_state.h"
#include "game/rules.h"

namespace velkaro::testing {

// Sums computed afresh from the booked cells, to hold against what the turn flow stored.
inline std::int32_t ExpectedTotal(const GameState& s, int p) {
    if (s.ActiveRules == RuleSet::Triple) {
        std::int32_t grand = 0;
        for (int column = 1; column <= 3; ++column) {
            std::int32_t upper = 0, lower = 0;
            for (int row = 0; row < 6; ++row) upper += s.TriplePoints[row][column][p];
            for (int row = 6; row < 15; ++row) lower += s.TriplePoints[row][column][p];
            grand += upper + BonusFor(s.ActiveRules, column, upper) + lower;
        }
        return grand;
    }
    std::int32_t upper = 0, lower = 0;
    for (int c = 0; c < 6; ++c) upper += s.Points[c][p];
    for (int c = 6; c < kCategoryCount; ++c) lower += s.Points[c][p];
    return upper + BonusFor(s.ActiveRules, 1, upper) + lower;
}

inline std::int32_t StoredTotal(const GameState& s, int p) {
    return s.ActiveRules == RuleSet::Triple ? s.TripleGrandTotal[p] : s.CardTotal[p];
}

inline void CheckInvariants(const GameState& s, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(s.DiceCount, InfoOf(s.ActiveRules).diceCount);
    ASSERT_GE(s.CurrentPlayer, 1);
    ASSERT_LE(s.CurrentPlayer, s.PlayerCount);
    for (int i = 1; i <= s.DiceCount; ++i) {
        ASSERT_EQ(s.Dice[i] == 0, !s.Thrown) << "die " << i;
        ASSERT_LE(s.Dice[i], 6);
    }
    for (int p = 1; p <= kMaxPlayers; ++p) {
        for (int c = 0; c < kCategoryCount; ++c) {
            if (s.ActiveRules != RuleSet::Triple && s.CategoryFree[p][c]) {
                ASSERT_TRUE(OnCard(s.ActiveRules, static_cast<Category>(c))) << "category " << c;
            }
        }
        ASSERT_EQ(StoredTotal(s, p), ExpectedTotal(s, p)) << "player " << p;
    }
}

}  // namespace velkaro::testing
