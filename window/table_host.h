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
    // This machine's own rule set and seats, which the online dialogs offer: the state as it
    // stands in a local game; at a table, the window's own setup kept while the table's game is on
    // the card (the table's seats are those of every machine at it).
    virtual GameState OwnSetup() const = 0;
    virtual Configuration& Config() = 0;
    // The window's play at a table: whether it plays one, whether its game goes on, and the
    // table's game itself (none outside a table).
    virtual const TablePlay& PlayAtTable() const = 0;
    // The connection to an XMPP server for online play, made at its first use (never at start-up).
    virtual OnlineConnection& Online() = 0;
    // The window's strategy engine, made at the first call (never at start-up); it lives as long
    // as the window and cancels its computation when the window goes.
    virtual StrategyService& Strategy() = 0;
    // The window as the parent of the online dialogs and the lobby, and the width that a note
    // below the card takes.
    virtual QWidget* DialogParent() = 0;
    virtual int CardWidth() const = 0;
    // Whether the help window is open: it pauses the display of moves as a modal dialog does.
    virtual bool HelpShown() const = 0;
    // Below the card, one under the other in the window's status bar: the note that offers an
    // unfinished game back, the connection's state and the notes and chat of online play. The bar
    // exists only while one of them is shown; the window then grows by its height. Remove takes
    // `widget` out and deletes it once the event in hand has been handled (it may be the sender).
    virtual void ShowBelowCard(QWidget* widget) = 0;
    virtual void RemoveBelowCard(QWidget* widget) = 0;

    // The game of `table`, whose seats are set (its SeatList has arrived), is played in the
    // window from now on, until it ends or this machine leaves it.
    virtual void PlayOnline(std::unique_ptr<online::OnlineTable> table) = 0;

    // The game on the card: laid out for State().ActiveRules (the card, the dice and the window
    // size; DiceCount set; drawn at the zoom chosen, or at the largest smaller step at which the
    // window fits its screen); begun afresh with the seats in State(); put in place as `game` (its
    // end, if over, counts as seen); a move of the table made for the seat on turn (ApplyMove as
    // CardHost has it); after the seats' players changed, the players' window shown anew; after
    // any of these, or a change of the seats or their names beside the moves (the player setup, a
    // table's seat taken over), what follows a change of the game (the records and the Score
    // Sheet see it, the computer seats follow, the card says whose turn it is, the end's
    // standings).
    virtual void ApplyLayout() = 0;
    virtual void NewTableGame() = 0;
    virtual void RestoreTableGame(const SavedGame& game) = 0;
    virtual bool ApplyMove(const Move& move) = 0;
    virtual void ClosePlayersWindow() = 0;
    virtual void RefreshPlayers() = 0;
    virtual void GameMoved() = 0;
    // After the table's game started or stopped: whose turn the controls serve, and the menu's
    // table items (Leave the Table shown; New Game, the rules and the player setup off until the
    // table's game is over).
    virtual void ShowWhoseTurn() = 0;
    virtual void UpdateTableItems() = 0;
};

}  // namespace velkaro
