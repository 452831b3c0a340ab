#pragma once
// CellCursor: the cell that the keyboard points at on the card of the player on turn. The
// arrow keys and Tab move it over that player's free cells, Enter or Space books the cell it
// marks. It holds no widget: the card and the table view draw the mark from Marked().
//
// Order of the cells: the card's rows from top to bottom (the six upper rows, then the rule
// set's lower rows), and within a row its columns from left to right (three under Triple).
//   Next, Previous  the next free cell in that order, wrapping round at either end (Tab, Shift+Tab)
//   Down, Up        the nearest free cell below or above in the same column; in no other column
//   Right, Left     the nearest free cell to the right or left in the same row
// With no cell marked, Next, Down and Right mark the first free cell, Previous, Up and Left the
// last. A step that finds no cell leaves the mark where it is.

#include <optional>
#include <vector>

#include "game/game_state.h"
#include "game/move.h"

namespace velkaro {

// The free cells of `player` in the order above.
std::vector<Cell> FreeCellsInOrder(const GameState& state, int player);

class CellCursor {
public:
    enum class Step { Next, Previous, Down, Up, Right, Left };

    const std::optional<Cell>& Marked() const { return marked_; }

    // Moves the mark by `step` over the free cells of the player on turn; none while the game is
    // over. Whether the mark changed.
    bool Move(const GameState& state, Step step);
    // After a change of the game: a mark that no longer names a free cell of the player on turn
    // (the cell booked, the turn passed, another rule set, the game over) goes. Whether it went.
    bool Follow(const GameState& state);
    // Whether a mark was there to go.
    bool Clear();

private:
    std::optional<Cell> marked_;
    int seat_ = 0;  // the player on turn when the mark was set
};

}  // namespace velkaro
