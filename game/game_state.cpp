/*
 * Lets callers ask about a cell without knowing its storage: Triple keeps cells by row and column,
 * the other rule sets by category and player.
 */
#include "game/game_state.h"

namespace velkaro {

bool GameState::CellFree(Category category, int column, int player) const {
    if (ActiveRules == RuleSet::Triple) {
        if (!HasTripleRow(category)) return false;
        return TripleFree[TripleRowOf(category)][column][player];
    }
    return column == 1 && CategoryFree[player][category];
}

std::int32_t GameState::CellPoints(Category category, int column, int player) const {
    if (ActiveRules == RuleSet::Triple) {
        if (!HasTripleRow(category)) return 0;
        return TriplePoints[TripleRowOf(category)][column][player];
    }
    return column == 1 ? Points[category][player] : 0;
}

int GameState::BookingPlayer() const {
    if (PlayerCount < 2) return CurrentPlayer;
    // With three players and player 1 to move, the last booking was player 3's.
    return CurrentPlayer == 1 ? PlayerCount : CurrentPlayer - 1;
}

}  // namespace velkaro
