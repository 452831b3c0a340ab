// The turn flow through Game's operations against a recording display, with the dice fixed.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/card_view.h"
#include "game/game.h"
#include "scores/high_scores.h"
#include "tests/game/fakes.h"
#include "tests/game/table.h"

namespace velkaro {
namespace {

using testing::FixedClock;
using testing::FreshState;
using testing::Table;

TEST(NewGame, PreparesTheFirstTurnForEveryPlayer) {
    Table t(RuleSet::Maxi, 3);
    // All six seats are prepared, though only three play. The Maxi card has 20 categories.
    for (int p = 1; p <= 6; ++p) {
        int free = 0;
        for (int c = 0; c < kCategoryCount; ++c) free += t.state.CategoryFree[p][c] ? 1 : 0;
        EXPECT_EQ(free, 20) << "player " << p;
    }
    EXPECT_EQ(t.state.CurrentPlayer, 1);
    EXPECT_EQ(t.state.ThrowsLeft[1], 3);
    EXPECT_FALSE(t.state.Thrown);
    EXPECT_TRUE(t.display.throwEnabled);
    EXPECT_FALSE(t.display.undoEnabled);
    EXPECT_FALSE(t.display.diceEnabled);
    // A 0 stands for a die without a face. The sixth place is used by Maxi and stays 0 under the
    // five-dice rule sets.
    EXPECT_EQ(t.display.dice, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
    // With several players the players' window is closed and shown again, showing the new game.
    EXPECT_TRUE(t.display.playersVisible);
    EXPECT_EQ(t.display.players.totals[0], "0");
    EXPECT_EQ(t.display.players.boldPlayer, 1);
    // Cell gives "(unwritten)" for a cell the display was never told about, so the empty text
    // shows that NewGame did write the cell.
    EXPECT_EQ(t.Cell(Category::Villa), "");
    EXPECT_EQ(t.display.card.upperSum[0], "0");
}

TEST(NewGame, ResetsAGameInProgress) {
    Table t(RuleSet::Swedish, 2);
    // Puts 50 points, a booked cell and an undo on offer into the game, so that each has something
    // to be reset.
    t.Throw("66666");
    t.Book(Category::Yahtzee);
    t.game.NewGame();
    EXPECT_EQ(t.state.CurrentPlayer, 1);
    EXPECT_EQ(t.state.CardTotal[1], 0);
    EXPECT_TRUE(t.state.CategoryFree[1][Category::Yahtzee]);
    // 0 means that there is no booking to take back, and the undo button follows it.
    EXPECT_EQ(t.state.LastBooked, 0);
    EXPECT_FALSE(t.display.undoEnabled);
    EXPECT_EQ(t.display.players.totals[0], "0") << "the players' window still shows the old game";
}

TEST(ThrowDice, SeedsFromTheClockAndThrowsTheFreeDice) {
    Table t(RuleSet::Kismet);
    t.Throw("31245");
    // Checked straight after the first throw, before later throws could add to the list.
    EXPECT_EQ(t.random.seeds, (std::vector<std::uint32_t>{45'296'789}));
    EXPECT_EQ(t.state.Dice[1], 3);
    EXPECT_EQ(t.display.dice[0], 15) << "a free Kismet three";
    EXPECT_TRUE(t.display.diceEnabled);
    t.game.ToggleHold(1);
    EXPECT_EQ(t.display.dice[0], 21) << "a held Kismet three";
    // Die 1 is held, so four faces are given and they go to dice 2 to 5.
    t.Throw("6666");
    EXPECT_EQ(t.state.Dice[1], 3) << "the held die keeps its face";
    EXPECT_EQ(t.state.Dice[2], 6);
    EXPECT_EQ(t.display.dice[0], 21);
    // Each turn starts with three throws, and two are used.
    EXPECT_EQ(t.state.ThrowsLeft[1], 1);
    EXPECT_TRUE(t.display.throwEnabled);
    t.Throw("5555");
    EXPECT_EQ(t.state.ThrowsLeft[1], 0);
    EXPECT_FALSE(t.display.throwEnabled);
    // The throw is refused, so its four faces stay in the script. A further successful throw added
    // to this test would use them first.
    t.Throw("1111");  // no throw left: nothing happens
    EXPECT_EQ(t.state.Dice[2], 5);
    // Holds for the kept die 1 as well: LastThrow covers all five dice, not just the ones that
    // rolled.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(t.state.LastThrow[i], t.state.Dice[i]);
    t.game.ToggleHold(2);  // holds still toggle after the last throw
    EXPECT_TRUE(t.state.Held[2]);
}

TEST(ThrowDice, AllDiceHeldStillUsesAThrowAndPlaysTheSound) {
    Table t(RuleSet::Maxi);
    t.Throw("123456");
    for (int i = 1; i <= 6; ++i) t.game.ToggleHold(i);
    // Drops the sounds of the first throw and the six holds, so that only the next throw is
    // counted.
    t.display.sounds.clear();
    // No faces are given because no die is free; the throw is counted all the same, leaving 1 of
    // 3.
    t.Throw("");
    EXPECT_EQ(t.state.ThrowsLeft[1], 1);
    EXPECT_EQ(t.display.sounds, (std::vector<SoundEvent>{SoundEvent::ThrowSound}));
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(t.state.Dice[i], i);
}

TEST(ThrowDice, SoundsFollowTheSwitchAndTheirEvents) {
    Table t;
    t.Throw("12345");
    // The first call holds the die and the second frees it, so all five are free again for the
    // next throw.
    t.game.ToggleHold(2);
    t.game.ToggleHold(2);
    EXPECT_EQ(t.display.sounds,
              (std::vector<SoundEvent>{SoundEvent::ThrowSound, SoundEvent::SelectSound, SoundEvent::UnselectSound}));
    EXPECT_EQ(t.display.sounds[1], SoundEvent::SelectSound) << "a die held plays the select sound";
    // With sound off the display is not even called: the count stays at the three sounds from
    // before, though a throw and a hold follow.
    t.state.SoundOn = false;
    t.Throw("12345");
    t.game.ToggleHold(1);
    EXPECT_EQ(t.display.sounds.size(), 3u);
}

// There is no face to keep yet, so the call leaves the die free and makes no sound.
TEST(ToggleHold, DoesNothingBeforeTheFirstThrow) {
    Table t;
    t.game.ToggleHold(1);
    EXPECT_FALSE(t.state.Held[1]);
    EXPECT_TRUE(t.display.sounds.empty());
}

TEST(BookCategory, NeedsAThrowAndAFreeCell) {
    Table t;
    // Before the first throw a booking is turned down and the cell stays free, so it can still be
    // used later.
    EXPECT_FALSE(t.Book(Category::Chance));
    EXPECT_TRUE(t.state.CategoryFree[1][Category::Chance]);
    t.Throw("66666");
    EXPECT_TRUE(t.Book(Category::Yahtzee));
    EXPECT_EQ(t.display.sounds.back(), SoundEvent::YahtzeeSound);
    // One player, so the same card is on turn again. With dice thrown, only the booked cell can be
    // the reason for the refusal below.
    t.Throw("66666");
    // Counted after the throw, which plays a sound of its own.
    const auto sounds = t.display.sounds.size();
    EXPECT_FALSE(t.Book(Category::Yahtzee)) << "a booked cell stays booked";
    EXPECT_EQ(t.display.sounds.size(), sounds);
    EXPECT_EQ(t.state.Points[Category::Yahtzee][1], 50);
}

TEST(BookCategory, AScratchBooksZeroAndEndsTheTurn) {
    Table t(RuleSet::American, 2);
    t.Throw("11235");
    // 11235 is no Full House, yet the booking succeeds: it uses up the cell for 0 points and
    // passes the turn.
    EXPECT_TRUE(t.Book(Category::FullHouse));
    EXPECT_FALSE(t.state.CategoryFree[1][Category::FullHouse]);
    EXPECT_EQ(t.state.CurrentPlayer, 2);
    // A value other than 0 names the booked cell, even when it was booked for nothing, so that a
    // scratch can be undone as well.
    EXPECT_EQ(t.state.LastBooked, 16);
    EXPECT_TRUE(t.display.undoEnabled);
    // The booking player's card with its scratch, then the next player's card.
    const auto& booked = t.display.cards[t.display.cards.size() - 2];
    // The display keeps the cards in the order shown, so the last but one is player 1's. The 0 is
    // written out, which tells a scratch from an open cell.
    EXPECT_EQ(booked.cells[static_cast<std::size_t>(Category::FullHouse)][0], "0");
    EXPECT_EQ(booked.captionEnabled[static_cast<std::size_t>(Category::FullHouse)], false);
    // Cell reads the card shown last, which is now player 2's and has nothing booked.
    EXPECT_EQ(t.Cell(Category::FullHouse), "");
}

TEST(BookCategory, YahtzeeSoundOnlyForAYahtzeeInItsOwnCellOutsideTriple) {
    // The sound needs all three: five or six of a kind, the Yahtzee cell, and a rule set other
    // than Triple. The same dice booked in Chance stay silent, as does a scratched Yahtzee.
    struct Case {
        RuleSet rules;
        const char* dice;
        Category category;
        int column;
        bool sound;
        int points;
    } cases[] = {
        {RuleSet::Swedish, "44444", Category::Yahtzee, 1, true, 50},
        {RuleSet::Swedish, "44444", Category::Chance, 1, false, 20},
        {RuleSet::Swedish, "44443", Category::Yahtzee, 1, false, 0},
        {RuleSet::American, "22222", Category::Yahtzee, 1, true, 50},
        {RuleSet::Kismet, "33333", Category::Yahtzee, 1, true, 65},
        {RuleSet::Maxi, "555555", Category::Yahtzee, 1, true, 100},
        {RuleSet::Triple, "66666", Category::Yahtzee, 3, false, 150},
    };
    for (const Case& c : cases) {
        Table t(c.rules);
        t.Throw(c.dice);
        // The throw has its own sound; without this the list would never be empty.
        t.display.sounds.clear();
        ASSERT_TRUE(t.Book(c.category, c.column));
        EXPECT_EQ(!t.display.sounds.empty(), c.sound) << c.dice << " rules " << static_cast<int>(c.rules);
        // Kismet adds the pips to the 50, so five threes give 65. Triple multiplies by the column:
        // 50 * 3 = 150.
        EXPECT_EQ(t.state.CellPoints(c.category, c.column, 1), c.points) << c.dice;
    }
}

TEST(BookCategory, TripleColumnsAreBookedApart) {
    Table t(RuleSet::Triple);
    t.Throw("44412");
    ASSERT_TRUE(t.Book(Category::Fours, 2));
    // Three fours are 12, and column 2 counts double. The indexes are row, column and player, with
    // column and player from 1.
    EXPECT_EQ(t.state.TriplePoints[TripleRow::Fours][2][1], 24);
    EXPECT_EQ(t.state.LastBooked, 54);
    EXPECT_EQ(t.Cell(Category::Fours, 2), "24");
    EXPECT_EQ(t.Cell(Category::Fours, 1), "");
    // The caption stays enabled because columns 1 and 3 of the row are open.
    EXPECT_EQ(t.display.card.captionEnabled[static_cast<std::size_t>(Category::Fours)], true);
    t.Throw("44444");
    // A refused booking keeps the turn and the dice, so the same throw can go into column 3 next:
    // 20 * 3 = 60.
    EXPECT_FALSE(t.Book(Category::Fours, 2));
    EXPECT_TRUE(t.Book(Category::Fours, 3));
    EXPECT_EQ(t.state.TriplePoints[TripleRow::Fours][3][1], 60);
    t.Throw("11111");
    EXPECT_TRUE(t.Book(Category::Fives, 2));
    // The code differs from that of Fours in the same column, so it tells the rows apart. Here,
    // too, a booking of 0 points is recorded.
    EXPECT_EQ(t.state.LastBooked, 55);
}

TEST(Hints, FollowTheDiceAndTheFreeCells) {
    Table t(RuleSet::Swedish);
    // Two pairs and a five: the pips present, both pair categories and Chance would score. No
    // three of a kind, straight or house is there, so those captions stay plain.
    t.Throw("22335");
    HintMarks expected{};
    for (Category c :
         {Category::Twos, Category::Threes, Category::Fives, Category::OnePair, Category::TwoPairs, Category::Chance})
        expected[static_cast<std::size_t>(c)] = true;
    EXPECT_EQ(t.display.hints, expected);
    t.Book(Category::Twos);
    EXPECT_EQ(t.display.hints, HintMarks{}) << "a new turn starts with plain captions";
    t.Throw("22335");
    // The same dice again, so the only change is the cell booked in between.
    expected[static_cast<std::size_t>(Category::Twos)] = false;
    EXPECT_EQ(t.display.hints, expected) << "a booked category is never bold";

    // The switch is read when the hints are worked out: with it off, the next throw marks nothing.
    t.state.HintsOn = false;
    t.Book(Category::Chance);
    t.Throw("22335");
    EXPECT_EQ(t.display.hints, HintMarks{});
}

TEST(Hints, TripleCaptionBoldWhileAnyColumnIsFree) {
    Table t(RuleSet::Triple);
    // Books two of the three columns, so that the third throw meets a row with one column open.
    for (int column : {1, 2}) {
        t.Throw("33366");
        t.Book(Category::FullHouse, column);
    }
    t.Throw("33366");
    EXPECT_TRUE(t.display.hints[static_cast<std::size_t>(Category::FullHouse)]);
    t.Book(Category::FullHouse, 3);
    EXPECT_EQ(t.display.card.captionEnabled[static_cast<std::size_t>(Category::FullHouse)], false);
    // The same dice once more: the house would score, but no column is left to take it.
    t.Throw("33366");
    EXPECT_FALSE(t.display.hints[static_cast<std::size_t>(Category::FullHouse)]);
}

// The points a cell offers are what booking it stores: each offered cell is booked in a copy of
// the game and the stored points compared, for every rule set and a few throws; cells that
// cannot be booked offer nothing.
TEST(PointsBeforeBooking, AreWhatBookingEachFreeCellStores) {
    const struct {
        RuleSet rules;
        const char* dice;
    } cases[] = {
        {RuleSet::American, "22333"}, {RuleSet::American, "12346"}, {RuleSet::Swedish, "66554"},
        {RuleSet::Kismet, "25252"},   {RuleSet::Maxi, "111222"},    {RuleSet::Triple, "33366"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(InfoOf(c.rules).menuCaption) + " " + c.dice);
        // A new game for each case. Two cells are booked before the comparison, so that it also
        // covers cells that must offer nothing.
        Table t(c.rules);
        EXPECT_EQ(PointsBeforeBooking(t.state), CellPoints{}) << "before the first throw";
        // The five ones are filled up with what follows the first five dice: nothing for a
        // five-dice throw, "2" for Maxi's 111222, which gives 111112. There is no four in it, so
        // Fours is booked for 0.
        t.Throw("11111" + std::string(c.dice).substr(5));  // Fours and Sixes booked first, below
        t.Book(Category::Fours);
        t.Throw(c.dice);
        t.Book(Category::Sixes);
        t.Throw(c.dice);
        // Worked out once, before the trial bookings, which are made in copies and leave this
        // state alone.
        const CellPoints points = PointsBeforeBooking(t.state);
        int offered = 0;
        for (int k = 0; k < kCategoryCount; ++k) {
            const auto category = static_cast<Category>(k);
            for (int column = 1; column <= kTripleColumns; ++column) {
                const std::optional<int>& shown =
                    points[static_cast<std::size_t>(k)][static_cast<std::size_t>(column - 1)];
                // Each trial needs a fresh copy, because a booking uses up the cell and ends the
                // turn.
                GameState copy = t.state;
                QuietDisplay quiet;
                FixedClock clock;
                Game game(copy, quiet, t.random, clock);
                // The tests run from left to right, so BookCategory is only reached for a category
                // on the card and a column the rule set has. Its answer then tells whether the
                // cell was open.
                const bool bookable = OnCard(c.rules, category) && column <= InfoOf(c.rules).columns &&
                                      game.BookCategory(category, column);
                // Checked in both directions: no open cell without points, and no points for a
                // cell that cannot be booked.
                ASSERT_EQ(shown.has_value(), bookable) << InfoOf(category).caption << ", column " << column;
                if (!bookable) continue;
                ++offered;
                // Triple keeps its points by row and column, the other rule sets by category; the
                // last index is player 1.
                const int stored = c.rules == RuleSet::Triple ? copy.TriplePoints[TripleRowOf(category)][column][1]
                                                              : copy.Points[category][1];
                EXPECT_EQ(*shown, stored) << InfoOf(category).caption << ", column " << column;
            }
        }
        // Makes sure the loop compared something. Triple offers 45 cells less the two booked, 43;
        // American offers 13 less 2, 11.
        EXPECT_EQ(offered, c.rules == RuleSet::Triple ? 3 * 15 - 2 : CategoriesOnCard(c.rules) - 2);
    }
}

TEST(PointsBeforeBooking, AreTheCurrentPlayersAndNoneOnceTheGameIsOver) {
    Table t(RuleSet::American, 2);
    t.Throw("22333");
    t.Book(Category::FullHouse);
    t.Throw("22333");
    // Player 1 has booked this cell, so 25 can only come from reading player 2's card.
    EXPECT_EQ(PointsBeforeBooking(t.state)[static_cast<std::size_t>(Category::FullHouse)][0], 25)
        << "player 2's Full House is still free";
    // The dice are still on the table and cells are still open; the flag alone has to silence the
    // offer.
    t.state.GameOver = true;
    EXPECT_EQ(PointsBeforeBooking(t.state), CellPoints{});
}

TEST(TurnFlow, ThreePlayersTakeTurnsAndTheBoldNameFollows) {
    Table t(RuleSet::American, 3);
    // Four turns for three players, so the turn goes past the last seat and back to the first.
    for (int expectedNext : {2, 3, 1, 2}) {
        t.Throw("12345");
        // Read before the booking, which moves CurrentPlayer on.
        const int booking = t.state.CurrentPlayer;
        // In the fourth turn player 1's Chance is already used, so Ones is booked instead.
        ASSERT_TRUE(t.Book(t.state.CategoryFree[booking][Category::Chance] ? Category::Chance : Category::Ones));
        EXPECT_EQ(t.state.CurrentPlayer, expectedNext);
        EXPECT_EQ(t.display.players.boldPlayer, expectedNext);
        EXPECT_EQ(t.display.players.totals[static_cast<std::size_t>(booking - 1)],
                  std::to_string(t.state.CardTotal[booking]));
        EXPECT_EQ(t.state.ThrowsLeft[expectedNext], 3);
    }
}

TEST(Undo, GivesTheBookingPlayerBackTheCellTheDiceAndTheirThrows) {
    Table t(RuleSet::American, 2);
    t.Throw("12345");  // player 1 books after one throw: two left
    t.Book(Category::LargeStraight);
    EXPECT_EQ(t.state.CurrentPlayer, 2);
    EXPECT_EQ(t.state.ThrowsLeft[2], 3);
    // Player 2 has not thrown yet, which is what still allows the booking to be taken back.
    t.game.UndoLastBooking();
    EXPECT_EQ(t.state.CurrentPlayer, 1);
    EXPECT_TRUE(t.state.CategoryFree[1][Category::LargeStraight]);
    EXPECT_EQ(t.state.Points[Category::LargeStraight][1], 0);
    EXPECT_EQ(t.state.CardTotal[1], 0);
    // The two throws left over after the first one, not a full turn of three.
    EXPECT_EQ(t.state.ThrowsLeft[1], 2);
    EXPECT_TRUE(t.display.throwEnabled);
    EXPECT_TRUE(t.display.diceEnabled);
    EXPECT_FALSE(t.display.undoEnabled);
    EXPECT_EQ(t.state.LastBooked, 0);
    EXPECT_EQ(t.display.dice, (std::array<int, 6>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(t.display.players.boldPlayer, 1);
    EXPECT_EQ(t.Cell(Category::LargeStraight), "");
    // The captions are worked out again for the dice given back, with the freed cell among them.
    EXPECT_TRUE(t.display.hints[static_cast<std::size_t>(Category::LargeStraight)]);
    // The first undo set LastBooked to 0, so there is nothing for this one to act on.
    t.game.UndoLastBooking();  // one level only
    EXPECT_EQ(t.state.CurrentPlayer, 1);

    // The player may book again at once, and the turn passes as usual.
    EXPECT_TRUE(t.Book(Category::SmallStraight));
    // SmallStraight was booked with the dice given back, without a throw in between.
    EXPECT_EQ(t.state.CurrentPlayer, 2);
    t.Throw("66666");  // a throw makes the booking final
    EXPECT_FALSE(t.display.undoEnabled);
    t.game.UndoLastBooking();
    // Player 2 has thrown, so the undo leaves the turn, the dice and player 1's booking as they
    // are.
    EXPECT_EQ(t.state.CurrentPlayer, 2);
    EXPECT_FALSE(t.state.CategoryFree[1][Category::SmallStraight]);
}

TEST(Undo, AfterTheThirdThrowLeavesThrowDisabled) {
    Table t;
    t.Throw("11111");
    t.Throw("11111");
    t.Throw("11111");
    // Booked with no throw left, and that 0 has to come back with the undo. The dice are given
    // back too, so they can still be booked in another cell.
    t.Book(Category::Ones);
    t.game.UndoLastBooking();
    EXPECT_EQ(t.state.ThrowsLeft[1], 0);
    EXPECT_FALSE(t.display.throwEnabled);
    EXPECT_TRUE(t.Book(Category::Yahtzee));
}

TEST(Undo, UndoingPlayerGetsTheirOwnThrowsBack) {
    Table t(RuleSet::American, 2);
    t.Throw("12345");
    t.Throw("12345");
    t.Book(Category::Chance);  // player 1 had one throw left
    t.Throw("11111");
    t.Book(Category::Ones);  // player 2 had two left
    t.game.UndoLastBooking();
    EXPECT_EQ(t.state.CurrentPlayer, 2);
    // Player 1 had one throw left and player 2 had two. Getting 2 shows that the count is the
    // booking player's own and not a fresh turn's 3.
    EXPECT_EQ(t.state.ThrowsLeft[2], 2);
}

TEST(Undo, TripleCodeFreesOnlyItsCell) {
    Table t(RuleSet::Triple);
    // Books the columns on either side first, so that an undo freeing the whole row, or a
    // neighbouring column, would show.
    for (int column : {1, 3}) {
        t.Throw("66123");
        t.Book(Category::OnePair, column);
    }
    t.Throw("66123");
    t.Book(Category::OnePair, 2);
    EXPECT_EQ(t.state.LastBooked, 57);
    t.game.UndoLastBooking();
    EXPECT_TRUE(t.state.TripleFree[TripleRow::OnePair][2][1]);
    EXPECT_FALSE(t.state.TripleFree[TripleRow::OnePair][1][1]);
    EXPECT_FALSE(t.state.TripleFree[TripleRow::OnePair][3][1]);
    // A pair of sixes is 12, times 3 in the third column.
    EXPECT_EQ(t.state.TriplePoints[TripleRow::OnePair][3][1], 36);
    EXPECT_EQ(t.state.TriplePoints[TripleRow::ColumnTotalRow][2][1], 0);
    // Columns 1 and 3 remain: 12 + 36 = 48. The 24 points of column 2 are gone from its column
    // total and from the grand total.
    EXPECT_EQ(t.state.TripleGrandTotal[1], 48);
}

TEST(Undo, TakesTheBonusBackWithTheBookingThatReachedIt) {
    Table t(RuleSet::Swedish);
    const std::pair<Category, const char*> upper[] = {{Category::Sixes, "66661"},
                                                      {Category::Fives, "55551"},
                                                      {Category::Fours, "44441"},
                                                      {Category::Threes, "33312"}};
    // Adds 24, 20, 16 and 9. The first three make 60, which is short of the bonus, and the threes
    // bring the sum to 69 and the bonus with it.
    for (const auto& [category, dice] : upper) {
        t.Throw(dice);
        t.Book(category);
    }
    EXPECT_EQ(t.state.UpperSum[1], 69);
    EXPECT_EQ(t.state.BonusPoints[1], 50);
    t.game.UndoLastBooking();
    EXPECT_EQ(t.state.UpperSum[1], 60);
    EXPECT_EQ(t.state.BonusPoints[1], 0);
    // Both the 9 points and the 50 of the bonus are gone; a bonus left standing would make this
    // 110.
    EXPECT_EQ(t.state.CardTotal[1], 60);
    EXPECT_EQ(t.display.card.bonus[0], "0");
}

// One booking per turn: the dice thrown and the points the booked cell must show.
struct Turn {
    Category category;
    int column;
    const char* dice;
    // The points of the cell alone, as its text on the card. The bonus comes in only with the
    // game's total.
    int points;
};

// The turns must fill the card exactly, in any order: the test expects the game to be running
// before each turn and over after the last.
struct WholeGame {
    RuleSet rules;
    std::vector<Turn> turns;
    int total;
};

std::vector<Turn> InAllColumns(std::vector<Turn> turns) {
    std::vector<Turn> all;
    // Repeats the whole list for each column, as points in Triple are multiplied by the column
    // number. Ones for 3 points becomes 3, 6 and 9.
    for (int column = 1; column <= 3; ++column)
        for (Turn turn : turns) {
            // `turn` is a copy made anew for each column, so the points are always multiplied from
            // the column 1 value and not from an already multiplied one.
            turn.column = column;
            turn.points *= column;
            all.push_back(turn);
        }
    return all;
}

// Three of each face make 3 + 6 + 9 + 12 + 15 + 18 = 63, which just earns the bonus. The list must
// be defined above kWholeGames: both are filled at start-up in the order they stand in, and
// UpperThen reads this one.
const std::vector<Turn> kUpper = {
    {Category::Ones, 1, "11123", 3},   {Category::Twos, 1, "22245", 6},   {Category::Threes, 1, "33312", 9},
    {Category::Fours, 1, "44412", 12}, {Category::Fives, 1, "55512", 15}, {Category::Sixes, 1, "66612", 18},
};

std::vector<Turn> UpperThen(std::vector<Turn> lower) {
    // Works on a copy, so each rule set starts from the same six turns.
    std::vector<Turn> turns = kUpper;
    turns.insert(turns.end(), lower.begin(), lower.end());
    return turns;
}

// The totals include the bonus: American is 63 + 35 + 218 = 316, Swedish 63 + 50 + 200 = 313.
// Triple has to stay at index 4, where the test below picks it out by number.
const WholeGame kWholeGames[] = {
    {RuleSet::American,
     UpperThen({{Category::ThreeOfAKind, 1, "44456", 23},
                {Category::FourOfAKind, 1, "55552", 22},
                {Category::SmallStraight, 1, "12346", 30},
                {Category::LargeStraight, 1, "23456", 40},
                {Category::FullHouse, 1, "33366", 25},
                {Category::Chance, 1, "66655", 28},
                {Category::Yahtzee, 1, "66666", 50}}),
     316},
    {RuleSet::Swedish,
     UpperThen({{Category::OnePair, 1, "66123", 12},
                {Category::TwoPairs, 1, "66553", 22},
                {Category::ThreeOfAKind, 1, "44456", 12},
                {Category::FourOfAKind, 1, "55552", 20},
                {Category::SmallStraight, 1, "12345", 15},
                {Category::LargeStraight, 1, "23456", 20},
                {Category::FullHouse, 1, "33366", 21},
                {Category::Chance, 1, "66655", 28},
                {Category::Yahtzee, 1, "66666", 50}}),
     313},
    {RuleSet::Kismet,
     UpperThen({{Category::TwoPairColor, 1, "11663", 17},
                {Category::ThreeOfAKind, 1, "44456", 23},
                {Category::FourOfAKind, 1, "55552", 22},
                {Category::SmallStraight, 1, "12346", 30},
                {Category::LargeStraight, 1, "23456", 35},
                {Category::Flush, 1, "25522", 35},
                {Category::FullHouse, 1, "33366", 36},
                {Category::ColorHouse, 1, "33344", 37},
                {Category::Chance, 1, "66655", 28},
                {Category::Yahtzee, 1, "66666", 80}}),
     441},
    {RuleSet::Maxi,
     {{Category::Ones, 1, "111112", 5},           {Category::Twos, 1, "222221", 10},
      {Category::Threes, 1, "333331", 15},        {Category::Fours, 1, "444412", 16},
      {Category::Fives, 1, "555512", 20},         {Category::Sixes, 1, "666612", 24},
      {Category::OnePair, 1, "661234", 12},       {Category::TwoPairs, 1, "665512", 22},
      {Category::ThreePairs, 1, "112233", 12},    {Category::ThreeOfAKind, 1, "444561", 24},
      {Category::FourOfAKind, 1, "555523", 25},   {Category::FiveOfAKind, 1, "666661", 31},
      {Category::SmallStraight, 1, "123466", 30}, {Category::LargeStraight, 1, "234566", 40},
      {Category::FullStraight, 1, "123456", 50},  {Category::FullHouse, 1, "666112", 22},
      {Category::Villa, 1, "333666", 27},         {Category::Tower, 1, "555533", 26},
      {Category::Chance, 1, "666555", 33},        {Category::Yahtzee, 1, "222222", 100}},
     629},
    {RuleSet::Triple,
     InAllColumns(UpperThen({{Category::OnePair, 1, "66123", 12},
                             {Category::TwoPairs, 1, "66553", 22},
                             {Category::ThreeOfAKind, 1, "44456", 23},
                             {Category::FourOfAKind, 1, "55552", 22},
                             {Category::SmallStraight, 1, "12346", 30},
                             {Category::LargeStraight, 1, "23456", 40},
                             {Category::FullHouse, 1, "33366", 25},
                             {Category::Chance, 1, "66655", 28},
                             {Category::Yahtzee, 1, "66666", 50}})),
     2100},
};

TEST(WholeGames, OnePlayerFillsTheCardOfEveryRuleSet) {
    for (const WholeGame& g : kWholeGames) {
        SCOPED_TRACE("rules " + std::to_string(static_cast<int>(g.rules)));
        Table t(g.rules);
        for (std::size_t i = 0; i < g.turns.size(); ++i) {
            const Turn& turn = g.turns[i];
            // Asked before each turn, so a game that ends too early fails at the turn where it
            // happened.
            EXPECT_FALSE(t.state.GameOver);
            t.Throw(turn.dice);
            ASSERT_TRUE(t.Book(turn.category, turn.column)) << "turn " << i << " dice " << turn.dice;
            // With one player, the card shown after the booking is still the same player's, so the
            // new cell can be read from it.
            EXPECT_EQ(t.Cell(turn.category, turn.column), std::to_string(turn.points)) << "dice " << turn.dice;
        }
        EXPECT_TRUE(t.state.GameOver);
        // Holds for Triple too, where CardTotal carries the sum of all three columns.
        EXPECT_EQ(t.state.CardTotal[1], g.total);
        EXPECT_FALSE(t.display.throwEnabled);
        EXPECT_FALSE(t.display.diceEnabled);
        EXPECT_FALSE(t.display.undoEnabled);
        EXPECT_EQ(t.display.dice, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
        // The total beats a table without points, so the name is asked once, and the dialog with
        // the table is the last thing shown.
        EXPECT_EQ(t.display.Count("AskHighScoreName"), 1);
        EXPECT_EQ(t.display.calls.back(), "ShowHighScoreDialog");
        EXPECT_EQ(t.state.HighScorePoints[1][g.rules], g.total);
        EXPECT_EQ(t.state.HighScoreName[1][g.rules], "Anon");
        EXPECT_EQ(t.state.HighScoreDate[1][g.rules], "22-Dec-26");
        // Nothing more can be done until a new game.
        t.Throw("66666");
        // The throw before this was refused, so no dice are there to book.
        EXPECT_FALSE(t.Book(Category::Chance));
        t.game.UndoLastBooking();
        EXPECT_TRUE(t.state.GameOver);
    }
    // Triple shows column 1's total in TotalPoang and the grand total apart.
    Table t(RuleSet::Triple);
    for (const Turn& turn : kWholeGames[4].turns) {
        t.Throw(turn.dice);
        t.Book(turn.category, turn.column);
    }
    // Column 1 is 63 + 35 + 252 = 350. The bonus is multiplied along with the cells, so columns 2
    // and 3 are exactly 700 and 1050, and the three add up to 2100.
    EXPECT_EQ(t.display.card.total[0], "350");
    EXPECT_EQ(t.display.card.total[1], "700");
    EXPECT_EQ(t.display.card.total[2], "1050");
    EXPECT_EQ(t.display.card.bonus[2], "105");
    EXPECT_EQ(t.display.card.grandTotal, "2100");
}

// Player k throws `faces[k]` five times over in every turn and books the categories in order.
void PlayAmericanToTheEnd(Table& t, const std::string& faces) {
    // Collects the categories in the order of the enumeration. All seats book the same one before
    // the next begins, so in the last round the cards are completed in seat order, each meeting
    // the high score table in turn.
    std::vector<Category> order;
    for (int c = 0; c < kCategoryCount; ++c)
        if (OnCard(RuleSet::American, static_cast<Category>(c))) order.push_back(static_cast<Category>(c));
    for (Category category : order) {
        for (int p = 1; p <= t.state.PlayerCount; ++p) {
            // `faces` needs a character for each player. No die is held at the start of a turn, so
            // all five faces are used.
            t.Throw(std::string(5, faces[static_cast<std::size_t>(p - 1)]));
            ASSERT_TRUE(t.Book(category));
        }
    }
}

TEST(GameEnd, ATotalEqualToRankTenGetsSorry) {
    // The total is 110 both times: once equal to rank 10, once a single point above it.
    for (int rankTen : {110, 109}) {
        Table t;
        // Puts ranks 1 to 9 out of reach, so that only rank 10 decides.
        for (int rank = 1; rank <= 9; ++rank) t.state.HighScorePoints[rank][RuleSet::American] = 1000;
        t.state.HighScorePoints[10][RuleSet::American] = rankTen;
        PlayAmericanToTheEnd(t, "3");  // 4 x 15 + 50 = 110
        // Threes, Three of a Kind, Four of a Kind and Chance give 15 each and Yahtzee 50; the
        // other cells are scratched.
        ASSERT_EQ(t.state.CardTotal[1], 110);
        // A total has to be higher than rank 10 to enter. An equal one gets the message and
        // neither the sound nor the table.
        if (rankTen == 110) {
            EXPECT_EQ(t.display.Count("ShowNoHighScore"), 1);
            EXPECT_EQ(t.display.Count("ShowHighScoreDialog"), 0);
            EXPECT_TRUE(std::find(t.display.sounds.begin(), t.display.sounds.end(), SoundEvent::HighScoreSound) ==
                        t.display.sounds.end());
        } else {
            EXPECT_EQ(t.display.Count("ShowNoHighScore"), 0);
            EXPECT_EQ(t.display.sounds.back(), SoundEvent::HighScoreSound);
            EXPECT_EQ(t.display.Count("ShowHighScoreDialog"), 1);
            EXPECT_EQ(t.state.HighScorePoints[10][RuleSet::American], 110);
        }
    }
}

TEST(GameEnd, PlayersFinishingInTurnMeetTheTableAsItChanged) {
    Table t(RuleSet::American, 3);
    t.state.PlayerName[1] = "A";
    t.state.PlayerName[2] = "Bo";
    for (int rank = 1; rank <= 9; ++rank) t.state.HighScorePoints[rank][RuleSet::American] = 1000;
    t.state.HighScorePoints[10][RuleSet::American] = 120;
    // One answer is enough, as only player 2 is expected to be asked.
    t.display.nameAnswers = {std::string("Bo!")};
    // Five equal faces f give 4 * 5f + 50 over the whole card, so 3, 5 and 4 make 110, 150 and
    // 130.
    PlayAmericanToTheEnd(t, "354");  // totals 110, 150, 130
    EXPECT_EQ(t.state.CardTotal[2], 150);
    // Player 1: Sorry. Player 2 enters at rank 10. Player 3 (130) meets 150 there: Sorry, no dialog.
    EXPECT_EQ(t.display.Count("ShowNoHighScore"), 2);
    EXPECT_EQ(t.display.Count("AskHighScoreName"), 1);
    EXPECT_EQ(t.display.Count("HighScoreInserted"), 1);
    // The table is shown at the end only when the last player entered the dialog, and player 3 did
    // not.
    EXPECT_EQ(t.display.Count("ShowHighScoreDialog"), 0);
    EXPECT_EQ(t.display.prefills, (std::vector<std::optional<std::string>>{std::string("Bo")}));
    // The name stored is the answer given, not the player's name that was offered.
    EXPECT_EQ(t.state.HighScoreName[10][RuleSet::American], "Bo!");
    EXPECT_EQ(t.state.HighScorePoints[10][RuleSet::American], 150);
    EXPECT_TRUE(t.state.GameOver);
    EXPECT_EQ(t.state.CurrentPlayer, 1);
    EXPECT_FALSE(t.display.playersVisible);
}

// Deferred (a table's game, which others play on): the cards and the game end as always, but
// nobody is asked anything until the caller runs each player's entry after the end; then the
// same steps follow, a later player meeting the table as the earlier entry changed it.
TEST(GameEnd, DeferredHighScoresAskNothingUntilEachEntryIsRun) {
    Table t(RuleSet::American, 3);
    t.state.PlayerName[2] = "Bo";
    for (int rank = 1; rank <= 8; ++rank) t.state.HighScorePoints[rank][RuleSet::American] = 1000;
    t.state.HighScorePoints[9][RuleSet::American] = 125;
    t.state.HighScorePoints[10][RuleSet::American] = 120;
    t.display.nameAnswers = {std::string("Bo"), std::string("Cy")};
    // Has to be set before the last bookings, since the table is otherwise met as each card is
    // completed.
    t.game.DeferHighScores(true);
    PlayAmericanToTheEnd(t, "354");  // totals 110, 150, 130
    EXPECT_TRUE(t.state.GameOver);
    for (const char* call : {"ShowNoHighScore", "AskHighScoreName", "HighScoreInserted", "ShowHighScoreDialog"})
        EXPECT_EQ(t.display.Count(call), 0) << call;
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(t.state.ThrowsLeft[p], 0) << "card " << p << " ended all the same";
    // The second argument says whether the table is shown afterwards. It is true only for the last
    // entry, so the dialog comes once, after all names are in.
    t.game.HighScoreEntry(1, false);  // 110: Sorry
    t.game.HighScoreEntry(2, false);  // 150: rank 9, the 125 moves to rank 10
    EXPECT_EQ(t.display.Count("ShowHighScoreDialog"), 0);
    // The entries are run in seat order because each one changes what the next meets: player 2's
    // 150 has pushed the 120 out, so 130 is now held against 125.
    t.game.HighScoreEntry(3, true);  // 130 beats the 125 now at rank 10, and the table follows
    EXPECT_EQ(t.display.Count("ShowNoHighScore"), 1);
    EXPECT_EQ(t.display.Count("AskHighScoreName"), 2);
    EXPECT_EQ(t.display.Count("HighScoreInserted"), 2);
    EXPECT_EQ(t.display.Count("ShowHighScoreDialog"), 1);
    EXPECT_EQ(t.state.HighScorePoints[9][RuleSet::American], 150);
    EXPECT_EQ(t.state.HighScoreName[9][RuleSet::American], "Bo");
    EXPECT_EQ(t.state.HighScorePoints[10][RuleSet::American], 130);
    EXPECT_EQ(t.state.HighScoreName[10][RuleSet::American], "Cy");
}

TEST(GameEnd, ThePlayersWindowShowsTheCompletedCardsTotalWhileTheNameIsAsked) {
    // Triple keeps its total in a field of its own, so the window is checked under both ways of
    // storing it.
    for (RuleSet rules : {RuleSet::American, RuleSet::Triple}) {
        SCOPED_TRACE("rules " + std::to_string(static_cast<int>(rules)));
        Table t(rules, 3);
        if (rules == RuleSet::American) {
            PlayAmericanToTheEnd(t, "354");  // totals 110, 150, 130; the empty table takes them all
        } else {
            // Everyone fills the card with 1s and books the last cell, Yahtzee in column 3, with 6s.
            for (int row = 0; row < kTripleCategoryRows; ++row) {
                for (int column = 1; column <= kTripleColumns; ++column) {
                    for (int p = 1; p <= 3; ++p) {
                        // True only in the final cell, the one that completes each player's card
                        // and leads to the name entry.
                        const bool last = row == kTripleCategoryRows - 1 && column == kTripleColumns;
                        t.Throw(last ? "66666" : "11111");
                        ASSERT_TRUE(t.Book(CategoryOfTripleRow(row), column));
                    }
                }
            }
        }
        ASSERT_TRUE(t.state.GameOver);
        // One view of the window for each time a name was asked. Fatal if not three, because the
        // loop below indexes them.
        ASSERT_EQ(t.display.playersAtAsk.size(), 3U);
        for (int p = 1; p <= 3; ++p) {
            const PlayersView& shown = t.display.playersAtAsk[static_cast<std::size_t>(p - 1)];
            // Each player's own completed total must be in the window at that player's turn to be
            // asked, so the window is brought up to date before the dialog opens.
            const int total = rules == RuleSet::Triple ? t.state.TripleGrandTotal[p] : t.state.CardTotal[p];
            EXPECT_EQ(shown.totals[static_cast<std::size_t>(p - 1)], std::to_string(total)) << "player " << p;
            EXPECT_EQ(shown.boldPlayer, p) << "the turn has not passed while the name is asked";
        }
    }
}

TEST(GameEnd, AOneCharacterNameIsNotPrefilledAndAClosedDialogEntersNothing) {
    Table t;
    t.state.PlayerName[1] = "Z";
    // No value stands for a dialog closed without a name.
    t.display.nameAnswers = {std::nullopt};
    PlayAmericanToTheEnd(t, "6");
    // A single character is not offered as a name, so the dialog opens without one.
    EXPECT_EQ(t.display.prefills, (std::vector<std::optional<std::string>>{std::nullopt}));
    // The 170 points would have taken rank 1, but without a name nothing is entered.
    EXPECT_EQ(t.state.HighScorePoints[1][RuleSet::American], 0);
    EXPECT_EQ(t.display.Count("HighScoreInserted"), 0);
    EXPECT_EQ(t.display.Count("ShowHighScoreDialog"), 1) << "the last player still sees the table";
}

TEST(GameEnd, UndoOfTheBookingThatCompletedAnEarlierPlayersCardKeepsTheEntry) {
    Table t(RuleSet::American, 2);
    std::vector<Category> order;
    for (int c = 0; c < kCategoryCount; ++c)
        if (OnCard(RuleSet::American, static_cast<Category>(c))) order.push_back(static_cast<Category>(c));
    for (std::size_t i = 0; i < order.size(); ++i) {
        t.Throw("55555");
        t.Book(order[i]);
        // Player 2 leaves out the last round, so player 1's card is complete while player 2 has
        // yet to throw. That is the one moment when a completing booking of an earlier player can
        // be undone.
        if (i + 1 < order.size()) {
            t.Throw("11111");
            t.Book(order[i]);
        }
    }
    ASSERT_EQ(t.display.Count("HighScoreInserted"), 1);
    ASSERT_EQ(t.state.CurrentPlayer, 2);
    t.game.UndoLastBooking();
    EXPECT_EQ(t.state.CurrentPlayer, 1);
    EXPECT_TRUE(t.state.CategoryFree[1][Category::Yahtzee]);
    // The 150 points stay in the table although the card is open again: the undo takes back the
    // booking, not the entry.
    EXPECT_EQ(t.state.HighScorePoints[1][RuleSet::American], 150);
    EXPECT_TRUE(t.display.throwEnabled) << "player 1 had two throws left";
    EXPECT_EQ(t.state.ThrowsLeft[1], 2);
    // The dice given back are still five fives, so the card ends at 150 again and the name is
    // asked a second time.
    t.Book(Category::Yahtzee);  // completes the card again: the test runs again
    EXPECT_EQ(t.display.Count("AskHighScoreName"), 2);
    // Both entries stand. The new one went in above its equal, which moved the first down to rank
    // 2.
    EXPECT_EQ(t.state.HighScorePoints[2][RuleSet::American], 150);
}

TEST(ComputerSeats, NeverMeetTheTableWhilePeopleStillDoInSeatOrder) {
    // Seats 1 and 3 are people, seat 2 a computer with the best total; the table is empty.
    Table t(RuleSet::American, 3);
    t.state.Seats[2] = SeatKind::Expert;
    t.state.PlayerName[1] = "Al";
    t.state.PlayerName[3] = "Cy";
    // One answer for each person, in seat order; a question for the computer seat would use up
    // Cy's.
    t.display.nameAnswers = {std::string("Al"), std::string("Cy")};
    // Faces 3, 6 and 4 give 110, 170 and 130. The computer's 170 would have been the best entry.
    PlayAmericanToTheEnd(t, "364");  // totals 110, 170, 130
    EXPECT_EQ(t.state.CardTotal[2], 170);
    EXPECT_EQ(t.display.prefills, (std::vector<std::optional<std::string>>{std::string("Al"), std::string("Cy")}));
    EXPECT_EQ(t.display.Count("ShowNoHighScore"), 0);
    EXPECT_EQ(t.display.Count("ShowHighScoreDialog"), 1) << "the last seat is a person who entered";
    // Al's 110 was entered first and moved down when Cy's 130 came in above it.
    EXPECT_EQ(t.state.HighScorePoints[1][RuleSet::American], 130);
    EXPECT_EQ(t.state.HighScorePoints[2][RuleSet::American], 110);
    EXPECT_EQ(t.state.HighScorePoints[3][RuleSet::American], 0);
    EXPECT_EQ(std::count(t.display.sounds.begin(), t.display.sounds.end(), SoundEvent::HighScoreSound), 2);
    EXPECT_TRUE(t.state.GameOver);

    // A computer in the last seat ends the game without any dialog or message.
    Table last(RuleSet::American, 2);
    last.state.Seats[2] = SeatKind::Easy;
    // No total can enter, so the person in seat 1 gets the message. The computer in seat 2 would
    // get one too if its total were held against the table.
    for (int rank = 1; rank <= 10; ++rank) last.state.HighScorePoints[rank][RuleSet::American] = 1000;
    PlayAmericanToTheEnd(last, "36");
    EXPECT_TRUE(last.state.GameOver);
    EXPECT_EQ(last.display.Count("ShowNoHighScore"), 1) << "only the person's Sorry";
    // Compare the game above, which ended with a person who had entered and so showed the table
    // once.
    EXPECT_EQ(last.display.Count("ShowHighScoreDialog"), 0);
    EXPECT_FALSE(last.display.throwEnabled);
    EXPECT_FALSE(last.display.playersVisible);
}

TEST(ComputerSeats, APersonsBookingCanBeUndoneAndAComputersCannot) {
    Table t(RuleSet::Swedish, 2);
    t.state.Seats[2] = SeatKind::Good;
    t.Throw("66666");
    t.Book(Category::Yahtzee);  // the person's booking; the computer's turn has begun
    // What counts is who booked, not who is on turn: the computer's turn has begun, and the person
    // may still take the booking back.
    EXPECT_TRUE(t.display.undoEnabled);
    ASSERT_TRUE(t.game.CanUndo());
    t.game.UndoLastBooking();
    EXPECT_EQ(t.state.CurrentPlayer, 1) << "the turn stays with the person";
    EXPECT_TRUE(t.state.CategoryFree[1][Category::Yahtzee]);
    // Books the dice given back in another cell, so that the turn passes to the computer after
    // all.
    t.Book(Category::Sixes);

    t.Throw("55555");
    t.Book(Category::Yahtzee);  // the computer's booking
    EXPECT_EQ(t.state.CurrentPlayer, 1);
    EXPECT_FALSE(t.display.undoEnabled);
    // The computer has just booked and nobody has thrown since, so for a person's booking this
    // would be true.
    EXPECT_FALSE(t.game.CanUndo());
    // Called in spite of CanUndo, to show that the operation itself refuses and does not depend on
    // the button being disabled.
    t.game.UndoLastBooking();
    EXPECT_EQ(t.state.CurrentPlayer, 1);
    EXPECT_FALSE(t.state.CategoryFree[2][Category::Yahtzee]);
    EXPECT_EQ(t.state.CardTotal[2], 50);

    // One computer seat alone: its own booking is the one it would take back.
    Table alone(RuleSet::American);
    // With one seat, the booking player and the player on turn are the same, so the refusal can
    // only come from the kind of seat.
    alone.state.Seats[1] = SeatKind::Expert;
    alone.Throw("12345");
    alone.Book(Category::LargeStraight);
    EXPECT_FALSE(alone.display.undoEnabled);
    EXPECT_FALSE(alone.game.CanUndo());
}

TEST(HighScores, InsertionPlacesEqualTotalsAboveAndDropsRankTen) {
    GameState s = FreshState();
    const RuleSet r = RuleSet::Swedish;
    for (int rank = 1; rank <= 10; ++rank) {
        // The tenth rank is 100, so each rank is 10 points apart and the place of a new total is
        // easy to see.
        s.HighScorePoints[rank][r] = 200 - 10 * rank;  // 190, 180, ..., 100
        s.HighScoreName[rank][r] = "n" + std::to_string(rank);
    }
    // Rank 4 holds 160 as well. The new entry takes its place, the old one and those below move
    // down by one, and n10 drops out.
    EXPECT_EQ(InsertHighScore(s, r, 160, "new", "d"), 4);
    EXPECT_EQ(s.HighScoreName[4][r], "new");
    EXPECT_EQ(s.HighScoreName[5][r], "n4");
    EXPECT_EQ(s.HighScoreName[10][r], "n9");
    EXPECT_EQ(InsertHighScore(s, r, 500, "top", "d"), 1);
    EXPECT_EQ(s.HighScoreName[2][r], "n1");
    // After two insertions rank 10 is n8 with 120 points and rank 9 is n7 with 130, so 121 goes in
    // at the very end and replaces n8.
    EXPECT_EQ(InsertHighScore(s, r, s.HighScorePoints[10][r] + 1, "last", "d"), 10);
    EXPECT_EQ(s.HighScoreName[10][r], "last");
    EXPECT_EQ(s.HighScoreName[1][RuleSet::American], "Morvane Software") << "other tables untouched";

    ClearHighScores(s, r, "today");
    // A cleared table holds 0 points at rank 10, and a total must be higher than that to enter, so
    // 0 fails and 1 is enough.
    EXPECT_FALSE(BeatsTable(s, r, 0));
    EXPECT_TRUE(BeatsTable(s, r, 1));
    // Rank 7 stands in for the whole table: clearing writes a name and the given date into ranks
    // that were filled before.
    EXPECT_EQ(s.HighScoreName[7][r], "Morvane Design");
    EXPECT_EQ(s.HighScoreDate[7][r], "today");
}

}  // namespace
}  // namespace velkaro
