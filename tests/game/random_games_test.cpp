// Thousands of random games under every rule set with one to six players: random holds,
// throws, bookings and undos, checking the state's invariants after every step.

#include <gtest/gtest.h>

#include <random>

#include "game/card_view.h"
#include "game/game.h"
#include "scores/high_scores.h"
#include "tests/game/fakes.h"
#include "tests/game/invariants.h"

namespace velkaro {
namespace {

using testing::CheckInvariants;
using testing::FixedClock;
using testing::FreshState;
using testing::RecordingDisplay;
using testing::SeededRandom;
using testing::StoredTotal;

// A bookable place on the current player's card; the column counts from 1 and goes above 1 only
// where the rules give a card more columns.
struct Cell {
    Category category;
    int column;
};

// Collects the current player's free cells in category order, then column order. That fixed order
// matters: the index drawn in PlayRandomGame then picks the same cell each time a seed is
// replayed.
std::vector<Cell> FreeCells(const GameState& s) {
    std::vector<Cell> cells;
    const int columns = InfoOf(s.ActiveRules).columns;
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        if (!OnCard(s.ActiveRules, category)) continue;
        for (int column = 1; column <= columns; ++column)
            if (s.CellFree(category, column, s.CurrentPlayer)) cells.push_back({category, column});
    }
    return cells;
}

// Plays one game from NewGame to GameOver, one throw or booking per step. Everything random
// derives from the seed, so the seed named in a failure message replays that game.
void PlayRandomGame(RuleSet rules, int players, std::uint32_t seed) {
    GameState state = FreshState(rules, players);
    RecordingDisplay display;
    SeededRandom random(seed);
    FixedClock clock;
    Game game(state, display, random, clock);
    // Moves are drawn from a generator of their own, apart from the one that serves the dice. Seed
    // 1 gives 7920 here.
    std::mt19937 choose(seed * 7919u + 1u);
    // True for the draws below percent: chance(40) holds for 0 to 39 out of 0 to 99.
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(choose) < percent; };

    game.NewGame();
    const int cellsPerCard = CategoriesOnCard(rules);
    int bookings = 0, undos = 0;
    std::vector<std::int32_t> totalsBefore(kMaxPlayers + 1);
    for (int step = 0; !state.GameOver; ++step) {
        ASSERT_LT(step, 100'000) << "the game does not end";
        // Players count from 1, so element 0 stays unused. The sums are noted before the move
        // because a throw must leave them all as they were.
        for (int p = 1; p <= kMaxPlayers; ++p) totalsBefore[static_cast<std::size_t>(p)] = StoredTotal(state, p);
        const bool canThrow = state.ThrowsLeft[state.CurrentPlayer] > 0;
        // A turn has to open with a throw; after that the game throws again 40 times in 100 while
        // throws are left, and books otherwise.
        if (!state.Thrown || (canThrow && chance(40))) {
            ASSERT_TRUE(canThrow);
            if (state.Thrown)
                for (int i = 1; i <= state.DiceCount; ++i)
                    if (chance(30)) game.ToggleHold(i);
            game.ThrowDice();
            for (int p = 1; p <= kMaxPlayers; ++p)
                ASSERT_EQ(StoredTotal(state, p), totalsBefore[static_cast<std::size_t>(p)]) << "a throw moved a sum";
            // A throw closes the chance to undo, so no booking may still be noted as the last one.
            ASSERT_EQ(state.LastBooked, 0);
        } else {
            const auto cells = FreeCells(state);
            ASSERT_FALSE(cells.empty());
            const Cell cell = cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(choose)];
            ASSERT_TRUE(game.BookCategory(cell.category, cell.column));
            ++bookings;
            // Undo is tried only straight after a booking, before another throw. Thrown must then
            // be true again, so the next step can book the same dice elsewhere or throw on.
            if (game.CanUndo() && chance(15)) {
                game.UndoLastBooking();
                ++undos;
                ASSERT_TRUE(state.Thrown);
            }
        }
        CheckInvariants(state, "seed " + std::to_string(seed) + " step " + std::to_string(step));
        // An ASSERT inside CheckInvariants leaves only that function, so the failure has to be
        // asked for here to end the game.
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Each undo frees one cell, so the difference is the number of cells filled: 15 x 2 = 30 for
    // two Swedish players.
    EXPECT_EQ(bookings - undos, cellsPerCard * players) << "seed " << seed;
    for (int p = 1; p <= players; ++p) EXPECT_TRUE(CardComplete(state, p)) << "player " << p;
    EXPECT_FALSE(display.throwEnabled);
    EXPECT_FALSE(display.diceEnabled);
}

TEST(RandomGames, KeepTheInvariantsAndEndAfterOneBookingPerCell) {
    const RuleSet all[] = {RuleSet::Swedish, RuleSet::American, RuleSet::Kismet, RuleSet::Maxi, RuleSet::Triple};
    std::uint32_t seed = 1;
    for (RuleSet rules : all) {
        // The seed runs on across the rule sets, from 1 to 3000. Seed 1 plays with two players and
        // seed 6 with one; 600 is a multiple of 6, so each rule set gets 100 games of every player
        // count.
        for (int game = 0; game < 600; ++game, ++seed) {
            PlayRandomGame(rules, 1 + static_cast<int>(seed % 6), seed);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace velkaro
