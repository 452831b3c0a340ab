#pragma once
// TurnCue: the turn has come back to a person at this machine after other seats (computers, or
// other machines at a table) played: said in the window's title and the taskbar while the window
// is not in front, until it is; and heard, when the turn sound is asked for.

#include <QString>
#include <functional>

class QWidget;

namespace velkaro {

struct GameState;

class TurnCue {
public:
    // `window` and `state` outlive the cue; `title` is the window's own title, which comes back.
    TurnCue(QWidget& window, const GameState& state, std::function<bool()> foreignTurn,
            std::function<QString(int)> seatName, QString title);
    // Called each time the turn has come back (the window in front or not): the turn sound.
    void SetHeard(std::function<void()> heard) { heard_ = std::move(heard); }

    // After a booking, an undo or a new game: whose turn it is now, cued when it has come back.
    void Follow();
    // The window has come in front: its own title again.
    void Activated();

private:
    QWidget& window_;
    const GameState& state_;
    std::function<bool()> foreignTurn_;  // played by a computer or another machine
    std::function<QString(int)> seatName_;
    std::function<void()> heard_;
    QString title_;
    int seat_ = 0;         // the seat on turn when last seen
    bool foreign_ = false; // played by a computer or another machine
    int booked_ = 0;       // its booked cells then
    bool othersPlayed_ = false;
    bool cued_ = false;
};

}  // namespace velkaro
