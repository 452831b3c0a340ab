// The solver and the tables against the independent model of brute_force.h, on cards of one
// to three cells: every choice of a position, and the values from a turn start.

#include "brute_force.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/column_table.h"
#include "strategy/names.h"
#include "strategy/solver.h"

namespace velkaro::strategy {
namespace {

using testing::BruteForce;

// One position to check: the open cells, the upper sum so far, the throws left and the dice
// showing. When throwsLeft is below 3, dice needs one digit from 1 to 6 for each die of the rule
// set, since the test reads that many characters; at 3 it stays empty and is never read.
struct Case {
    RuleSet rules;
    std::vector<Category> cells;
    int upper;
    int throwsLeft;    // 3: from the turn start
    const char* dice;  // in throw order
};

std::string Describe(const Case& c) {
    std::string text(RuleSetName(c.rules));
    for (Category category : c.cells) text += " " + std::string(CategoryName(category));
    return text + " upper " + std::to_string(c.upper) + " throws left " + std::to_string(c.throwsLeft) + " dice " +
           c.dice;
}

// A stored value is at most 0.5 / 128 off; the turn redone from stored values stays within it.
constexpr double kStoredError = 0.5 / 128 + 1e-9;

// Maxi (six dice) with one cell only: 6^6 outcomes a throw.
const Case kCases[] = {
    {RuleSet::American, {Category::Yahtzee}, 0, 2, "66636"},
    {RuleSet::American, {Category::Yahtzee}, 0, 3, ""},
    {RuleSet::American, {Category::FullHouse, Category::SmallStraight}, 0, 1, "12346"},
    {RuleSet::American, {Category::Sixes, Category::Chance}, 57, 2, "66126"},
    {RuleSet::American, {Category::Fours, Category::Sixes}, 50, 0, "44666"},
    {RuleSet::American, {Category::FourOfAKind, Category::LargeStraight, Category::Chance}, 0, 3, ""},
    {RuleSet::Swedish, {Category::OnePair, Category::TwoPairs}, 0, 2, "33441"},
    {RuleSet::Swedish, {Category::SmallStraight, Category::LargeStraight}, 0, 0, "12345"},
    {RuleSet::Swedish, {Category::Fives, Category::Yahtzee}, 60, 1, "55125"},
    {RuleSet::Kismet, {Category::Flush, Category::ColorHouse}, 0, 1, "16613"},
    {RuleSet::Kismet, {Category::TwoPairColor}, 0, 2, "25523"},
    {RuleSet::Maxi, {Category::Yahtzee}, 0, 1, "666126"},
    {RuleSet::Maxi, {Category::FullStraight}, 0, 1, "123455"},
    {RuleSet::Maxi, {Category::Villa}, 0, 0, "343434"},
    {RuleSet::Maxi, {Category::Ones}, 80, 1, "111232"},
    {RuleSet::Maxi, {Category::Yahtzee}, 0, 2, "612346"},
    {RuleSet::Maxi, {Category::Tower}, 0, 3, ""},
};

// Empty on purpose: it only carries the Case parameter to TEST_P.
class AgainstBruteForce : public ::testing::TestWithParam<Case> {};

// Compares four sources on one position: the solution, a table made from it, a table computed
// directly, and the model. The whole position is checked first, then each choice the table offers,
// then the number of choices, so a missing choice shows up as well as a wrong value.
TEST_P(AgainstBruteForce, EveryChoiceAndTheBestValue) {
    const Case& c = GetParam();
    SCOPED_TRACE(Describe(c));
    // Column 1, because the model also asks for its bonus and points with 1.
    const CardModel card = MakeCard(c.rules, 1, c.cells);
    const auto solution = Solve(card, 2);
    ASSERT_TRUE(solution);
    const ColumnTable table = ColumnTable::FromSolution(*solution);
    // The engine's way, storing each layer as it is done, keeps the same table.
    const auto computed = ColumnTable::Compute(card, 2);
    ASSERT_TRUE(computed);
    EXPECT_EQ(computed->Stored(), table.Stored());
    EXPECT_EQ(computed->Scales(), table.Scales());
    EXPECT_EQ(computed->Start(), table.Start());
    // The model gets the card's own category list, not c.cells, so bit i of a mask and index i
    // mean the same cell on both sides.
    BruteForce brute(c.rules, card.categories);
    const std::uint32_t all = card.FullMask();
    // A turn start has no dice, so this branch must return before the digits are read below.
    if (c.throwsLeft == 3) {
        const double expected = brute.Start(all, c.upper);
        // The solution differs from the model only by floating-point rounding; the table holds
        // rounded values and needs the wider margin.
        EXPECT_NEAR(solution->Value(all, c.upper), expected, 1e-9);
        EXPECT_NEAR(table.Expected(all, c.upper, 3, {}), expected, kStoredError);
        return;
    }
    BruteForce::Dice dice{};
    DiceCounts counts{};
    // Fills both forms of the same dice: throw order for the model, counts by face for the table.
    // "44666" gives counts[4] = 2 and counts[6] = 3; counts[0] stays 0.
    for (int i = 0; i < brute.DiceCount(); ++i) {
        dice[static_cast<std::size_t>(i)] = c.dice[i] - '0';
        ++counts[static_cast<std::size_t>(c.dice[i] - '0')];
    }
    const double best = brute.Roll(all, c.upper, c.throwsLeft, dice);
    // The within-turn values from the unrounded solution agree to rounding error.
    const TurnValues turn =
        EvaluateTurn(card, all, c.upper, [&](std::uint32_t m, int u) { return solution->Value(m, u); });
    const auto roll = static_cast<std::size_t>(DiceSpace::Of(card.dice).IndexOf(counts));
    // Each number of throws left has its own array, all indexed by the same roll.
    const double exact = c.throwsLeft == 0 ? turn.book[roll] : c.throwsLeft == 1 ? turn.best1[roll] : turn.best2[roll];
    EXPECT_NEAR(exact, best, 1e-9);
    EXPECT_NEAR(table.Expected(all, c.upper, c.throwsLeft, counts), best, kStoredError);

    const std::vector<Choice> choices = table.Choices(all, c.upper, c.throwsLeft, counts);
    int keeps = 0;
    for (const Choice& choice : choices) {
        double expected = 0;
        if (choice.kind == Choice::Kind::Book) {
            const auto cell = std::find(card.categories.begin(), card.categories.end(), choice.cell.category);
            // Stops the test here, as the end position would give an index past the last cell.
            ASSERT_NE(cell, card.categories.end());
            const int i = static_cast<int>(cell - card.categories.begin());
            EXPECT_EQ(choice.points, brute.Points(dice, choice.cell.category));
            expected = brute.Book(all, c.upper, dice, i);
        } else {
            ++keeps;
            // Hold the first dice that show the kept faces.
            DiceCounts wanted = choice.keep;
            // Bit i set means die i is held. Keeping two sixes of 66126 takes dice 0 and 1, so
            // hold is 3; die 4 finds none left to keep and is thrown.
            int hold = 0;
            for (int i = 0; i < brute.DiceCount(); ++i) {
                int& left = wanted[static_cast<std::size_t>(dice[static_cast<std::size_t>(i)])];
                if (left > 0) --left, hold |= 1 << i;
            }
            expected = brute.Keep(all, c.upper, c.throwsLeft, dice, hold);
        }
        EXPECT_NEAR(choice.value, expected, kStoredError) << (choice.kind == Choice::Kind::Book ? "book" : "keep");
    }
    // Every sub-multiset of the dice is offered while throws are left.
    int subsets = c.throwsLeft > 0 ? 1 : 0;
    // Each face can be kept from 0 times up to its count. 66126 has one 1, one 2 and three 6s: 2 *
    // 2 * 4 = 16 keeps, including none and all of the dice.
    if (c.throwsLeft > 0)
        for (int face = 1; face <= 6; ++face) subsets *= counts[static_cast<std::size_t>(face)] + 1;
    EXPECT_EQ(keeps, subsets);
    // What is not a keep is a booking, and with every cell free there is one for each cell.
    EXPECT_EQ(static_cast<int>(choices.size()) - keeps, card.Cells());
}

INSTANTIATE_TEST_SUITE_P(SmallCards, AgainstBruteForce, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The index comes first because test names must be unique, and cases
                             // may share rule set, cells and throws left.
                             std::string name =
                                 std::to_string(info.index) + "_" + std::string(RuleSetName(info.param.rules));
                             for (Category c : info.param.cells) name += "_" + std::string(CategoryName(c));
                             return name + "_throws" + std::to_string(info.param.throwsLeft);
                         });

}  // namespace
}  // namespace velkaro::strategy
