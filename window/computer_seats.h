#pragma once
// ComputerSeats: the main window's computer seats (ComputerPlayer), made when a seat first
// becomes a computer's, and the demonstration: a game of computers alone, which any menu command
// stops, and New Game, a rule switch or the player setup start again. At a table the table's own
// computer plays (OnlineGame), and none is made here.

#include <functional>
#include <memory>

namespace velkaro {

class ComputerHost;
class ComputerPlayer;
class GameSession;
class StepTimer;
class StrategyService;
struct GameState;

class ComputerSeats {
public:
    // Each outlives the seats.
    struct Context {
        ComputerHost& host;
        GameSession& session;
        const GameState& state;
        std::function<StrategyService&()> strategy;
    };
    explicit ComputerSeats(Context context);
    ~ComputerSeats();

    // The timer of the computer's steps, in place of the event loop's. Before the first seat.
    void SetTimer(std::unique_ptr<StepTimer> timer);
    // Whether any seat in play is the computer's.
    bool AnyInPlay() const;
    // Whether a demonstration has been stopped by a menu command (ComputerHost).
    bool Stopped() const { return stopped_; }
    void SetStopped(bool stopped) { stopped_ = stopped; }
    // Before every menu command: one that starts a game again lets a demonstration go on; any
    // other stops one that runs.
    void BeforeCommand(bool restarts);
    // After a booking, an undo or a new game: the computer is made at the first computer seat
    // outside a table; from the next change on the session tells it.
    void Follow();
    // After a change of the seats: the computer follows unless a demonstration was stopped.
    void FollowSeats();
    // Before a table's game: no step of a local computer seat is left pending.
    void Settle();
    // Before the window goes: the computer leaves the session.
    void Leave();

private:
    // Every seat in play is the computer's, and the game goes on, not at a table.
    bool Demonstration() const;
    Context c_;
    std::unique_ptr<ComputerPlayer> computer_;
    std::unique_ptr<StepTimer> timer_;  // for computer_, until it is made
    bool stopped_ = false;
};

}  // namespace velkaro
