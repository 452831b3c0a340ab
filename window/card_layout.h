#pragma once
// Where the controls of the score card stand, in pixels of the window's client area.
//
// Six upper rows, the upper sum and the bonus never move. Below the bonus each rule set shows
// its own rows, 20 pixels apart without gaps, then the card total; the dice frame, the dice and
// the Throw button follow, and the client area ends below the button. Rows a rule set does not
// use are hidden where they stand. Triple adds two more columns whose cells stand at the
// Swedish tops, and a grand total row below the card total.

#include <array>
#include <span>

#include "game/rules.h"

namespace velkaro {

inline constexpr int kCellWidth = 40;
inline constexpr int kCellHeight = 20;
inline constexpr int kRowPitch = 20;
inline constexpr int kCaptionDrop = 2;  // a caption sits this much lower than its cell
inline constexpr int kCaptionLeft = 8;
inline constexpr int kCaptionWidth = 92;
inline constexpr int kCaptionHeight = 16;
// The straights' captions are the longest and get a wider box.
inline constexpr int kWideCaptionLeft = 4;
inline constexpr int kWideCaptionWidth = 100;
inline constexpr int kSixesCaptionHeight = 14;
inline constexpr std::array<int, kTripleColumns> kColumnLeft{104, 144, 184};

inline constexpr int kUpperFirstTop = 8;  // Poang1; Poang6 at 108
inline constexpr int kUpperSumTop = 128;
inline constexpr int kBonusTop = 148;
inline constexpr int kLowerFirstTop = 172;

inline constexpr int kMenuBevelHeight = 4;
inline constexpr int kDiceFrameHeight = 36;
inline constexpr int kDieSize = 26;
inline constexpr int kThrowWidth = 153;
inline constexpr int kThrowHeight = 24;

inline constexpr int kGrandTotalCaptionLeft = 8;
inline constexpr int kGrandTotalCaptionTop = 374;
inline constexpr int kGrandTotalLeft = 104;
inline constexpr int kGrandTotalTop = 372;
inline constexpr int kGrandTotalWidth = 120;

struct DiceArea {
    int frameLeft, frameTop, frameWidth;
    int diceTop;
    std::array<int, kMaxDice> diceLefts;  // entries beyond the rule set's dice are unused
    int throwLeft, throwTop;
    int clientWidth, clientHeight;
};

struct CardLayout {
    RuleSet rules;
    std::span<const Category> lowerRows;  // the rows below the bonus, top to bottom
    DiceArea dice;
};

const CardLayout& LayoutOf(RuleSet rules);

// Cell top of a category under a layout, or -1 when the layout does not show it.
int CellTop(const CardLayout& layout, Category category);
// The card total row follows the last lower row.
int TotalTop(const CardLayout& layout);
// Cells of columns 2 and 3 never move: they stand at the Swedish tops.
int FixedColumnTop(Category category);

}  // namespace velkaro
