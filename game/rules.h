#pragma once
// The five rule sets, as data.
//
// Every rule set: up to three throws a turn, holds between throws, one booking ends the turn;
// a category the dice do not fit books 0. Throws not taken are lost.
//   Swedish  5 dice, 15 categories (the upper six, 1 Pair, 2 Pairs, 3 and 4 of a Kind scored as
//            the equal dice only, Small Straight 1-5 = 15, Large Straight 2-6 = 20, Full House =
//            sum, Chance, Yahtzee 50); bonus 50 at an upper sum of 63.
//   American 5 dice, 13 categories (no pair rows; of-a-kind = sum of all dice, straights are runs
//            of four (30) and five (40), Full House 25, Yahtzee 50); bonus 35/55/75 at 63/71/78.
//   Kismet   5 dice coloured black {1,6}, red {2,5}, green {3,4}; American plus 2 Pair Color,
//            Flush (35) and Color House (sum + 20); Large Straight 35, Full House sum + 15,
//            Yahtzee sum + 50; the American bonus steps.
//   Maxi     6 dice, 20 categories: Swedish plus 3 Pairs, 5 of a Kind, Full Straight (50),
//            Villa (3 + 3) and Tower (2 + 4); sums over all six dice; Yahtzee 100;
//            bonus 85/105/125 at 84/92/99.
//   Triple   5 dice, the Swedish 15 categories in three columns scoring 1x, 2x and 3x the
//            American value; each column has the American steps times its multiplier.
// The booking code of a single-column cell is its category's `bookingCode` (1..23); a Triple
// cell's code is 20 x column + 11 + its TripleRow (31..85). 0 means nothing to undo.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velkaro {

enum class RuleSet : std::int32_t { Swedish = 0, American = 1, Kismet = 2, Maxi = 3, Triple = 4 };
inline constexpr int kRuleSetCount = 5;

enum class Category : std::int32_t {
    Ones = 0, Twos, Threes, Fours, Fives, Sixes,
    OnePair, TwoPairs, ThreePairs, TwoPairColor,
    ThreeOfAKind, FourOfAKind, FiveOfAKind,
    SmallStraight, LargeStraight, FullStraight,
    Flush, ColorHouse, FullHouse, Villa, Tower,
    Chance, Yahtzee,
};
inline constexpr int kCategoryCount = 23;

enum class TripleRow : std::int32_t {
    Ones = 0, Twos, Threes, Fours, Fives, Sixes,
    OnePair, TwoPairs, ThreeOfAKind, FourOfAKind,
    SmallStraight, LargeStraight, FullHouse, Chance, Yahtzee,
    UpperSumRow = 15, BonusRow = 16, ColumnTotalRow = 17,
};
inline constexpr int kTripleRowCount = 18;
inline constexpr int kTripleCategoryRows = 15;  // rows 0..14 are bookable

inline constexpr int kMaxPlayers = 6;
inline constexpr int kMaxDice = 6;
inline constexpr int kThrowsPerTurn = 3;
inline constexpr int kHighScoreRanks = 10;
inline constexpr int kTripleColumns = 3;
inline constexpr int kDicePictureCount = 25;
inline constexpr int kPlayerNameMaxLength = 35;

// Kismet colour class of a face.
enum class DieColor { Black, Red, Green };
DieColor ColorOfFace(int face);  // face 1..6

struct CategoryInfo {
    Category category;
    std::string_view cell;     // column 1 score cell, e.g. "PoangKok"
    std::string_view label;    // caption label, e.g. "LabelKok"
    std::string_view caption;  // e.g. "Full House"
    int bookingCode;           // LastBooked code in a single-column rule set, 1..23
    int tripleRow;             // row under Triple, or -1 when Triple has no such row
};

struct BonusStep {
    int threshold;
    int bonus;
};

struct RuleSetInfo {
    RuleSet rules;
    std::string_view menuItem;          // object name of the Rules menu item
    std::string_view menuCaption;       // its caption, with the access key
    int diceCount;
    int columns;
    std::string_view highScoreSection;  // configuration section of its top ten
    std::string_view highScoreCaption;  // caption of the high-score dialog's group box
    std::array<bool, kCategoryCount> onCard;
    std::array<BonusStep, 3> bonusSteps;  // ascending; unused steps have threshold 0
    int bonusStepCount;
};

// The category table, in Category order. Aborts on an index outside 0..22.
const CategoryInfo& InfoOf(Category category);
// The rule-set table. Aborts on a value outside 0..4.
const RuleSetInfo& InfoOf(RuleSet rules);
// Menu order of the Rules submenu.
std::span<const RuleSet, kRuleSetCount> RulesMenuOrder();

bool IsValidRuleSet(int value);
bool OnCard(RuleSet rules, Category category);
int CategoriesOnCard(RuleSet rules);

// The categories with a Triple row, and back. TripleRowOf aborts for a category without one.
bool HasTripleRow(Category category);
TripleRow TripleRowOf(Category category);
Category CategoryOfTripleRow(int row);  // row 0..14

// Bonus of an upper sum: the highest step reached, or 0. `column` is 1..3 and matters under
// Triple only, where thresholds and bonuses are the American ones times the column.
int BonusFor(RuleSet rules, int column, int upperSum);

// LastBooked codes, both ways.
int BookingCode(Category category);                       // 1..23
std::optional<Category> CategoryOfBookingCode(int code);  // none unless 1..23
int TripleBookingCode(int column, int row);               // column 1..3, row 0..14 -> 31..85
struct TripleCell {
    int column;
    int row;
};
std::optional<TripleCell> TripleCellOfBookingCode(int code);  // none unless a Triple code

// Index into the 25 dice pictures: 0 for a die without a value, else the face, plus 6 when held,
// plus 12 under Kismet.
int DiceFaceIndex(int face, bool held, RuleSet rules);

}  // namespace velkaro
