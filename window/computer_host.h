#pragma once
// What the computer seats need of the window they play in (ComputerPlayer): the game as it
// stands, whether it is a computer's turn, what pauses the computer, and the one way to make a
// move. The main window implements it; the computer player knows nothing else of it.

#include "game/game_state.h"
#include "game/move.h"

class QWidget;

namespace velkaro {

class ComputerHost {
public:
    virtual ~ComputerHost() = default;

    // The game in progress, with the speed and the seats.
    virtual const GameState& GameInPlay() const = 0;
    // Whether the game goes on and the seat on turn is played by the computer.
    virtual bool ComputerTurn() const = 0;
    // Whether this computer plays the computer seats: at a table the table's own computer plays
    // every seat that is not a person's at its machine, and this one plays none.
    virtual bool PlaysComputerSeats() const = 0;
    // Whether the help window is open: it pauses the computer as a modal dialog does.
    virtual bool HelpShown() const = 0;
    // Whether the coach is shown: it shows the progress of a table being prepared itself.
    virtual bool CoachShown() const = 0;
    // A game of computers alone stopped by a menu command: the computer makes no step until a
    // new game, a rule switch or the player setup.
    virtual bool DemonstrationStopped() const = 0;
    // The move for the seat on turn, as a person's click would make it; false when it cannot act.
    virtual bool ApplyMove(const Move& move) = 0;
    // The window the computer's notes stand beside and take their keys from.
    virtual QWidget& HostWindow() = 0;
    // The game's keys (the menu's shortcuts, Enter for Throw, 1 to 6 for the dice) act on the
    // card also while `window`, one of the game's own non-modal windows, holds the keyboard: the
    // keys that its controls do not take themselves.
    virtual void ShareGameKeys(QWidget* window) = 0;
};

}  // namespace velkaro
