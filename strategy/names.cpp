/*
 * Maps enumerators to their spellings and back through arrays indexed by enumerator value; both
 * directions read the same array, so a spelling given out is also found again.
 */
#include "strategy/names.h"

#include <array>

namespace velkaro::strategy {
namespace {

constexpr std::array<std::string_view, kRuleSetCount> kRuleSetNames{"swedish", "american", "kismet", "maxi", "triple"};
// A name's position is its enumerator's value, so the order must follow the enum; a missing entry
// would still compile and leave the last name empty.
constexpr std::array<std::string_view, kCategoryCount> kCategoryNames{
    "Ones",        "Twos",          "Threes",        "Fours",        "Fives",        "Sixes",
    "OnePair",     "TwoPairs",      "ThreePairs",    "TwoPairColor", "ThreeOfAKind", "FourOfAKind",
    "FiveOfAKind", "SmallStraight", "LargeStraight", "FullStraight", "Flush",        "ColorHouse",
    "FullHouse",   "Villa",         "Tower",         "Chance",       "Yahtzee"};

}  // namespace

std::string_view RuleSetName(RuleSet rules) { return kRuleSetNames[static_cast<std::size_t>(InfoOf(rules).rules)]; }

// Matches the exact spelling, case included: "american" is found at index 1, "American" gives
// nullopt.
std::optional<RuleSet> RuleSetNamed(std::string_view name) {
    for (int r = 0; r < kRuleSetCount; ++r)
        if (kRuleSetNames[static_cast<std::size_t>(r)] == name) return static_cast<RuleSet>(r);
    return std::nullopt;
}

std::string_view CategoryName(Category category) {
    return kCategoryNames[static_cast<std::size_t>(InfoOf(category).category)];
}

std::optional<Category> CategoryNamed(std::string_view name) {
    for (int c = 0; c < kCategoryCount; ++c)
        if (kCategoryNames[static_cast<std::size_t>(c)] == name) return static_cast<Category>(c);
    return std::nullopt;
}

}  // namespace velkaro::strategy
