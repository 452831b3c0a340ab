// Every player's card side by side, through Game's operations with the dice fixed.

#include "game/sheet_view.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/game/fakes.h"
#include "tests/game/table.h"

namespace velkaro {
namespace {

using testing::Table;

// Player and column count from 1. A cell the view does not have reads "(none)", which keeps it
// apart from the empty text of a free cell.
std::string Cell(const SheetView& view, int player, Category category, int column = 1) {
    return view.cards[static_cast<std::size_t>(player - 1)]
        .cells[static_cast<std::size_t>(category)][static_cast<std::size_t>(column - 1)]
        .value_or("(none)");
}

// Each booking passes the turn on, so the four plays belong to players 1, 2, 3 and 1, and the turn
// then stands at player 2.
TEST(SheetContents, EachPlayersColumnShowsTheirOwnBookingsAndSums) {
    Table t(RuleSet::American, 3);
    t.Play("22233", Category::FullHouse);  // player 1: 25
    t.Play("12346", Category::Yahtzee);    // player 2: a scratch
    t.Play("66666", Category::Sixes);      // player 3: 30
    t.Play("11111", Category::Ones);       // player 1 again: 5
    const SheetView view = SheetContents(t.state);
    EXPECT_EQ(view.rules, RuleSet::American);
    EXPECT_EQ(view.playerCount, 3);
    EXPECT_EQ(view.columns, 1);
    EXPECT_EQ(view.turn, 2);
    EXPECT_EQ(Cell(view, 1, Category::FullHouse), "25");
    EXPECT_EQ(Cell(view, 1, Category::Ones), "5");
    EXPECT_EQ(Cell(view, 2, Category::Yahtzee), "0") << "a scratch shows 0, as on the card";
    EXPECT_EQ(Cell(view, 2, Category::FullHouse), "") << "a free cell is empty";
    EXPECT_EQ(Cell(view, 3, Category::Sixes), "30");
    EXPECT_EQ(Cell(view, 1, Category::OnePair), "(none)") << "a category off the card has no cell";
    // Player 1 has 5 in the upper part and 25 for the full house, 30 in total. No upper sum comes
    // near the first bonus step at 63, so every bonus is "0".
    const struct {
        int player;
        const char* upper;
        const char* total;
    } sums[] = {{1, "5", "30"}, {2, "0", "0"}, {3, "30", "30"}};
    for (const auto& s : sums) {
        const CardView& card = view.cards[static_cast<std::size_t>(s.player - 1)];
        EXPECT_EQ(card.upperSum[0], s.upper) << "player " << s.player;
        EXPECT_EQ(card.bonus[0], "0") << "player " << s.player;
        EXPECT_EQ(card.total[0], s.total) << "player " << s.player;
        // The grand total exists only under Triple; with a single column the total already says it
        // all.
        EXPECT_FALSE(card.grandTotal.has_value());
    }
    // Seats beyond the game are not shown at all.
    for (std::size_t k = 3; k < kMaxPlayers; ++k) {
        // Without a value at all, unlike a player in the game who has no points and shows "0".
        EXPECT_FALSE(view.cards[k].total[0].has_value()) << "seat " << k + 1;
        EXPECT_FALSE(view.cards[k].cells[static_cast<std::size_t>(Category::Chance)][0].has_value());
    }
}

// The column multiplies the points booked in it, and each column keeps its own sums. With two
// players the three plays go to 1, 2 and 1, so the turn is at player 2.
TEST(SheetContents, TripleHasThreeColumnsPerPlayerAndAGrandTotal) {
    Table t(RuleSet::Triple, 2);
    t.Play("66666", Category::Sixes, 3);    // player 1: 30 x 3
    t.Play("12345", Category::Chance, 2);   // player 2: 15 x 2
    t.Play("44444", Category::Yahtzee, 1);  // player 1: 50
    const SheetView view = SheetContents(t.state);
    EXPECT_EQ(view.columns, 3);
    EXPECT_EQ(view.turn, 2);
    EXPECT_EQ(Cell(view, 1, Category::Sixes, 3), "90");
    EXPECT_EQ(Cell(view, 1, Category::Sixes, 1), "");
    EXPECT_EQ(Cell(view, 1, Category::Yahtzee, 1), "50");
    EXPECT_EQ(Cell(view, 2, Category::Chance, 2), "30");
    EXPECT_EQ(Cell(view, 2, Category::Chance, 1), "");
    EXPECT_EQ(Cell(view, 1, Category::ThreePairs, 1), "(none)");
    const CardView& first = view.cards[0];
    // The sums are indexed from 0, so element 2 is column 3.
    EXPECT_EQ(first.upperSum[2], "90");
    EXPECT_EQ(first.total[0], "50");
    EXPECT_EQ(first.total[2], "90");
    // The grand total adds the columns: 50 + 0 + 90.
    EXPECT_EQ(first.grandTotal, "140");
    EXPECT_EQ(view.cards[1].total[1], "30");
    EXPECT_EQ(view.cards[1].grandTotal, "30");
}

// Fills both cards category by category, player 1 with fives and player 2 with twos, until the
// last booking ends the game.
TEST(SheetContents, NobodysTurnOnceTheGameIsOverAndEveryCardStays) {
    Table t(RuleSet::American, 2);
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        if (!OnCard(RuleSet::American, category)) continue;
        // The order of these two plays matters: player 1 begins, and the turn changes after each
        // booking. A throw that does not fit is still booked, for 0.
        t.Play("55555", category);
        t.Play("22222", category);
    }
    ASSERT_TRUE(t.state.GameOver);
    const SheetView view = SheetContents(t.state);
    // Seats count from 1, so 0 names no seat.
    EXPECT_EQ(view.turn, 0);
    // Fives 25 + 3 and 4 of a Kind 25 each + Yahtzee 50 + Chance 25, the rest scratched.
    EXPECT_EQ(view.cards[0].total[0], "150");
    // Twos 10, three and four of a kind 10 each, Yahtzee 50 and Chance 10 make 90.
    EXPECT_EQ(view.cards[1].total[0], "90");
    EXPECT_EQ(Cell(view, 2, Category::Twos), "10");
    EXPECT_EQ(Cell(view, 2, Category::SmallStraight), "0");
}

}  // namespace
}  // namespace velkaro
