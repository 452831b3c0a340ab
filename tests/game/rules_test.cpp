/*
 * Pins down the fixed tables and numberings of the rules: booking codes, Triple rows, card sizes,
 * bonus steps, dice pictures and the range checks on indexes. Codes and rows are tested as round
 * trips, from a category or cell to its number and back, with a few literal values so that a
 * consistent renumbering fails too. Bonus and picture values are compared with numbers written out
 * by hand. The tests share no state and can run in any order.
 */
#include "game/rules.h"

#include <gtest/gtest.h>

#include <set>

#include "game/game_state.h"

namespace velkaro {
namespace {

// Walks all categories and requires distinct codes within 1 to 23 that lead back to their
// category. The numbers just outside, 0 and 24, must give no category.
TEST(BookingCodes, EveryCategoryRoundTrips) {
    std::set<int> seen;
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        const int code = BookingCode(category);
        EXPECT_GE(code, 1);
        EXPECT_LE(code, 23);
        // The set's insert reports false in second when the code was there already, which exposes
        // two categories sharing one code.
        EXPECT_TRUE(seen.insert(code).second) << "code " << code << " used twice";
        ASSERT_EQ(CategoryOfBookingCode(code), category) << "category " << c;
        // Category codes and Triple cell codes must not overlap, so that one number can be told to
        // be one kind or the other; the next test checks the opposite direction.
        EXPECT_FALSE(TripleCellOfBookingCode(code)) << "code " << code;
    }
    EXPECT_EQ(BookingCode(Category::Tower), 23);
    EXPECT_EQ(BookingCode(Category::Chance), 17);
    EXPECT_FALSE(CategoryOfBookingCode(0));
    EXPECT_FALSE(CategoryOfBookingCode(24));
}

// The codes asserted here fit 20 x column + 11 + row, with rows from 0: Fives is row 4, so column
// 2 gives 40 + 11 + 4 = 55. The columns thus take 31 to 45, 51 to 65 and 71 to 85.
TEST(BookingCodes, EveryTripleCellRoundTrips) {
    for (int column = 1; column <= 3; ++column) {
        for (int row = 0; row < kTripleCategoryRows; ++row) {
            const int code = TripleBookingCode(column, row);
            const auto cell = TripleCellOfBookingCode(code);
            // Must be an ASSERT, since the lines below dereference the optional.
            ASSERT_TRUE(cell) << "code " << code;
            EXPECT_EQ(cell->column, column);
            EXPECT_EQ(cell->row, row);
            EXPECT_FALSE(CategoryOfBookingCode(code)) << "code " << code;
        }
    }
    EXPECT_EQ(TripleBookingCode(3, static_cast<int>(TripleRowOf(Category::Yahtzee))), 85);
    EXPECT_EQ(TripleBookingCode(2, static_cast<int>(TripleRowOf(Category::OnePair))), 57);
    EXPECT_EQ(TripleBookingCode(2, static_cast<int>(TripleRowOf(Category::Fives))), 55);
    // Mostly the numbers right beside the three column ranges, where an off-by-one in decoding
    // would show.
    for (int code : {0, 30, 46, 50, 66, 70, 86, 100}) EXPECT_FALSE(TripleCellOfBookingCode(code)) << code;
}

// Triple has a row for exactly the categories on the Swedish card.
TEST(TripleRows, FollowCategoriesBothWays) {
    int rows = 0;
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        EXPECT_EQ(HasTripleRow(category), OnCard(RuleSet::Swedish, category)) << "category " << c;
        // TripleRowOf is asked only about categories that have a row.
        if (!HasTripleRow(category)) continue;
        ++rows;
        EXPECT_EQ(CategoryOfTripleRow(static_cast<int>(TripleRowOf(category))), category);
    }
    // Each counted category came back from its own row, so no two share one; an equal count
    // therefore means that no row is left over.
    EXPECT_EQ(rows, kTripleCategoryRows);
}

TEST(RuleSets, CardsHaveTheirCategoryCounts) {
    EXPECT_EQ(CategoriesOnCard(RuleSet::Swedish), 15);
    EXPECT_EQ(CategoriesOnCard(RuleSet::American), 13);
    EXPECT_EQ(CategoriesOnCard(RuleSet::Kismet), 16);
    EXPECT_EQ(CategoriesOnCard(RuleSet::Maxi), 20);
    // Triple counts cells rather than kinds: 15 categories in 3 columns.
    EXPECT_EQ(CategoriesOnCard(RuleSet::Triple), 45);
    EXPECT_EQ(InfoOf(RuleSet::Maxi).diceCount, 6);
    EXPECT_EQ(InfoOf(RuleSet::Kismet).highScoreSection, "Score-Kismet");
}

// One expected bonus; upperSum is the column's sum as booked, already multiplied in Triple columns
// 2 and 3.
struct BonusCase {
    RuleSet rules;
    int column;
    int upperSum;
    int bonus;
};

// The cases sit on both sides of the steps, such as 62 and 63 or 70 and 71. In Triple both the
// step and the bonus grow with the column: 63 gives 35 in column 1, 126 gives 70 in column 2 and
// 189 gives 105 in column 3.
TEST(Bonus, StepsOfEveryRuleSet) {
    const BonusCase cases[] = {
        {RuleSet::Swedish, 1, 62, 0},    {RuleSet::Swedish, 1, 63, 50},  {RuleSet::Swedish, 1, 105, 50},
        {RuleSet::American, 1, 62, 0},   {RuleSet::American, 1, 63, 35}, {RuleSet::American, 1, 70, 35},
        {RuleSet::American, 1, 71, 55},  {RuleSet::American, 1, 77, 55}, {RuleSet::American, 1, 78, 75},
        {RuleSet::American, 1, 105, 75}, {RuleSet::Kismet, 1, 63, 35},   {RuleSet::Kismet, 1, 71, 55},
        {RuleSet::Kismet, 1, 78, 75},    {RuleSet::Maxi, 1, 83, 0},      {RuleSet::Maxi, 1, 84, 85},
        {RuleSet::Maxi, 1, 91, 85},      {RuleSet::Maxi, 1, 92, 105},    {RuleSet::Maxi, 1, 98, 105},
        {RuleSet::Maxi, 1, 99, 125},     {RuleSet::Maxi, 1, 126, 125},   {RuleSet::Triple, 1, 62, 0},
        {RuleSet::Triple, 1, 63, 35},    {RuleSet::Triple, 1, 71, 55},   {RuleSet::Triple, 1, 78, 75},
        {RuleSet::Triple, 2, 124, 0},    {RuleSet::Triple, 2, 126, 70},  {RuleSet::Triple, 2, 142, 110},
        {RuleSet::Triple, 2, 156, 150},  {RuleSet::Triple, 3, 186, 0},   {RuleSet::Triple, 3, 189, 105},
        {RuleSet::Triple, 3, 213, 165},  {RuleSet::Triple, 3, 234, 225},
    };
    for (const BonusCase& c : cases)
        EXPECT_EQ(BonusFor(c.rules, c.column, c.upperSum), c.bonus)
            << "rules " << static_cast<int>(c.rules) << " column " << c.column << " upper sum " << c.upperSum;
}

// A held die adds 6 to its face and Kismet adds 12: a held 3 under Kismet is 3 + 6 + 12 = 21. Face
// 0, the blank die, stays 0 even under Kismet.
TEST(DicePictures, IndexFollowsFaceHoldAndKismet) {
    EXPECT_EQ(DiceFaceIndex(0, false, RuleSet::Kismet), 0);
    EXPECT_EQ(DiceFaceIndex(3, false, RuleSet::Kismet), 15);
    EXPECT_EQ(DiceFaceIndex(3, true, RuleSet::Kismet), 21);
    EXPECT_EQ(DiceFaceIndex(6, true, RuleSet::Swedish), 12);
    EXPECT_EQ(DiceFaceIndex(1, false, RuleSet::Maxi), 1);
}

using RangeDeathTest = ::testing::Test;

// EXPECT_DEATH runs its statement in a child process, so the writes never reach this state. The
// text is a pattern matched against the error output. Players, dice and ranks count from 1, rule
// sets from 0, and each index is tried just beyond its range except the cast rule set 7.
TEST(RangeDeathTest, AnIndexOutsideATableStopsWithItsName) {
    GameState state;
    EXPECT_DEATH(state.ThrowsLeft[7] = 1, "ThrowsLeft index 7 outside 1..6");
    EXPECT_DEATH(state.Dice[0] = 1, "Dice index 0 outside 1..6");
    EXPECT_DEATH(state.HighScorePoints[11][0] = 1, "HighScorePoints index 11 outside 1..10");
    EXPECT_DEATH(state.HighScoreName[1][5] = "x", "HighScoreName index 5 outside 0..4");
    EXPECT_DEATH(InfoOf(static_cast<RuleSet>(7)), "RuleSet index 7 outside 0..4");
    EXPECT_DEATH(DiceFaceIndex(7, false, RuleSet::Swedish), "Dice face index 7");
}

}  // namespace
}  // namespace velkaro
