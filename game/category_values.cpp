/*
 * Works out what the dice on the table are worth in a category. The scoring functions reduce the
 * dice to a table of how many show each face and ask simple questions of it, such as whether a
 * face appears at least three times. A constant table ties each category either to a function that
 * returns its value or to a yes/no test with one award per rule set. CategoryPoints and Qualifies
 * both go through that table, so a change to a test affects booking and fit alike. No result is
 * kept between calls; the dice are counted afresh.
 */
#include "game/category_values.h"

#include <cstdio>

#include "game/checked_array.h"

namespace velkaro {
namespace {

// Counts of dice 1..diceCount. Slot 0 collects blank dice, so that the tests which read a
// fixed set of dice (die 6 under a five-dice rule set) see a blank die as matching nothing.
FaceCountTable CountFaces(const GameState& state, int diceCount) {
    // The braces zero the slots; the loop only increments, so it relies on starting from 0.
    FaceCountTable counts{};
    for (int die = 1; die <= diceCount; ++die) {
        const int face = state.Dice[die];
        // A face outside 0..6 would index past the seven slots, and std::array's operator[] makes
        // no check of its own.
        if (face < 0 || face > 6) IndexViolation("Dice face", face, 0, 6);
        ++counts[static_cast<std::size_t>(face)];
    }
    return counts;
}

// Unchecked access: callers must pass a face of 0..6. The loops here run over 1..6, and UpperValue
// checks its argument first.
int Count(const FaceCountTable& counts, int face) { return counts[static_cast<std::size_t>(face)]; }

// Both ends are inclusive, and duplicates or extra dice do no harm: 1 2 3 4 4 shows all of 1..4.
bool ShowsAll(const FaceCountTable& counts, int firstFace, int lastFace) {
    for (int face = firstFace; face <= lastFace; ++face)
        if (Count(counts, face) == 0) return false;
    return true;
}

// Exact match: four equal dice do not count as a pair here, unlike in FacesWithAtLeast.
bool SomeFaceHasExactly(const FaceCountTable& counts, int dice) {
    for (int face = 1; face <= 6; ++face)
        if (Count(counts, face) == dice) return true;
    return false;
}

// Counts faces, not groups of dice. For a threshold of 3, the dice 3 3 3 5 5 5 give 2, but six
// equal dice give 1, which is why the house tests ask about six of a kind separately.
int FacesWithAtLeast(const FaceCountTable& counts, int dice) {
    int faces = 0;
    for (int face = 1; face <= 6; ++face)
        if (Count(counts, face) >= dice) ++faces;
    return faces;
}

constexpr int kKismetDice = 5;
constexpr int kFullStraightDice = 6;

FaceCountTable KismetCounts(const GameState& state) { return CountFaces(state, kKismetDice); }

// What a test category pays when its test holds: a fixed amount, plus the dice sum for some.
struct Award {
    int fixed = 0;
    bool addsSum = false;
};
constexpr Award kOffCard{};
constexpr Award kSum{0, true};
constexpr Award Fixed(int points) { return {points, false}; }
// With SumPlus(15), the dice 3 3 3 4 4 pay 17 + 15 = 32.
constexpr Award SumPlus(int points) { return {points, true}; }

using ValueFunction = int (*)(const GameState&);
using TestFunction = bool (*)(const GameState&);

// A category is scored either by a value operation (already 0 when the dice do not fit) or by
// a test and the award of each rule set, in RuleSet order. Awards of rule sets whose card lacks
// the category are never read.
struct Scoring {
    Category category;
    // Exactly one of value and test is set. The callers look at value first and, when it is null,
    // call test without checking it, so a row with neither would crash.
    ValueFunction value;
    TestFunction test;
    std::array<Award, kRuleSetCount> awards;
};

constexpr Scoring ByValue(Category category, ValueFunction value) { return {category, value, nullptr, {}}; }
constexpr Scoring ByTest(Category category, TestFunction test, std::array<Award, kRuleSetCount> awards) {
    return {category, nullptr, test, awards};
}

// Lets Chance use the test form: the test cannot fail, so its award, the dice sum, is paid for
// whatever was thrown.
bool Always(const GameState&) { return true; }

// clang-format off
// Awards when the test holds:                        Swedish      American     Kismet       Maxi         Triple
constexpr std::array<Scoring, kCategoryCount> kScoring{{
    ByValue(Category::Ones, [](const GameState& s) { return UpperValue(s, 1); }),
    ByValue(Category::Twos, [](const GameState& s) { return UpperValue(s, 2); }),
    ByValue(Category::Threes, [](const GameState& s) { return UpperValue(s, 3); }),
    ByValue(Category::Fours, [](const GameState& s) { return UpperValue(s, 4); }),
    ByValue(Category::Fives, [](const GameState& s) { return UpperValue(s, 5); }),
    ByValue(Category::Sixes, [](const GameState& s) { return UpperValue(s, 6); }),
    ByValue(Category::OnePair, OnePairValue),
    ByValue(Category::TwoPairs, TwoPairsValue),
    ByTest(Category::ThreePairs, IsThreePairs,       {kOffCard,    kOffCard,    kOffCard,    kSum,        kOffCard}),
    ByTest(Category::TwoPairColor, IsTwoPairColor,   {kOffCard,    kOffCard,    kSum,        kOffCard,    kOffCard}),
    ByValue(Category::ThreeOfAKind, [](const GameState& s) { return OfAKindValue(s, 3); }),
    ByValue(Category::FourOfAKind, [](const GameState& s) { return OfAKindValue(s, 4); }),
    ByValue(Category::FiveOfAKind, [](const GameState& s) { return OfAKindValue(s, 5); }),
    ByTest(Category::SmallStraight, IsSmallStraight, {kSum,        Fixed(30),   Fixed(30),   Fixed(30),   Fixed(30)}),
    ByTest(Category::LargeStraight, IsLargeStraight, {kSum,        Fixed(40),   Fixed(35),   Fixed(40),   Fixed(40)}),
    ByTest(Category::FullStraight, IsFullStraight,   {kOffCard,    kOffCard,    kOffCard,    Fixed(50),   kOffCard}),
    ByTest(Category::Flush, IsFlush,                 {kOffCard,    kOffCard,    Fixed(35),   kOffCard,    kOffCard}),
    ByTest(Category::ColorHouse, IsColorHouse,       {kOffCard,    kOffCard,    SumPlus(20), kOffCard,    kOffCard}),
    ByTest(Category::FullHouse, IsFullHouse,         {kSum,        Fixed(25),   SumPlus(15), kSum,        Fixed(25)}),
    ByTest(Category::Villa, IsVilla,                 {kOffCard,    kOffCard,    kOffCard,    kSum,        kOffCard}),
    ByTest(Category::Tower, IsTower,                 {kOffCard,    kOffCard,    kOffCard,    kSum,        kOffCard}),
    ByTest(Category::Chance, Always,                 {kSum,        kSum,        kSum,        kSum,        kSum}),
    ByTest(Category::Yahtzee, IsYahtzee,             {Fixed(50),   Fixed(50),   SumPlus(50), Fixed(100),  Fixed(50)}),
}};
// clang-format on

const Scoring& ScoringOf(Category category) {
    const Scoring& scoring = kScoring[static_cast<std::size_t>(InfoOf(category).category)];
    // Rows are found by position, so a row inserted or moved out of enum order would score the
    // wrong category. Comparing the stored category turns that into an immediate stop.
    VELKARO_CHECK(scoring.category == category, "scoring table out of Category order");
    return scoring;
}

[[noreturn]] void NotOnCard(RuleSet rules, Category category) {
    // snprintf cuts a longer text at 96 bytes and still terminates it, so the message cannot
    // overrun the buffer.
    char message[96];
    std::snprintf(message, sizeof message, "category %d is not on the card of rule set %d", static_cast<int>(category),
                  static_cast<int>(rules));
    InvariantViolation(__FILE__, __LINE__, "OnCard(rules, category)", message);
}

}  // namespace

FaceCountTable FaceCounts(const GameState& state) { return CountFaces(state, state.DiceCount); }

int DiceSum(const GameState& state) {
    int sum = 0;
    for (int die = 1; die <= state.DiceCount; ++die) sum += state.Dice[die];
    return sum;
}

int UpperValue(const GameState& state, int face) {
    // Must come before Count, which would index the table unchecked.
    if (face < 1 || face > 6) IndexViolation("UpperValue face", face, 1, 6);
    // 5 5 5 2 1 gives 15 for face 5 and 0 for face 6; Qualifies treats that 0 as not fitting.
    return face * Count(FaceCounts(state), face);
}

int OnePairValue(const GameState& state) {
    const FaceCountTable counts = FaceCounts(state);
    // Searching downwards makes the first hit the best pair: 6 6 2 2 3 gives 12. Three or more of
    // a face also contain a pair.
    for (int face = 6; face >= 1; --face)
        if (Count(counts, face) >= 2) return 2 * face;
    return 0;
}

int TwoPairsValue(const GameState& state) {
    const FaceCountTable counts = FaceCounts(state);
    int pairs = 0;
    int value = 0;
    for (int face = 6; face >= 1; --face) {
        const int count = Count(counts, face);
        // The limit of two keeps the highest pairs when six dice hold three: 6 6 4 4 1 1 gives 12
        // + 8 = 20. A triple gives one pair, so 5 5 5 3 3 is 10 + 6 = 16.
        if ((count == 2 || count == 3) && pairs < 2) {
            ++pairs;
            value += 2 * face;
        }
        // Four or more of one face are two pairs of it and win over pairs found higher up.
        if (count >= 4) {
            // Setting the number to 2 also stops lower faces from adding more. For 6 6 2 2 2 2 the
            // 12 already collected is replaced by 8.
            pairs = 2;
            value = 4 * face;
        }
    }
    // A lone pair has left its points in value, so the number of pairs decides, not value itself.
    return pairs == 2 ? value : 0;
}

int OfAKindValue(const GameState& state, int n) {
    if (n < 3 || n > 5) IndexViolation("OfAKindValue n", n, 3, 5);
    const FaceCountTable counts = FaceCounts(state);
    for (int face = 6; face >= 1; --face) {
        if (Count(counts, face) < n) continue;
        // For n = 3, the dice 4 4 4 6 1 pay 12 under Swedish and 19 elsewhere. Surplus equal dice
        // do not raise the Swedish value: four fives still pay 15.
        return state.ActiveRules == RuleSet::Swedish ? n * face : DiceSum(state);
    }
    return 0;
}

bool IsThreePairs(const GameState& state) {
    const FaceCountTable counts = FaceCounts(state);
    int pairs = 0;
    for (int face = 1; face <= 6; ++face) {
        // Only even counts contribute. 2 2 2 2 5 5 makes 2 + 1 = 3 pairs, while two triples make
        // none.
        switch (Count(counts, face)) {
            case 2:
                pairs += 1;
                break;
            case 4:
                pairs += 2;
                break;
            case 6:
                pairs = 3;
                break;
            default:
                break;
        }
    }
    return pairs == 3;
}

bool IsTwoPairColor(const GameState& state) {
    const FaceCountTable counts = KismetCounts(state);
    // The first die in throw order that has a twin picks the first pair's face.
    int first = 0;
    for (int die = 1; die <= kKismetDice && first == 0; ++die) {
        const int face = state.Dice[die];
        // The face >= 1 test keeps blank dice out, since two blanks would otherwise look like a
        // pair in slot 0.
        if (face >= 1 && Count(counts, face) >= 2) first = face;
    }
    // Five dice can hold at most two faces that appear twice, so there is no choice to make
    // between candidates for the second pair.
    int second = 0;
    for (int face = 1; face <= 6; ++face)
        if (face != first && Count(counts, face) >= 2) second = face;
    if (first != 0 && second != 0) return ColorOfFace(first) == ColorOfFace(second);
    // Reached when there are not two different paired faces. Four or five equal dice then stand as
    // two pairs of one face, hence of one colour.
    return FacesWithAtLeast(counts, 4) > 0;
}

bool IsFlush(const GameState& state) {
    // Comparing every other die with die 1 is enough: if all match it, they match each other.
    const DieColor color = ColorOfFace(state.Dice[1]);
    for (int die = 2; die <= kKismetDice; ++die)
        if (ColorOfFace(state.Dice[die]) != color) return false;
    return true;
}

bool IsSmallStraight(const GameState& state) {
    const FaceCountTable counts = FaceCounts(state);
    if (state.ActiveRules == RuleSet::Swedish) return ShowsAll(counts, 1, 5);
    // The starts 1, 2 and 3 cover the runs 1-4, 2-5 and 3-6; a later start would run past face 6.
    for (int start = 1; start <= 3; ++start)
        if (ShowsAll(counts, start, start + 3)) return true;
    return false;
}

bool IsLargeStraight(const GameState& state) {
    const FaceCountTable counts = FaceCounts(state);
    if (ShowsAll(counts, 2, 6)) return true;
    return state.ActiveRules != RuleSet::Swedish && ShowsAll(counts, 1, 5);
}

bool IsFullStraight(const GameState& state) { return ShowsAll(CountFaces(state, kFullStraightDice), 1, 6); }

bool IsFullHouse(const GameState& state) {
    const FaceCountTable counts = FaceCounts(state);
    const int triples = FacesWithAtLeast(counts, 3);
    // With six dice, 4 + 2 passes through the first clause, because the four count as a triple and
    // the other pair is exact. A split of 5 + 1 fails all three clauses.
    return (triples == 1 && SomeFaceHasExactly(counts, 2)) || triples == 2 || SomeFaceHasExactly(counts, 6);
}

bool IsColorHouse(const GameState& state) {
    const FaceCountTable counts = KismetCounts(state);
    // Among five dice only one face can reach three, so the loop finds a single candidate.
    int triple = 0;
    for (int face = 1; face <= 6; ++face)
        if (Count(counts, face) >= 3) triple = face;
    if (triple == 0) return false;
    for (int face = 1; face <= 6; ++face)
        if (face != triple && Count(counts, face) >= 2) return ColorOfFace(face) == ColorOfFace(triple);
    // Five equal dice end here: no other face has the pair that would complete the house.
    return false;
}

bool IsVilla(const GameState& state) {
    const FaceCountTable counts = FaceCounts(state);
    // 4 + 2 is not enough, as the second face needs three dice too.
    return FacesWithAtLeast(counts, 3) >= 2 || SomeFaceHasExactly(counts, 6);
}

bool IsTower(const GameState& state) {
    const FaceCountTable counts = FaceCounts(state);
    // The counts are exact, so 5 + 1 and 3 + 3 fail; six equal dice are let in by the last clause.
    return (SomeFaceHasExactly(counts, 4) && SomeFaceHasExactly(counts, 2)) || SomeFaceHasExactly(counts, 6);
}

bool IsYahtzee(const GameState& state) {
    // Counts die 1 itself as well, so all dice in play must match it for the count to reach
    // DiceCount.
    int same = 0;
    for (int die = 1; die <= state.DiceCount; ++die)
        if (state.Dice[die] == state.Dice[1]) ++same;
    return same == state.DiceCount;
}

int CategoryPoints(const GameState& state, Category category, int column) {
    const RuleSet rules = state.ActiveRules;
    const RuleSetInfo& info = InfoOf(rules);
    // Must precede the scoring, since an award left at kOffCard would otherwise book a silent 0.
    if (!OnCard(rules, category)) NotOnCard(rules, category);
    if (column < 1 || column > info.columns) IndexViolation("column", column, 1, info.columns);
    // Outside Triple the only column is 1, so the column is the multiplier everywhere.
    const Scoring& scoring = ScoringOf(category);
    if (scoring.value != nullptr) return column * scoring.value(state);
    if (!scoring.test(state)) return 0;
    const Award& award = scoring.awards[static_cast<std::size_t>(rules)];
    // A full house in Triple column 2 pays 2 x 25 = 50. The multiplier covers the dice sum as well
    // as the fixed part.
    return column * (award.fixed + (award.addsSum ? DiceSum(state) : 0));
}

// Does not ask whether the category is on the card and reads no award, so true means only that the
// dice fit; callers must check the card themselves.
bool Qualifies(const GameState& state, Category category) {
    const Scoring& scoring = ScoringOf(category);
    return scoring.value != nullptr ? scoring.value(state) >= 1 : scoring.test(state);
}

}  // namespace velkaro
