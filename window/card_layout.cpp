/*
 * Holds the pixel positions of the score card for each rule set and answers where a row stands. A
 * caller fetches a layout by rule set and passes it to the row functions, which compute tops from
 * the position of a category in that layout's row list. The tables are constant, so the returned
 * references and the spans inside them stay valid for the whole run.
 */
#include "window/card_layout.h"

#include "game/checked_array.h"

namespace velkaro {
namespace {

using C = Category;

// The order of these lists is the order on screen: CellTop turns the index in the list into a
// pixel row, so moving an entry moves its cell.
constexpr std::array kSwedishRows{C::OnePair,       C::TwoPairs,  C::ThreeOfAKind, C::FourOfAKind, C::SmallStraight,
                                  C::LargeStraight, C::FullHouse, C::Chance,       C::Yahtzee};
constexpr std::array kAmericanRows{C::ThreeOfAKind, C::FourOfAKind, C::SmallStraight, C::LargeStraight,
                                   C::FullHouse,    C::Chance,      C::Yahtzee};
constexpr std::array kKismetRows{C::TwoPairColor, C::ThreeOfAKind, C::FourOfAKind, C::SmallStraight, C::LargeStraight,
                                 C::Flush,        C::FullHouse,    C::ColorHouse,  C::Chance,        C::Yahtzee};
constexpr std::array kMaxiRows{C::OnePair,     C::TwoPairs,      C::ThreePairs,    C::ThreeOfAKind, C::FourOfAKind,
                               C::FiveOfAKind, C::SmallStraight, C::LargeStraight, C::FullStraight, C::FullHouse,
                               C::Villa,       C::Tower,         C::Chance,        C::Yahtzee};

// Five dice stand 32 pixels apart; the sixth entry only fills the array.
constexpr std::array<int, kMaxDice> kFiveDice{7, 39, 71, 103, 135, 0};

// In the single-column layouts the frame starts 24 pixels below the card total row, the dice
// 5 pixels inside it, the button 34 below the dice and the client area 27 below the button.
// Maxi squeezes six dice into the same width; Triple shifts the dice area under its columns.
const std::array<CardLayout, kRuleSetCount> kLayouts{{
    {RuleSet::Swedish, kSwedishRows, {2, 376, 164, 381, kFiveDice, 7, 415, 168, 442}},
    {RuleSet::American, kAmericanRows, {2, 336, 164, 341, kFiveDice, 7, 375, 168, 402}},
    {RuleSet::Kismet, kKismetRows, {2, 396, 164, 401, kFiveDice, 7, 435, 168, 462}},
    {RuleSet::Maxi, kMaxiRows, {1, 476, 168, 481, {4, 31, 58, 85, 112, 139}, 7, 515, 168, 542}},
    {RuleSet::Triple, kSwedishRows, {34, 400, 164, 405, {39, 71, 103, 135, 167, 0}, 39, 439, 232, 467}},
}};

}  // namespace

const CardLayout& LayoutOf(RuleSet rules) {
    // The enum value is used directly as the index, so the entries of kLayouts must stand in the
    // order of RuleSet. The rules field of an entry is not compared here.
    const auto index = static_cast<long long>(rules);
    if (index < 0 || index >= kRuleSetCount) IndexViolation("RuleSet", index, 0, kRuleSetCount - 1);
    return kLayouts[static_cast<std::size_t>(index)];
}

int CellTop(const CardLayout& layout, Category category) {
    const int index = static_cast<int>(category);
    // Upper categories are placed by enum value alone, without a look at the layout: Sixes, with
    // index 5, lands at 8 + 20 * 5 = 108.
    if (index <= static_cast<int>(Category::Sixes)) return kUpperFirstTop + kRowPitch * index;
    // Chance is row 5 of the American list, so its top is 172 + 20 * 5 = 272; in the Swedish list
    // it is row 7, at 312.
    for (std::size_t row = 0; row < layout.lowerRows.size(); ++row) {
        if (layout.lowerRows[row] == category) return kLowerFirstTop + kRowPitch * static_cast<int>(row);
    }
    return -1;
}

// Nine Swedish rows put the total at 172 + 180 = 352. The frame tops in kLayouts are written out
// as numbers, so a longer or shorter row list needs new ones there.
int TotalTop(const CardLayout& layout) {
    return kLowerFirstTop + kRowPitch * static_cast<int>(layout.lowerRows.size());
}

// Gives -1 for a lower category that the Swedish list lacks, such as Flush.
int FixedColumnTop(Category category) { return CellTop(LayoutOf(RuleSet::Swedish), category); }

}  // namespace velkaro
