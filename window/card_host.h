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

    // The game as it stands (see TForm1::State).
    virtual GameState& State() = 0;
    // Whether the game goes on and the seat on turn is not a person's of this machine.
    virtual bool ComputerTurn() const = 0;
    // The move for the seat on turn, as a click on the card makes it (TForm1::ApplyMove).
    virtual bool ApplyMove(const Move& move) = 0;
    // How the windows name a seat (TForm1::ShownSeatName).
    virtual QString ShownSeatName(int seat) const = 0;
    // The zoom the card is drawn at, as a factor (TForm1::ZoomFactor); `follow` runs after each
    // change of it, as long as `context` lives.
    virtual double ZoomFactor() const = 0;
    virtual void FollowZoom(QObject* context, std::function<void()> follow) = 0;
    // The main window itself: its controls, its frame on the screen, its menu and status bars.
    virtual QMainWindow& CardWindow() = 0;
};

}  // namespace velkaro
