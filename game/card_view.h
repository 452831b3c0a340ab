#pragma once
// What the window shows, as pure functions of the state; the window applies them and the
// tests compare them.

#include <array>
#include <optional>
#include <string>

#include "game/display.h"
#include "game/game_state.h"

namespace velkaro {

// The current player's card. Free cells are empty, booked cells show their points ("0" for a
// scratch), sums always show their value. Only the cells and captions of the card of
// ActiveRules are written; under Triple a caption is enabled while any of its three cells is free.
CardView CardContents(const GameState& state);
// The same for any player (1..6): what their card shows, whoever's turn it is.
CardView CardContentsOf(const GameState& state, int player);

// Whether the category is free for the player: under Triple, in at least one column.
bool CategoryFreeForPlayer(const GameState& state, Category category, int player);

// Bold captions after a throw: free for the current player and the dice fit. Only meaningful
// once the turn has thrown.
HintMarks HintsFor(const GameState& state);

// What booking each cell now would store, [category][column - 1]: CategoryPoints of the dice on
// the table for the current player's free cells of the card in force (under Triple with the
// column's multiplier), 0 for a scratch. Booked cells and cells off the card have none, and no
// cell has any before the turn's first throw or once the game is over.
using CellPoints = std::array<std::array<std::optional<int>, kTripleColumns>, kCategoryCount>;
CellPoints PointsBeforeBooking(const GameState& state);

// The players' score window as the state stands (names, CardTotal, the current player bold).
PlayersView PlayersContentsOf(const GameState& state);

// The name that the high-score name box takes for the player: the player's name when it has at
// least two characters, else nothing (the box keeps its last text).
std::optional<std::string> NamePrefill(const GameState& state, int player);

}  // namespace velkaro
