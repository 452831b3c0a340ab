#pragma once
// The computer seats in the main window: on a timer, one step at a time, each computer seat
// makes the moves that players/ decides and hands them to the window's ApplyMove, the way a
// person's clicks go, so that the window, the sounds, the hints and the coach cannot tell them
// from a person's. It never writes the game state itself. It observes the window's game session:
// a booking, an undo or a new game may pass the turn, and it follows.
//
// Each step waits for the pause of the speed in force first (StepPause): the turn's first throw
// too, so that a person can still take back the booking that handed the turn over, and the
// first hold after a throw, so that the dice can be seen; a step after a hold or release comes at
// half the pause. Without a pause (Instant) each step is still its own turn of the event loop, so
// the window shows every move. While a modal dialog
// is open no step is made; the computer goes on when it is closed. While the table of the rule set in force is not
// ready, the computer asks for it and plays by the quick estimate meanwhile (the estimate is made in the
// pause after the turn's first throw, or waited for if not), with a note that shows the table's progress;
// it plays by the table from the first step after the table is ready. The window stays usable.

#include <QObject>
#include <QPointer>
#include <array>
#include <chrono>
#include <memory>
#include <optional>

#include "game/game_session.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "players/computer_seat.h"
#include "window/computer_host.h"
#include "window/step_timer.h"

namespace velkaro {

class ComputerNote;
class StrategyService;

class ComputerPlayer : public QObject, public GameObserver {
    Q_OBJECT
public:
    // `window` and `strategy` must outlive this object. The steps come from `timer` (a
    // QtStepTimer when null); the pause is read from the window's state at each step, so a new
    // speed holds from the next step on. The owner adds it to the session's observers.
    ComputerPlayer(ComputerHost& window, StrategyService& strategy, std::unique_ptr<StepTimer> timer = nullptr);
    ~ComputerPlayer() override;

    // After anything that may have changed whose turn it is, or the game itself: a computer's
    // turn gets its next step after a full pause, replacing any step pending from before; a
    // person's turn or a finished game gets none. The session's bookings, undos and new games
    // come here (unless a demonstration was stopped); the owner calls it for what is not a move
    // (the seats changed, the window going to a table).
    void Follow();

    // GameObserver: a booking or an undo may have passed the turn; a throw or a hold has not (the
    // step that made it goes on with the turn itself).
    void MoveApplied(const Move& move, int player, const GameState& state) override;
    void GameStarted(const GameState& state) override;

    // A game of computers alone stopped by a menu command: no step until the next Follow, and
    // the note says how to go on.
    void StopDemonstration();

private:
    void Step();
    void Schedule(std::chrono::milliseconds delay);
    void StopWaiting();
    void TablePrepared(RuleSet rules);
    void EstimateReady(RuleSet rules);
    // The computer cannot play without its table: the note says so, and the next Follow (a new
    // game, a rule-set switch, the player setup, an undo) asks for the table again.
    void TableFailed(RuleSet rules);
    void TableProgress(RuleSet rules, double fraction, double secondsLeft);
    players::ComputerSeat& SeatOf(int player);
    std::chrono::milliseconds Pause() const;
    ComputerNote& Note();  // made at its first use

    ComputerHost& window_;
    StrategyService& strategy_;
    std::unique_ptr<StepTimer> timer_;
    std::optional<RuleSet> waiting_;     // the rule set whose quick estimate the computer waits for
    std::optional<RuleSet> estimating_;  // the rule set played by its estimate while its table is prepared
    std::array<std::optional<players::ComputerSeat>, kMaxPlayers> seats_;
    QPointer<ComputerNote> note_;
};

}  // namespace velkaro
