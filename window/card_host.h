#pragma once
// What the views of the game in the main window need of it, and no more: the keyboard's mark
// over the cells (CellKeys) and the table view (TableView) read the game, ask whose turn it is,
// make moves through the window's one move path and follow its zoom through this interface,
// which TForm1 implements. They never see the window's class.

#include <QString>
#include <functional>

#include "game/game_state.h"
#include "game/move.h"

class QMainWindow;
class QObject;

namespace velkaro {

class CardHost {
public:
    virtual ~CardHost() = default;

    // The game as it stands, the session's one state (GameSession::Setup): the dialogs show and
    // change its settings, seats and high-score tables; the game in progress changes only through
    // moves.
    virtual GameState& State() = 0;
    // Whether the game goes on and the seat on turn is not a person's of this machine. The
    // person's game controls (Throw, Enter, the dice, the cells) do nothing then; the menu stays
    // usable, and Undo takes back only a person's booking (Game::CanUndo).
    virtual bool ComputerTurn() const = 0;
    // A move made for the seat on turn: by the card's controls and keys, the coach's apply, a
    // computer seat or another machine. In a local game (and for a table's own moves) it goes to
    // the session's Apply; at a table a move of this machine's person goes to the table, which
    // sends it. False, changing nothing, for a move that cannot act now: a hold of a held die, a
    // free of a free one, a booked cell, ...
    // Precondition: FitsRules(move, State().ActiveRules).
    virtual bool ApplyMove(const Move& move) = 0;
    // How the windows name a seat: as TPlayerSettings::SeatName does; at a table with equal names
    // told apart (OnlineGame::SeatName).
    virtual QString ShownSeatName(int seat) const = 0;
    // The zoom the card is drawn at, as a factor: 1 at the card's own size, up to 2. A window
    // beside the card scales its geometry and fonts by it; `follow` runs after each change of it
    // (a zoom item, a rule switch, a change of screen), as long as `context` lives.
    virtual double ZoomFactor() const = 0;
    virtual void FollowZoom(QObject* context, std::function<void()> follow) = 0;
    // The main window itself: its controls, its frame on the screen, its menu and status bars.
    virtual QMainWindow& CardWindow() = 0;
};

}  // namespace velkaro
