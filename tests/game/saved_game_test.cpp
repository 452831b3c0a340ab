// A game taken as a SavedGame and restored into another Game goes on exactly as the original;
// a saved game that play cannot reach is refused without changing anything.

#include "game/saved_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "game/card_view.h"
#include "game/game.h"
#include "tests/game/fakes.h"
#include "tests/game/table.h"

namespace velkaro {
namespace {

using testing::Table;

// Lists the current player's free cells by category, then column. Two games in the same state give
// the same list, so Step picks the same cell in both.
std::vector<std::pair<Category, int>> FreeCells(const GameState& s) {
    std::vector<std::pair<Category, int>> cells;
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        if (!OnCard(s.ActiveRules, category)) continue;
        for (int column = 1; column <= InfoOf(s.ActiveRules).columns; ++column)
            if (s.CellFree(category, column, s.CurrentPlayer)) cells.emplace_back(category, column);
    }
    return cells;
}

// One random step of play: a throw while throws are left (sometimes after a hold), else or at
// random a booking. The faces come from `rng` through the table's script.
void Step(Table& t, std::mt19937& rng) {
    // Must not be called once the game is over: the current player needs a throw left or a free
    // cell. Failures inside end only this step, not the calling test.
    GameState& s = t.state;
    const bool canThrow = s.ThrowsLeft[s.CurrentPlayer] > 0;
    // The draw is made only when there is a real choice, because the conditions before it cut the
    // expression short. Equal states therefore use up equal numbers of draws.
    if (s.Thrown && (!canThrow || rng() % 3 == 0)) {
        const auto cells = FreeCells(s);
        // The remainder needs a non-empty list, which holds while the current player still has a
        // cell to fill.
        const auto [category, column] = cells[rng() % cells.size()];
        ASSERT_TRUE(t.game.BookCategory(category, column));
        return;
    }
    // Toggles one die, numbered from 1, before a second or later throw; a die held earlier may be
    // released by this.
    if (s.Thrown) t.game.ToggleHold(static_cast<int>(rng() % static_cast<unsigned>(s.DiceCount)) + 1);
    std::string faces;
    // Draws kMaxDice faces even when fewer dice will roll, so the number of draws does not depend
    // on the rules or on held dice.
    for (int i = 0; i < kMaxDice; ++i) faces += static_cast<char>('1' + rng() % 6);
    // Faces left from the last throw, unused because of held dice or a game with fewer dice, would
    // otherwise be dealt first.
    t.random.faces.clear();
    t.random.Push(faces);
    t.game.ThrowDice();
}

std::string Describe(RuleSet rules, int players, int stop) {
    return std::string(InfoOf(rules).menuCaption) + ", " + std::to_string(players) + " players, after step " +
           std::to_string(stop);
}

// Plays a game up to some step, restores it into a table with other rules, and then plays both on
// with equal random numbers. Anything that Restore lost and play depends on makes the two diverge
// before the final comparison.
TEST(SavedGame, ARestoredGameGoesOnAsTheOriginal) {
    for (RuleSet rules : RulesMenuOrder()) {
        for (int players : {1, 3}) {
            // Stop 0 saves before the first throw. The later stops fall at various points of a
            // game, and a short game may already be finished by then, so finished games are saved
            // here too.
            for (int stop : {0, 1, 2, 7, 30, 61}) {
                SCOPED_TRACE(Describe(rules, players, stop));
                std::mt19937 rng(static_cast<unsigned>(stop * 31 + players));
                Table original(rules, players);
                // Seats 2 and 3 are set even when only one player is in the game, so the names and
                // kinds of unused seats have to survive as well.
                original.state.PlayerName[2] = "Bo";
                original.state.Seats[3] = SeatKind::Good;
                for (int i = 0; i < stop && !original.state.GameOver; ++i) Step(original, rng);
                const SavedGame saved = SavedGameOf(original.state);
                ASSERT_EQ(ValidateSavedGame(saved), "");

                Table copy(RuleSet::Swedish, 2);  // another game under way, to be replaced
                ASSERT_TRUE(copy.game.Restore(saved));
                // Saving the copy again must give the same value, which compares everything a
                // SavedGame holds in one go.
                EXPECT_EQ(SavedGameOf(copy.state), saved);
                EXPECT_EQ(CardContents(copy.state).total, CardContents(original.state).total);
                EXPECT_EQ(copy.state.PlayerName[2], "Bo");
                EXPECT_EQ(copy.state.Seats[3], SeatKind::Good);
                EXPECT_EQ(copy.display.throwEnabled, original.display.throwEnabled);
                EXPECT_EQ(copy.display.diceEnabled, original.display.diceEnabled);
                EXPECT_EQ(copy.display.dice, original.display.dice);
                // Undo is not offered after a restore, even if the original was saved right after
                // a booking.
                EXPECT_FALSE(copy.display.undoEnabled);

                // Both go on with the same dice to the end of the game and end alike.
                std::mt19937 a(99);
                // A second generator with the same seed, not a shared one: each game must see the
                // same sequence of numbers.
                std::mt19937 b(99);
                // The loop watches only the original, so the copy's own GameOver is checked
                // afterwards. The limit keeps a game that never ends from hanging the test.
                for (int i = 0; i < 2000 && !original.state.GameOver; ++i) {
                    Step(original, a);
                    Step(copy, b);
                }
                EXPECT_TRUE(copy.state.GameOver);
                EXPECT_EQ(SavedGameOf(copy.state), SavedGameOf(original.state));
                // A finished game is a state play reaches too, and is restored as finished.
                ASSERT_EQ(ValidateSavedGame(SavedGameOf(original.state)), "");
                // Starts as an unfinished game with throwing possible, so the finished state seen
                // below must come from Restore.
                Table over(rules, 1);
                ASSERT_TRUE(over.game.Restore(SavedGameOf(original.state)));
                EXPECT_TRUE(over.state.GameOver);
                EXPECT_FALSE(over.display.throwEnabled);
                for (int p = 1; p <= players; ++p) EXPECT_EQ(copy.state.CardTotal[p], original.state.CardTotal[p]);
            }
        }
    }
}

// A Swedish game of two seats, Anna and Bo; Anna has booked once, Bo has thrown once.
SavedGame MidGame() {
    // The resulting state is Bo's turn with two throws left, dice 1 2 3 4 5, die 2 held, and 18
    // points in Anna's Sixes. The tests below rely on these values.
    Table t(RuleSet::Swedish, 2);
    t.state.PlayerName[1] = "Anna";
    t.state.PlayerName[2] = "Bo";
    t.game.NewGame();
    t.random.Push("66612");
    t.game.ThrowDice();
    EXPECT_TRUE(t.game.BookCategory(Category::Sixes, 1));
    t.random.Push("12345");
    t.game.ThrowDice();
    t.game.ToggleHold(2);
    return SavedGameOf(t.state);
}

// Seats count from 1 here as in GameState, while the saved arrays start at 0.
SavedGame::Card& CardOf(SavedGame& g, int seat) { return g.cells[static_cast<std::size_t>(seat - 1)]; }
// Returns the cell itself, so a case can write points into it or reset it; an empty optional is a
// free cell.
std::optional<std::int32_t>& CellOf(SavedGame& g, int seat, Category c, int column = 1) {
    return CardOf(g, seat)[static_cast<std::size_t>(c)][static_cast<std::size_t>(column - 1)];
}

TEST(SavedGame, ImpossibleStatesAreRefusedAndChangeNothing) {
    // A name for the trace and a change that turns the valid game from MidGame into one that play
    // cannot reach.
    struct Case {
        const char* name;
        std::function<void(SavedGame&)> spoil;
    };
    // Many cases break a link between fields and not a range. It is Bo's turn with one booking by
    // Anna and none by Bo, so adding one for Bo or removing Anna's contradicts whose turn it is.
    // Likewise three throws left means nothing is thrown yet, which clashes with dice showing
    // faces.
    const Case cases[] = {
        {"rule set out of range", [](SavedGame& g) { g.rules = static_cast<RuleSet>(7); }},
        {"no players", [](SavedGame& g) { g.playerCount = 0; }},
        {"seven players", [](SavedGame& g) { g.playerCount = 7; }},
        {"unknown seat kind", [](SavedGame& g) { g.seats[0] = static_cast<SeatKind>(9); }},
        {"cell off the card",
         [](SavedGame& g) {
             CellOf(g, 1, Category::Flush) = 35;
             // Anna's real booking is taken away so that her number of bookings stays at one, and
             // only the place of the cell is wrong.
             CellOf(g, 1, Category::Sixes).reset();
         }},
        {"second column outside Triple",
         [](SavedGame& g) {
             CellOf(g, 1, Category::Sixes, 2) = 18;
             // Again keeps the count at one, leaving the second column as the only error.
             CellOf(g, 1, Category::Sixes).reset();
         }},
        {"points no dice give", [](SavedGame& g) { CellOf(g, 1, Category::Sixes) = 17; }},
        {"negative points", [](SavedGame& g) { CellOf(g, 1, Category::Sixes) = -6; }},
        {"seat not in play booked", [](SavedGame& g) { CellOf(g, 3, Category::Ones) = 1; }},
        {"Bo booked before his turn ended", [](SavedGame& g) { CellOf(g, 2, Category::Ones) = 1; }},
        {"Anna's booking missing", [](SavedGame& g) { CellOf(g, 1, Category::Sixes).reset(); }},
        {"current player not in play", [](SavedGame& g) { g.currentPlayer = 3; }},
        {"current player 0", [](SavedGame& g) { g.currentPlayer = 0; }},
        {"four throws left", [](SavedGame& g) { g.throwsLeft = 4; }},
        {"negative throws left", [](SavedGame& g) { g.throwsLeft = -1; }},
        {"dice before the first throw", [](SavedGame& g) { g.throwsLeft = 3; }},
        {"a face of 7", [](SavedGame& g) { g.dice[0] = 7; }},
        {"a blank die after a throw", [](SavedGame& g) { g.dice[4] = 0; }},
        {"a sixth die under Swedish", [](SavedGame& g) { g.dice[5] = 3; }},
        {"a sixth die held", [](SavedGame& g) { g.held[5] = true; }},
        {"finished with free cells", [](SavedGame& g) { g.gameOver = true; }},
        {"a name too long", [](SavedGame& g) { g.names[0] = std::string(400, 'x'); }},
    };
    const SavedGame good = MidGame();
    // The unspoilt game has to pass first, or the refusals below would prove nothing about the
    // changes.
    ASSERT_EQ(ValidateSavedGame(good), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedGame bad = good;
        c.spoil(bad);
        EXPECT_NE(ValidateSavedGame(bad), "");
        // A table with other rules and dice already thrown, so even a partly applied restore would
        // show in the comparison.
        Table t(RuleSet::Kismet, 1);
        t.random.Push("11223");
        t.game.ThrowDice();
        const SavedGame before = SavedGameOf(t.state);
        // The number of recorded display calls is kept too: a refused game must not redraw
        // anything, not even with the same content.
        const auto calls = t.display.calls.size();
        EXPECT_FALSE(t.game.Restore(bad));
        EXPECT_EQ(SavedGameOf(t.state), before);
        EXPECT_EQ(t.display.calls.size(), calls);
    }
}

// Checks the restored state against literal values, where the round trip test compares only one
// game with another.
TEST(SavedGame, RestoresTheTableAsItStood) {
    const SavedGame saved = MidGame();
    Table t(RuleSet::American, 1);
    ASSERT_TRUE(t.game.Restore(saved));
    const GameState& s = t.state;
    EXPECT_EQ(s.ActiveRules, RuleSet::Swedish);
    EXPECT_EQ(s.DiceCount, 5);
    EXPECT_EQ(s.PlayerCount, 2);
    EXPECT_EQ(s.PlayerName[1], "Anna");
    EXPECT_EQ(s.CurrentPlayer, 2);
    EXPECT_EQ(s.ThrowsLeft[2], 2);
    EXPECT_TRUE(s.Thrown);
    // Three sixes from 66612 make 18.
    EXPECT_EQ(s.CardTotal[1], 18);
    EXPECT_TRUE(s.Held[2]);
    EXPECT_FALSE(s.Held[1]);
    // Die 2 shows its held picture (face 2 + 6), the others their faces.
    EXPECT_EQ(t.display.dice, (std::array<int, 6>{1, 8, 3, 4, 5, 0}));
    EXPECT_TRUE(t.display.playersVisible);
    EXPECT_EQ(t.display.players.boldPlayer, 2);
    // No booking of the saved game can be taken back, and the next throw keeps the held die.
    t.game.UndoLastBooking();
    // The cell is still taken, so the undo request had no effect.
    EXPECT_FALSE(s.CategoryFree[1][Category::Sixes]);
    // Four faces are enough for five dice, since die 2 is held and takes none.
    t.random.Push("6666");
    t.game.ThrowDice();
    EXPECT_EQ(s.Dice[2], 2);
    EXPECT_EQ(s.Dice[1], 6);
    EXPECT_EQ(s.ThrowsLeft[2], 1);
}

}  // namespace
}  // namespace velkaro
