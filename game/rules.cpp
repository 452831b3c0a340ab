/*
 * Keeps categories and rule sets as constant tables and answers questions about cards, bonuses and
 * codes from them. The two InfoOf functions check an enum value and then use it as an index, so
 * both tables must stay in enum order. The card, bonus and Triple row lookups build on them.
 * Booking codes are made and decoded here in two separate ranges, one for categories and one for
 * Triple cells.
 */
#include "game/rules.h"

#include "game/checked_array.h"

namespace velkaro {
namespace {

// The last two numbers are the booking code and the Triple row. Codes do not follow the table
// order: 2 Pair Color has 19, between 9 and 10, so a code cannot serve as an index.
constexpr std::array<CategoryInfo, kCategoryCount> kCategories{{
    {Category::Ones, "Poang1", "Label1", "Ones", 1, 0},
    {Category::Twos, "Poang2", "Label2", "Twos", 2, 1},
    {Category::Threes, "Poang3", "Label3", "Threes", 3, 2},
    {Category::Fours, "Poang4", "Label4", "Fours", 4, 3},
    {Category::Fives, "Poang5", "Label5", "Fives", 5, 4},
    {Category::Sixes, "Poang6", "Label6", "Sixes", 6, 5},
    {Category::OnePair, "Poang1par", "Label1par", "1 Pair", 7, 6},
    {Category::TwoPairs, "Poang2par", "Label2par", "2 Pairs", 8, 7},
    {Category::ThreePairs, "Poang3par", "Label3par", "3 Pairs", 9, -1},
    {Category::TwoPairColor, "Poang2ColorPair", "Label2ColorPair", "2 Pair Color", 19, -1},
    {Category::ThreeOfAKind, "PoangTretal", "LabelTretal", "3 of a Kind", 10, 8},
    {Category::FourOfAKind, "PoangFyrtal", "LabelFyrtal", "4 of a Kind", 11, 9},
    {Category::FiveOfAKind, "PoangFemtal", "LabelFemtal", "5 of a Kind", 12, -1},
    {Category::SmallStraight, "PoangLitenStege", "LabelLitenStege", "Small Straight", 13, 10},
    {Category::LargeStraight, "PoangStorStege", "LabelStorStege", "Large Straight", 14, 11},
    {Category::FullStraight, "PoangFullStraight", "LabelFullStraight", "Full Straight", 15, -1},
    {Category::Flush, "PoangFlush", "LabelFlush", "Flush", 20, -1},
    {Category::ColorHouse, "PoangColorHouse", "LabelColorHouse", "Color House", 21, -1},
    {Category::FullHouse, "PoangKok", "LabelKok", "Full House", 16, 12},
    {Category::Villa, "PoangVilla", "LabelVilla", "Villa (3 + 3)", 22, -1},
    {Category::Tower, "PoangTower", "LabelTower", "Tower (2 + 4)", 23, -1},
    {Category::Chance, "PoangChans", "LabelChans", "Chance", 17, 13},
    {Category::Yahtzee, "PoangYatzy", "LabelYatzy", "Yahtzee", 18, 14},
}};

// Which categories each card has, in Category order:
//                         1 2 3 4 5 6 1P 2P 3P 2C 3K 4K 5K SS LS FS Fl CH FH Vi To Ch Ya
constexpr std::array<bool, kCategoryCount> kSwedishCard{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1};
constexpr std::array<bool, kCategoryCount> kAmericanCard{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1};
constexpr std::array<bool, kCategoryCount> kKismetCard{1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1};
constexpr std::array<bool, kCategoryCount> kMaxiCard{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1};

// Steps must ascend, because BonusFor keeps the last one reached.
constexpr std::array<BonusStep, 3> kAmericanSteps{{{63, 35}, {71, 55}, {78, 75}}};

// The last number says how many bonus steps count. Swedish has one: if its {0, 0} fillers were
// read too, every sum would reach threshold 0 and the bonus of 50 would be overwritten with 0.
constexpr std::array<RuleSetInfo, kRuleSetCount> kRuleSets{{
    {RuleSet::Swedish, "SveRegler", "Yathzee (&Swedish)", 5, 1, "Score-Swedish",
     "HighScores (Swedish Yahtzee)", kSwedishCard, {{{63, 50}, {0, 0}, {0, 0}}}, 1},
    {RuleSet::American, "AmeRegler", "&Yathzee (American)", 5, 1, "Score-American",
     "HighScores (American Yahtzee)", kAmericanCard, kAmericanSteps, 3},
    {RuleSet::Kismet, "Kismet", "&Kismet", 5, 1, "Score-Kismet", "HighScores (Kismet)", kKismetCard,
     kAmericanSteps, 3},
    {RuleSet::Maxi, "Maxi", "&Maxi Yathzee", 6, 1, "Score-Maxi", "HighScores (Maxi Yahtzee)", kMaxiCard,
     {{{84, 85}, {92, 105}, {99, 125}}}, 3},
    // Triple's card is the Swedish one in each column; its steps are scaled by the column.
    {RuleSet::Triple, "Triple", "&Triple Yathzee", 5, 3, "Score-Triple", "HighScores (Triple Yahtzee)",
     kSwedishCard, kAmericanSteps, 3},
}};

constexpr std::array<RuleSet, kRuleSetCount> kMenuOrder{RuleSet::American, RuleSet::Swedish, RuleSet::Maxi,
                                                        RuleSet::Kismet, RuleSet::Triple};

// The inverse of the tripleRow column in kCategories, so the two must change together: 3 of a Kind
// stands at index 8 here and has row 8 there.
constexpr std::array<Category, kTripleCategoryRows> kTripleRowCategories{
    Category::Ones,         Category::Twos,        Category::Threes,        Category::Fours,
    Category::Fives,        Category::Sixes,       Category::OnePair,       Category::TwoPairs,
    Category::ThreeOfAKind, Category::FourOfAKind, Category::SmallStraight, Category::LargeStraight,
    Category::FullHouse,    Category::Chance,      Category::Yahtzee};

}  // namespace

DieColor ColorOfFace(int face) {
    switch (face) {
        case 1:
        case 6: return DieColor::Black;
        case 2:
        case 5: return DieColor::Red;
        case 3:
        case 4: return DieColor::Green;
    }
    // Reached for a face outside 1..6, including the 0 of a die not yet thrown.
    IndexViolation("face", face, 1, 6);
}

const CategoryInfo& InfoOf(Category category) {
    const auto index = static_cast<long long>(category);
    if (index < 0 || index >= kCategoryCount) IndexViolation("Category", index, 0, kCategoryCount - 1);
    return kCategories[static_cast<std::size_t>(index)];
}

const RuleSetInfo& InfoOf(RuleSet rules) {
    const auto index = static_cast<long long>(rules);
    if (index < 0 || index >= kRuleSetCount) IndexViolation("RuleSet", index, 0, kRuleSetCount - 1);
    return kRuleSets[static_cast<std::size_t>(index)];
}

std::span<const RuleSet, kRuleSetCount> RulesMenuOrder() { return kMenuOrder; }

bool IsValidRuleSet(int value) { return value >= 0 && value < kRuleSetCount; }

bool OnCard(RuleSet rules, Category category) {
    // Going through InfoOf for the category as well checks it before it indexes the onCard array.
    return InfoOf(rules).onCard[static_cast<std::size_t>(InfoOf(category).category)];
}

int CategoriesOnCard(RuleSet rules) {
    int count = 0;
    for (bool on : InfoOf(rules).onCard) count += on ? 1 : 0;
    // Triple has 15 categories in 3 columns, so 45 cells to book for each player.
    return count * InfoOf(rules).columns;
}

bool HasTripleRow(Category category) { return InfoOf(category).tripleRow >= 0; }

TripleRow TripleRowOf(Category category) {
    const int row = InfoOf(category).tripleRow;
    if (row < 0) IndexViolation("TripleRow of category", static_cast<long long>(category), 0, -1);
    return static_cast<TripleRow>(row);
}

Category CategoryOfTripleRow(int row) {
    // The sum rows 15..17 are refused too, since no category belongs to them.
    if (row < 0 || row >= kTripleCategoryRows) IndexViolation("TripleRow", row, 0, kTripleCategoryRows - 1);
    return kTripleRowCategories[static_cast<std::size_t>(row)];
}

int BonusFor(RuleSet rules, int column, int upperSum) {
    const RuleSetInfo& info = InfoOf(rules);
    if (column < 1 || column > info.columns) IndexViolation("column", column, 1, info.columns);
    const int scale = rules == RuleSet::Triple ? column : 1;
    int bonus = 0;
    for (int i = 0; i < info.bonusStepCount; ++i) {
        const BonusStep& step = info.bonusSteps[static_cast<std::size_t>(i)];
        // No early exit, so a higher step replaces a lower one. In Triple's column 2 the
        // thresholds are 126, 142 and 156; an upper sum of 145 passes the first two and earns 55 x
        // 2 = 110.
        if (upperSum >= step.threshold * scale) bonus = step.bonus * scale;
    }
    return bonus;
}

int BookingCode(Category category) { return InfoOf(category).bookingCode; }

std::optional<Category> CategoryOfBookingCode(int code) {
    // A search, as codes are not in table order. Code 0 and the Triple codes match no entry and
    // give nullopt.
    for (const CategoryInfo& info : kCategories)
        if (info.bookingCode == code) return info.category;
    return std::nullopt;
}

int TripleBookingCode(int column, int row) {
    if (column < 1 || column > kTripleColumns) IndexViolation("column", column, 1, kTripleColumns);
    if (row < 0 || row >= kTripleCategoryRows) IndexViolation("TripleRow", row, 0, kTripleCategoryRows - 1);
    // Columns take 31..45, 51..65 and 71..85, all above the single-column codes 1..23, so a code
    // alone tells which kind of cell was booked.
    return 20 * column + 11 + row;
}

std::optional<TripleCell> TripleCellOfBookingCode(int code) {
    const int column = (code - 11) / 20;
    const int row = code - 11 - 20 * column;
    // Code 57 gives column 46 / 20 = 2 and row 57 - 11 - 40 = 6, 1 Pair. Code 46 falls in the gap
    // between columns: column 1 with row 15, which the row test rejects.
    if (code < 31 || column < 1 || column > kTripleColumns || row < 0 || row >= kTripleCategoryRows)
        return std::nullopt;
    return TripleCell{column, row};
}

int DiceFaceIndex(int face, bool held, RuleSet rules) {
    if (face < 0 || face > 6) IndexViolation("Dice face", face, 0, 6);
    if (face == 0) return 0;
    // A held 4 under Kismet is 4 + 6 + 12 = 22. The highest result, 24, is the last of the 25
    // pictures.
    return face + (held ? 6 : 0) + (rules == RuleSet::Kismet ? 12 : 0);
}

}  // namespace velkaro
