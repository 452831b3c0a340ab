#pragma once
// What online play needs of the main window, and no more: the table's game (OnlineGame) and the
// hosting and joining of tables (OnlineLobby) work through this interface, which TForm1
// implements. They never see the window's class.

#include <memory>

#include "game/game_state.h"
#include "game/move.h"
#include "game/saved_game.h"

class QWidget;

namespace velkaro {

namespace online {
class OnlineTable;
}  // namespace online
class Configuration;
class OnlineConnection;
class StrategyService;
class TablePlay;

class TableHost {
public:
    virtual ~TableHost() = default;

    // The window's game state, which a table's game writes its rule set and seats into.
    virtual GameState& State() = 0;
    // This machine's own rule set and seats, which the online dialogs offer (see TForm1).
    virtual GameState OwnSetup() const = 0;
    virtual Configuration& Config() = 0;
    // The window's play at a table: whether it plays one, whether its game goes on, and the
    // table's game itself (none outside a table).
    virtual const TablePlay& PlayAtTable() const = 0;
    virtual OnlineConnection& Online() = 0;
    virtual StrategyService& Strategy() = 0;
    // The window as the parent of the online dialogs and the lobby, and the width that a note
    // below the card takes.
    virtual QWidget* DialogParent() = 0;
    virtual int CardWidth() const = 0;
    // Whether the help window is open: it pauses the display of moves as a modal dialog does.
    virtual bool HelpShown() const = 0;
    // Below the card (see TForm1::ShowBelowCard).
    virtual void ShowBelowCard(QWidget* widget) = 0;
    virtual void RemoveBelowCard(QWidget* widget) = 0;

    // The table whose seats are set is played in the window from now on.
    virtual void PlayOnline(std::unique_ptr<online::OnlineTable> table) = 0;

    // The game on the card: laid out for State().ActiveRules; begun afresh with the seats in
    // State(); put in place as `game` (its end, if over, counts as seen); a move of the table made
    // for the seat on turn (TForm1::ApplyMove); after the seats' players changed, the players'
    // window shown anew; after any of these, what follows a change of the game (the computer
    // seats, the end's standings).
    virtual void ApplyLayout() = 0;
    virtual void NewTableGame() = 0;
    virtual void RestoreTableGame(const SavedGame& game) = 0;
    virtual bool ApplyMove(const Move& move) = 0;
    virtual void ClosePlayersWindow() = 0;
    virtual void RefreshPlayers() = 0;
    virtual void GameMoved() = 0;
    // After the table's game started or stopped: whose turn the controls serve, and the menu's
    // table items.
    virtual void ShowWhoseTurn() = 0;
    virtual void UpdateTableItems() = 0;
};

}  // namespace velkaro
