/*
 * Builds the Score Sheet's contents afresh from a game state: the rule set's column count, the
 * seat on turn and one card per player.
 */
#include "game/sheet_view.h"

#include "game/card_view.h"

namespace velkaro {

SheetView SheetContents(const GameState& state) {
    SheetView view;
    view.rules = state.ActiveRules;
    view.playerCount = state.PlayerCount;
    view.columns = InfoOf(state.ActiveRules).columns;
    view.turn = state.GameOver ? 0 : state.CurrentPlayer;
    for (int p = 1; p <= state.PlayerCount; ++p) view.cards[static_cast<std::size_t>(p - 1)] = CardContentsOf(state, p);
    return view;
}

}  // namespace velkaro
