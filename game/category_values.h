#pragma once
// What each category is worth for the dice on the table. Side-effect-free functions of
// `Dice`, `DiceCount` and `ActiveRules`; they read nothing else of the state.
//
// Precondition of every function: the dice of the turn have been thrown, i.e. dice
// 1..DiceCount each show 1..6. The three Kismet tests read dice 1..5 and IsFullStraight dice
// 1..6 whatever DiceCount is; their results count only under the rule set that has them.
//
// Value rules in short (the full table is in rules.h's comment and CategoryPoints):
//   TwoPairsValue: faces 6 down to 1; a face with 2 or 3 dice adds a pair (2 x f) while fewer
//     than two were found; a face with 4+ dice replaces everything with 4 x f. Two pairs or 0.
//   OfAKindValue(n): highest face with n+ dice; Swedish scores n x face, the others the dice sum.
//   Straights: Swedish small = 1-5, large = 2-6; elsewhere small = any run of four, large =
//     1-5 or 2-6. Full house: (one triple and an exact pair) or two triples or six equal.

#include <array>

#include "game/game_state.h"

namespace velkaro {

using FaceCountTable = std::array<int, 7>;  // [face 1..6]; index 0 unused

FaceCountTable FaceCounts(const GameState& state);
int DiceSum(const GameState& state);
int UpperValue(const GameState& state, int face);  // face 1..6
int OnePairValue(const GameState& state);
int TwoPairsValue(const GameState& state);
int OfAKindValue(const GameState& state, int n);   // n = 3, 4 or 5

bool IsThreePairs(const GameState& state);
bool IsTwoPairColor(const GameState& state);
bool IsFlush(const GameState& state);
bool IsSmallStraight(const GameState& state);
bool IsLargeStraight(const GameState& state);
bool IsFullStraight(const GameState& state);
bool IsFullHouse(const GameState& state);
bool IsColorHouse(const GameState& state);
bool IsVilla(const GameState& state);
bool IsTower(const GameState& state);
bool IsYahtzee(const GameState& state);

// Points that booking `category` in `column` stores (column 1 outside Triple; under Triple
// the column multiplies). 0 when the dice do not fit. The category must be on the card of
// ActiveRules; asking for one that is not is a programming error and aborts.
int CategoryPoints(const GameState& state, Category category, int column);

// Whether the dice fit the category at all: Chance always; value categories when their value
// is at least 1; the others when their test holds.
bool Qualifies(const GameState& state, Category category);

}  // namespace velkaro
