/*
 * Checks the scoring of a throw in two independent ways: a table of hand-worked edge cases, and a
 * run through every possible throw under each of the five rule sets. Thrown turns a string of
 * digits into the GameState that CategoryPoints reads. For the full run the same dice also go into
 * a Throw, from which ExpectedPoints works out the column-1 score by sorting and grouping, and the
 * two results must agree in each column. Further tests pin down which dice the colour and Full
 * Straight checks read, and that a category or column off the card ends the process.
 */
#include "game/category_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "game/rules.h"

namespace velkaro {
namespace {

// The names stand in the numeric order of RuleSet, which is the index here. If kRuleSetCount grows
// without a new name, the array still compiles and the added entry is an empty view.
std::string_view NameOf(RuleSet rules) {
    constexpr std::array<std::string_view, kRuleSetCount> kNames{"Swedish", "American", "Kismet", "Maxi", "Triple"};
    return kNames[static_cast<std::size_t>(rules)];
}

int DiceCountOf(RuleSet rules) { return rules == RuleSet::Maxi ? 6 : 5; }

// The table after a throw under `rules`; `dice` holds one digit per die in play, e.g. "66555".
GameState Thrown(RuleSet rules, std::string_view dice) {
    GameState state;
    state.ActiveRules = rules;
    state.DiceCount = DiceCountOf(rules);
    // An ASSERT macro needs a function returning void, so a wrong digit count is reported with
    // EXPECT and the state is still filled and returned.
    EXPECT_EQ(static_cast<int>(dice.size()), state.DiceCount) << "dice \"" << dice << "\" under " << NameOf(rules);
    // Dice are numbered from 1, so the first digit goes to Dice[1]. With five digits Dice[6] is
    // left as GameState sets it up.
    for (std::size_t i = 0; i < dice.size(); ++i) state.Dice[i + 1] = dice[i] - '0';
    return state;
}

// `points` is the final score in `column`, multiplier included: five 4s as Fours in column 2 of
// Triple are 2 * 20 = 40.
struct PointsCase {
    RuleSet rules;
    const char* dice;
    Category category;
    int column;
    int points;
};

TEST(CategoryPoints, EdgeCases) {
    using enum Category;
    constexpr RuleSet S = RuleSet::Swedish, A = RuleSet::American, K = RuleSet::Kismet, M = RuleSet::Maxi,
                      T = RuleSet::Triple;
    // Worked rows: 33344 under Kismet sums to 17, so Full House is 17 + 15 = 32 and Color House 17
    // + 20 = 37. 44444 there is 20 + 50 = 70 as Yahtzee. 66662 as Three of a Kind is 3 * 6 = 18 in
    // Swedish, but the whole sum, 26, in American and 2 * 26 = 52 in column 2 of Triple.
    const PointsCase cases[] = {
        // Five equal dice.
        {S, "44444", Fours, 1, 20},
        {A, "44444", Fours, 1, 20},
        {K, "44444", Fours, 1, 20},
        {T, "44444", Fours, 2, 40},
        {S, "44444", OnePair, 1, 8},
        {T, "44444", OnePair, 3, 24},
        {S, "44444", TwoPairs, 1, 16},
        {T, "44444", TwoPairs, 1, 16},
        {S, "44444", ThreeOfAKind, 1, 12},
        {A, "44444", ThreeOfAKind, 1, 20},
        {K, "44444", ThreeOfAKind, 1, 20},
        {T, "44444", ThreeOfAKind, 1, 20},
        {S, "44444", FourOfAKind, 1, 16},
        {A, "44444", FourOfAKind, 1, 20},
        {K, "44444", FourOfAKind, 1, 20},
        {T, "44444", FourOfAKind, 3, 60},
        {S, "44444", FullHouse, 1, 0},
        {A, "44444", FullHouse, 1, 0},
        {K, "44444", FullHouse, 1, 0},
        {T, "44444", FullHouse, 2, 0},
        {S, "44444", Yahtzee, 1, 50},
        {A, "44444", Yahtzee, 1, 50},
        {K, "44444", Yahtzee, 1, 70},
        {T, "44444", Yahtzee, 1, 50},
        {T, "44444", Yahtzee, 2, 100},
        {T, "44444", Yahtzee, 3, 150},
        {K, "44444", TwoPairColor, 1, 20},
        {K, "44444", Flush, 1, 35},
        {K, "44444", ColorHouse, 1, 0},
        // Six equal dice.
        {M, "222222", FullHouse, 1, 12},
        {M, "222222", Villa, 1, 12},
        {M, "222222", Tower, 1, 12},
        {M, "222222", ThreePairs, 1, 12},
        {M, "222222", FiveOfAKind, 1, 12},
        {M, "222222", TwoPairs, 1, 8},
        {M, "222222", OnePair, 1, 4},
        {M, "222222", Yahtzee, 1, 100},
        // Four below a pair replace the pair; sums run over all six dice.
        {M, "553333", TwoPairs, 1, 12},
        {M, "553333", Tower, 1, 22},
        {M, "553333", FullHouse, 1, 22},
        {M, "553333", Villa, 1, 0},
        {M, "553333", ThreePairs, 1, 22},
        {M, "666112", FullHouse, 1, 22},
        {M, "666112", ThreeOfAKind, 1, 22},
        {M, "666112", TwoPairs, 1, 14},
        {M, "555551", FullHouse, 1, 0},
        {M, "555551", FiveOfAKind, 1, 26},
        {M, "333444", Villa, 1, 21},
        {M, "333444", ThreePairs, 1, 0},
        {M, "665544", TwoPairs, 1, 22},
        {M, "665544", ThreePairs, 1, 30},
        {M, "444123", FullHouse, 1, 0},
        // Swedish of-a-kind counts only the equal dice.
        {S, "66555", OnePair, 1, 12},
        {S, "66555", TwoPairs, 1, 22},
        {S, "66555", ThreeOfAKind, 1, 15},
        {S, "66555", FullHouse, 1, 27},
        {S, "66662", ThreeOfAKind, 1, 18},
        {A, "66662", ThreeOfAKind, 1, 26},
        {S, "66662", FourOfAKind, 1, 24},
        {T, "66662", ThreeOfAKind, 2, 52},
        // Straights.
        {S, "23456", SmallStraight, 1, 0},
        {S, "23456", LargeStraight, 1, 20},
        {S, "12345", SmallStraight, 1, 15},
        {S, "12345", LargeStraight, 1, 0},
        {S, "12346", SmallStraight, 1, 0},
        {A, "12346", SmallStraight, 1, 30},
        {A, "12346", LargeStraight, 1, 0},
        {A, "12345", SmallStraight, 1, 30},
        {A, "12345", LargeStraight, 1, 40},
        {K, "54321", LargeStraight, 1, 35},
        {T, "12345", SmallStraight, 2, 60},
        {T, "23456", LargeStraight, 3, 120},
        {M, "123456", SmallStraight, 1, 30},
        {M, "123456", LargeStraight, 1, 40},
        {M, "123456", FullStraight, 1, 50},
        {M, "123466", SmallStraight, 1, 30},
        {M, "123466", LargeStraight, 1, 0},
        {M, "123466", FullStraight, 1, 0},
        // Kismet colours: black {1,6}, red {2,5}, green {3,4}.
        {K, "11663", TwoPairColor, 1, 17},
        {K, "22335", TwoPairColor, 1, 0},
        {K, "33344", TwoPairColor, 1, 17},
        {K, "33344", ColorHouse, 1, 37},
        {K, "33344", FullHouse, 1, 32},
        {K, "33355", FullHouse, 1, 34},
        {K, "33355", ColorHouse, 1, 0},
        {K, "25522", Flush, 1, 35},
        {K, "16663", Flush, 1, 0},
        {K, "44443", TwoPairColor, 1, 19},
        {K, "44443", ColorHouse, 1, 0},
        {K, "12345", TwoPairColor, 1, 0},
        // Chance and a single pair.
        {A, "12346", Chance, 1, 16},
        {T, "12346", Chance, 3, 48},
        {S, "11234", TwoPairs, 1, 0},
        {M, "113456", TwoPairs, 1, 0},
        {S, "11234", OnePair, 1, 2},
        {T, "11234", TwoPairs, 2, 0},
    };
    for (const PointsCase& c : cases) {
        const GameState state = Thrown(c.rules, c.dice);
        // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row; the
        // message carries the row's data because the line number is the same for all.
        EXPECT_EQ(CategoryPoints(state, c.category, c.column), c.points)
            << NameOf(c.rules) << ", dice " << c.dice << ", " << InfoOf(c.category).caption << " in column "
            << c.column;
    }
}

TEST(CategoryValues, KismetTestsAndFullStraightReadFixedDice) {
    // Die 6 takes part in the Maxi categories only: the colour tests look at dice 1..5.
    GameState maxi = Thrown(RuleSet::Maxi, "255223");
    // Dice 1..5 are 2, 5, 5, 2, 2: all red, three of one face and two of the other. The green 3 on
    // die 6 would spoil both tests if it were read.
    EXPECT_TRUE(IsFlush(maxi));
    EXPECT_TRUE(IsColorHouse(maxi));
    EXPECT_FALSE(IsTwoPairColor(Thrown(RuleSet::Maxi, "123455")));

    // Under five dice the Full Straight test still reads die 6, blank or left over from Maxi.
    GameState american = Thrown(RuleSet::American, "12345");
    EXPECT_FALSE(IsFullStraight(american));
    american.Dice[6] = 6;
    // The 6 on die 6 completes 1..6 although DiceCount is 5.
    EXPECT_TRUE(IsFullStraight(american));
    // The sum and the upper section do stop at DiceCount: 1 + 2 + 3 + 4 + 5 = 15 rather than 21,
    // and the 6 on die 6 earns nothing as Sixes.
    EXPECT_EQ(DiceSum(american), 15);
    EXPECT_EQ(UpperValue(american, 6), 0);
}

using CategoryPointsDeathTest = ::testing::Test;

// EXPECT_DEATH runs its statement in a child process and matches the text against what that
// process writes to stderr, so the wording of the messages is part of the test. The numbers in
// them are enum values: OnePair is 6, after the six upper categories from 0, and American is 1.
TEST(CategoryPointsDeathTest, StopsForACategoryOffTheCardOrAColumnOutsideIt) {
    const GameState american = Thrown(RuleSet::American, "12345");
    EXPECT_DEATH(CategoryPoints(american, Category::OnePair, 1), "category 6 is not on the card of rule set 1");
    EXPECT_DEATH(CategoryPoints(Thrown(RuleSet::Swedish, "12345"), Category::Flush, 1), "not on the card");
    EXPECT_DEATH(CategoryPoints(Thrown(RuleSet::Triple, "12345"), Category::ThreePairs, 1), "not on the card");
    EXPECT_DEATH(CategoryPoints(Thrown(RuleSet::Kismet, "12345"), Category::FullStraight, 1), "not on the card");
    // Columns count from 1 up to the rule set's own number, so 2 is already outside for American
    // while Triple goes up to 3.
    EXPECT_DEATH(CategoryPoints(american, Category::Chance, 2), "column index 2 outside 1..1");
    EXPECT_DEATH(CategoryPoints(american, Category::Chance, 0), "column index 0 outside 1..1");
    EXPECT_DEATH(CategoryPoints(Thrown(RuleSet::Triple, "12345"), Category::Chance, 4), "column index 4 outside 1..3");
}

// --- Every throw against the rules restated from the dice themselves -------------------------

// A throw described without face counts: the dice in order, sorted high to low, the distinct
// faces, and the sizes of the groups of equal dice, largest first ({3, 2} is a full house).
struct Throw {
    std::vector<int> dice;
    std::vector<int> descending;
    std::set<int> faces;
    std::vector<int> groups;
    int sum = 0;

    // The initialisers rely on the order in which the members are declared: `dice` takes over the
    // argument first, then `descending` and `faces` copy from the member. Declaring either of them
    // before `dice` would read it before it is built.
    explicit Throw(std::vector<int> d) : dice(std::move(d)), descending(dice), faces(dice.begin(), dice.end()) {
        std::sort(descending.begin(), descending.end(), std::greater<>());
        // Each pass measures one run of equal dice, from i up to the first differing die j. For
        // 66555 the runs are 2 and 3, which the sort below turns into {3, 2}.
        for (std::size_t i = 0; i < descending.size();) {
            std::size_t j = i;
            while (j < descending.size() && descending[j] == descending[i]) ++j;
            groups.push_back(static_cast<int>(j - i));
            i = j;
        }
        std::sort(groups.begin(), groups.end(), std::greater<>());
        sum = std::accumulate(dice.begin(), dice.end(), 0);
    }

    int Showing(int face) const { return static_cast<int>(std::count(dice.begin(), dice.end(), face)); }
    // The comparison is exact and in order, so sizes are given largest first and must account for
    // every die: {4, 2} can match, {2, 4} cannot.
    bool GroupsAre(std::initializer_list<int> sizes) const { return groups == std::vector<int>(sizes); }
    bool Contains(std::initializer_list<int> run) const {
        // std::includes needs both ranges ascending. The set is, so `run` has to be written that
        // way too. Repeated faces do not matter: 123466 contains {1, 2, 3, 4}.
        return std::includes(faces.begin(), faces.end(), run.begin(), run.end());
    }
    bool IsPermutationOf(std::initializer_list<int> run) const {
        // The size check comes first because this form of std::is_permutation takes the second
        // range to be as long as the first, and would read past the end of a shorter `run`.
        return dice.size() == run.size() && std::is_permutation(dice.begin(), dice.end(), run.begin());
    }
};

// Faces f and 7 - f share a colour: {1,6}, {2,5}, {3,4}.
int ColorGroup(int face) { return std::min(face, 7 - face); }

int BestPair(const Throw& t) {
    int best = 0;
    // Compares every two dice and keeps the highest match: 66555 gives 2 * 6 = 12, and a throw
    // without equal dice gives 0.
    for (std::size_t i = 0; i < t.dice.size(); ++i)
        for (std::size_t j = i + 1; j < t.dice.size(); ++j)
            if (t.dice[i] == t.dice[j]) best = std::max(best, 2 * t.dice[i]);
    return best;
}

// Four or more of a face are two pairs of it, whatever else lies on the table; otherwise the
// best two different faces that each show at least twice.
int BestTwoPairs(const Throw& t) {
    // This goes before the search for two faces, since 553333 has to give 4 * 3 = 12 and not 10 +
    // 6 = 16. With at most six dice only one face can show four times, so the first hit is the
    // only one.
    for (int face = 1; face <= 6; ++face)
        if (t.Showing(face) >= 4) return 4 * face;
    int best = 0;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            if (a != b && t.Showing(a) >= 2 && t.Showing(b) >= 2) best = std::max(best, 2 * a + 2 * b);
    return best;
}

// The highest n equal dice lie next to each other in the descending order.
int OfAKind(const Throw& t, int n, RuleSet rules) {
    // In sorted dice, equal ends of a window of n mean that all of it is equal, and the first hit
    // has the highest face. For 66555 and n = 3 the windows 665 and 655 fail and 555 fits: 15 in
    // Swedish, the sum 27 in the other rule sets.
    for (std::size_t i = 0; i + n <= t.descending.size(); ++i)
        if (t.descending[i] == t.descending[i + n - 1]) return rules == RuleSet::Swedish ? n * t.descending[i] : t.sum;
    return 0;
}

bool TwoPairsOfOneColor(const Throw& t) {
    std::vector<int> paired;
    for (int face : t.faces)
        if (t.Showing(face) >= 2) paired.push_back(face);
    // Two different paired faces must share a colour: 33344 passes with 3 and 4, while 22335 fails
    // with 2 and 3. More than two paired faces cannot occur with Kismet's five dice.
    if (paired.size() == 2) return ColorGroup(paired[0]) == ColorGroup(paired[1]);
    // A single face counts as both pairs once it shows four times, as in 44443 or five equal dice.
    return paired.size() == 1 && t.Showing(paired[0]) >= 4;
}

bool ColorFullHouse(const Throw& t) {
    if (!t.GroupsAre({3, 2})) return false;
    // The group check leaves exactly two faces in the set, so its first and last are the triple
    // and the pair. Five equal dice form the group {5} and have already been turned away.
    return ColorGroup(*t.faces.begin()) == ColorGroup(*t.faces.rbegin());
}

bool OneColor(const Throw& t) {
    return std::all_of(t.dice.begin(), t.dice.end(), [&](int f) { return ColorGroup(f) == ColorGroup(t.dice[0]); });
}

bool FullHouseShape(const Throw& t) {
    if (t.dice.size() == 5) return t.GroupsAre({3, 2});
    // With six dice the odd die may be anything, and four and two, two triples or six equal dice
    // also count. Five equal dice and one other do not, which is why 555551 scores 0.
    return t.GroupsAre({3, 2, 1}) || t.GroupsAre({4, 2}) || t.GroupsAre({3, 3}) || t.GroupsAre({6});
}

// Column-1 points, per rule set, written as the rules read rather than as the program computes them.
int ExpectedPoints(RuleSet rules, const Throw& t, Category category) {
    const bool swedish = rules == RuleSet::Swedish;
    const bool kismet = rules == RuleSet::Kismet;
    const bool maxi = rules == RuleSet::Maxi;
    switch (category) {
        case Category::Ones:
        case Category::Twos:
        case Category::Threes:
        case Category::Fours:
        case Category::Fives:
        case Category::Sixes: {
            // Relies on Ones to Sixes being the enum values 0 to 5.
            const int face = static_cast<int>(category) + 1;
            return face * t.Showing(face);
        }
        case Category::OnePair:
            return BestPair(t);
        case Category::TwoPairs:
            return BestTwoPairs(t);
        case Category::ThreePairs:
            return t.GroupsAre({2, 2, 2}) || t.GroupsAre({4, 2}) || t.GroupsAre({6}) ? t.sum : 0;
        case Category::TwoPairColor:
            return TwoPairsOfOneColor(t) ? t.sum : 0;
        case Category::ThreeOfAKind:
            // OfAKind settles the difference between rule sets: equal dice alone for Swedish, the
            // sum of all dice otherwise.
            return OfAKind(t, 3, rules);
        case Category::FourOfAKind:
            return OfAKind(t, 4, rules);
        case Category::FiveOfAKind:
            return OfAKind(t, 5, rules);
        case Category::SmallStraight:
            // Swedish straights need exactly these five faces, so 12346 is worth 0 here although
            // it holds four in a row.
            if (swedish) return t.IsPermutationOf({1, 2, 3, 4, 5}) ? 15 : 0;
            // Elsewhere four faces in a row are enough, whatever the remaining dice show, so a
            // large straight also scores as a small one.
            return t.Contains({1, 2, 3, 4}) || t.Contains({2, 3, 4, 5}) || t.Contains({3, 4, 5, 6}) ? 30 : 0;
        case Category::LargeStraight:
            if (swedish) return t.IsPermutationOf({2, 3, 4, 5, 6}) ? 20 : 0;
            if (!t.Contains({1, 2, 3, 4, 5}) && !t.Contains({2, 3, 4, 5, 6})) return 0;
            return kismet ? 35 : 40;
        case Category::FullStraight:
            return t.IsPermutationOf({1, 2, 3, 4, 5, 6}) ? 50 : 0;
        case Category::Flush:
            return OneColor(t) ? 35 : 0;
        case Category::ColorHouse:
            return ColorFullHouse(t) ? t.sum + 20 : 0;
        case Category::FullHouse:
            if (!FullHouseShape(t)) return 0;
            if (swedish || maxi) return t.sum;
            // What is left after Swedish and Maxi is Kismet with its bonus, and the flat 25 of
            // American and Triple.
            return kismet ? t.sum + 15 : 25;
        case Category::Villa:
            return t.GroupsAre({3, 3}) || t.GroupsAre({6}) ? t.sum : 0;
        case Category::Tower:
            return t.GroupsAre({4, 2}) || t.GroupsAre({6}) ? t.sum : 0;
        case Category::Chance:
            return t.sum;
        case Category::Yahtzee:
            // One group means that all dice are equal, be they five or six.
            if (t.groups.size() != 1) return 0;
            if (maxi) return 100;
            return kismet ? t.sum + 50 : 50;
    }
    // No case above returns less than 0, so -1 stands for a value without a case.
    return -1;
}

class EveryThrow : public ::testing::TestWithParam<RuleSet> {};

TEST_P(EveryThrow, ScoresAsTheRulesSay) {
    const RuleSet rules = GetParam();
    const int diceCount = DiceCountOf(rules);
    const int columns = InfoOf(rules).columns;
    // The highest score on any card: Yahtzee in Triple's third column is 3 * 50 = 150, Maxi's
    // Yahtzee is 100, and the other rule sets stay below that, Kismet with 30 + 50 = 80.
    const int limit = rules == RuleSet::Triple ? 150 : 100;
    int throws = 1;
    // 6^5 = 7776 throws with five dice, 6^6 = 46656 with six.
    for (int i = 0; i < diceCount; ++i) throws *= 6;

    for (int index = 0; index < throws; ++index) {
        std::string text;
        // Reads `index` as a number in base 6, lowest digit first, one digit per die. Index 7 is 1
        // + 1 * 6 and gives 22111. Every order of the same faces therefore turns up, so a result
        // that depends on the order of the dice would show.
        for (int rest = index, i = 0; i < diceCount; ++i, rest /= 6) text += static_cast<char>('1' + rest % 6);
        GameState state = Thrown(rules, text);
        // A face left on die 6 from an earlier Maxi game must not count under five dice.
        if (diceCount == 5) state.Dice[6] = 6;
        std::vector<int> dice;
        for (char c : text) dice.push_back(c - '0');
        const Throw t(std::move(dice));

        for (int c = 0; c < kCategoryCount; ++c) {
            const auto category = static_cast<Category>(c);
            // CategoryPoints ends the process for a category off the card, so those have to be
            // skipped before the call.
            if (!OnCard(rules, category)) continue;
            const int expected = ExpectedPoints(rules, t, category);
            for (int column = 1; column <= columns; ++column) {
                const int points = CategoryPoints(state, category, column);
                EXPECT_EQ(points, column * expected) << NameOf(rules) << ", dice " << text << ", "
                                                     << InfoOf(category).caption << " in column " << column;
                EXPECT_LE(points, limit) << NameOf(rules) << ", dice " << text << ", " << InfoOf(category).caption;
            }
            // Qualifies takes no column, so one check per category is enough: it must hold exactly
            // where the throw is worth something.
            EXPECT_EQ(Qualifies(state, category), expected > 0 || category == Category::Chance)
                << NameOf(rules) << ", dice " << text << ", " << InfoOf(category).caption << " is worth " << expected;
        }
        // One throw that disagrees says enough; the rest would repeat it thousands of times.
        if (HasFailure()) return;
    }
}

// Gives one test per rule set. The last argument builds the test's name, for which googletest
// accepts letters, digits and underscores, so the entries of NameOf must keep to these and differ
// from each other.
INSTANTIATE_TEST_SUITE_P(RuleSets, EveryThrow,
                         ::testing::Values(RuleSet::Swedish, RuleSet::American, RuleSet::Kismet, RuleSet::Maxi,
                                           RuleSet::Triple),
                         [](const ::testing::TestParamInfo<RuleSet>& info) { return std::string(NameOf(info.param)); });

}  // namespace
}  // namespace velkaro
