#pragma once
// TablePlay: a table's game played in the main window. It holds the table's game (OnlineGame)
// while it lasts, the window's own rule set and seats kept meanwhile, and the timer the table's
// display steps take; the records keep the way back to the table. The game's flow (GameFlow) does
// the rest of a start or an end (the layout, the menu, whose turn it is).
//
// Every question whose answer differs at a table is answered here (whose turn the computer plays,
// who may undo, whether a command that starts a game must end the table first, how a seat is
// named, where a move goes). The rest of the window asks these; it takes the table's game itself
// (Game) only for what belongs to that game: its table, its host and its machines' names.

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/game_state.h"
#include "game/move.h"

namespace velkaro {

namespace online {
class OnlineTable;
}
class GameSession;
class OnlineGame;
class RecordsKeeper;
class StepTimer;
class TableFaces;
class TableHost;

class TablePlay {
public:
    // Each outlives the table's game.
    struct Context {
        TableHost& host;
        GameState& state;
        GameSession& session;
        TableFaces& faces;  // the session's random source, which gives a table's faces at a table
        RecordsKeeper& records;
    };
    explicit TablePlay(Context context);
    ~TablePlay();

    // The table's game; none outside a table.
    OnlineGame* Game() const { return game_.get(); }
    // Whether the window plays a table's game, and whether that game still goes on (it stays on
    // the card once finished, until a local game begins).
    bool Active() const { return game_ != nullptr; }
    bool Playing() const;
    // Whether the game goes on and the seat on turn is not a person's of this machine: at a table
    // every seat but this machine's persons', else the computer seats.
    bool ComputerTurn() const;
    // Whether the window's own computer plays its computer seats: not at a table, whose own
    // computer plays every seat that is not a person's at its machine.
    bool PlaysComputerSeats() const { return game_ == nullptr; }
    // Whether the last booking may be taken back from here: at a table only by its mover.
    bool MayUndo() const;
    // What a command that starts a local game (New Game, a rule set, the player setup) does at
    // this point: acts as outside a table; ends the finished table's game first; or nothing,
    // while the table's game goes on.
    enum class LocalStart { Free, EndTable, Refused };
    LocalStart BeforeLocalGame() const;
    // How the windows name a seat: as TPlayerSettings::SeatName does; at a table with equal names
    // told apart (OnlineGame::SeatName).
    QString SeatName(int seat) const;
    // Where a move for the seat on turn goes: to the session; at a table a move of this machine's
    // person to the table, which sends it and applies it as the table's when it comes back. False,
    // changing nothing, for a move that cannot act now.
    // Precondition: FitsRules(move, state.ActiveRules).
    bool Apply(const Move& move);
    // The timer of a table's display steps, in place of the event loop's. Before Begin.
    void SetTimer(std::unique_ptr<StepTimer> timer);
    // The game of `table` (not null), whose seats are set, from now on: the window's own setup
    // kept, the high-score steps put off, the way back noted in the records.
    void Begin(std::unique_ptr<online::OnlineTable> table);
    // The table's game gone (the others told when this machine still plays it), the high-score
    // steps taken again, the records told. False, changing nothing, outside a table.
    bool Stop();
    // The window goes while at a table: the others are told that this machine leaves, and the
    // records that the table's game is over here.
    void Close();
    // This machine leaves the table's game while it goes on: the computer plays its seats for the
    // others. Stop follows.
    void Leave();
    // After Stop: the window's own setup back in the state.
    void RestoreOwnSetup();
    // The window's own rule set and seats: the state's outside a table (see TForm1::OwnSetup).
    GameState OwnSetup() const;

private:
    // A move of this machine's person, sent to the table (which applies it and sends it back as
    // the table's). False, sending nothing, for a move that cannot act now. At a table.
    bool Send(const Move& move);

    struct LocalSetup {
        RuleSet rules = RuleSet::American;
        int playerCount = 1;
        std::array<std::string, kMaxPlayers + 1> names{};
        std::array<SeatKind, kMaxPlayers + 1> seats{};
    };
    Context c_;
    std::optional<LocalSetup> localSetup_;
    std::unique_ptr<StepTimer> timer_;
    std::unique_ptr<OnlineGame> game_;
};

}  // namespace velkaro
