#pragma once
// TablePlay: a table's game played in the main window. It holds the table's game (OnlineGame)
// while it lasts, the window's own rule set and seats kept meanwhile, and the timer the table's
// display steps take; the records keep the way back to the table. The window does the rest of a
// start or an end (the layout, the menu, whose turn it is).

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
    // After Stop: the window's own setup back in the state.
    void RestoreOwnSetup();
    // A move of this machine's person, sent to the table (which applies it and sends it back as
    // the table's). False, sending nothing, for a move that cannot act now. At a table.
    bool Send(const Move& move);
    // The window's own rule set and seats: the state's outside a table (see TForm1::OwnSetup).
    GameState OwnSetup() const;

private:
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
