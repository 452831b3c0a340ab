#pragma once
// What the Score Sheet shows: every player's card side by side, as a pure function of the state.

#include <array>

#include "game/display.h"
#include "game/game_state.h"

namespace velkaro {

struct SheetView {
    RuleSet rules = RuleSet::American;
    int playerCount = 1;
    int columns = 1;  // per player: kTripleColumns under Triple, else 1
    int turn = 0;     // the seat whose turn it is, 0 once the game is over
    // [player - 1]: that player's card as the main window would show it (CardContentsOf); the
    // seats from playerCount + 1 on are left empty.
    std::array<CardView, kMaxPlayers> cards;
};

SheetView SheetContents(const GameState& state);

}  // namespace velkaro
