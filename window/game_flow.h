#pragma once
// GameFlow: what follows in the main window after each move and each command that starts, puts
// in place or ends a game: whose turn the card and the computer seats serve, the cue of a turn
// come back, the standings and the end's totals, the coach and the windows beside the card kept
// up with the game, a table's game begun and ended. It observes the session beside the records
// and the coach's record; the menu's commands that start a game forward to it.

#include <QString>
#include <functional>
#include <memory>

#include "game/game_session.h"

class QMainWindow;
class QObject;
class QWidget;

namespace velkaro {

namespace online {
class OnlineTable;
}
class ComputerSeats;
class ConfigWriteError;
class Configuration;
class CellKeys;
class HighScoreSteps;
class MainMenu;
class MenuDialogs;
class RecordsKeeper;
class TablePlay;
class TableViewSwitch;
class ToolWindows;
class TurnCue;
struct SavedGame;

class GameFlow : public GameObserver {
public:
    // The window's parts the flow drives, each outliving it.
    struct Parts {
        QMainWindow& window;
        GameState& state;  // the session's Setup
        GameSession& session;
        Configuration& config;
        TablePlay& table;
        ComputerSeats& computers;
        TurnCue& turnCue;
        HighScoreSteps& highScores;
        RecordsKeeper& records;
        ToolWindows& tools;
        MainMenu& menu;
        MenuDialogs& dialogs;
        TableViewSwitch& wholeTable;
        CellKeys& cellKeys;
    };
    // The window's own steps: the card laid out for the rule set in force; the controls set for
    // whose turn it is; Throw named with the throws left; the players' window shown with the
    // players as they stand, or closed, and that window itself (null until made); a failed
    // write of the configuration reported.
    struct Steps {
        std::function<void()> applyLayout;
        std::function<void()> showWhoseTurn;
        std::function<void()> nameThrow;
        std::function<void()> showPlayers;
        std::function<void()> closePlayers;
        std::function<QWidget*()> playersWindow;
        std::function<void(const ConfigWriteError&)> reportWriteError;
    };
    GameFlow(Parts parts, Steps steps) : c_(parts), w_(std::move(steps)) {}

    // GameObserver: each change follows as NoteGameChange; a booking and an undo as TurnFollowed.
    // A new or restored game is followed up (TurnFollowed) by whoever began it, once its own state
    // around the game (the demonstration, the standings) is set.
    void MoveApplied(const Move& move, int player, const GameState& state) override;
    void GameStarted(const GameState& state) override;

    // After each change the game shows: the cell mark and the table view follow at once, the
    // chances are asked, and the coach, while shown, refreshes once the operation under way has
    // finished.
    void NoteGameChange();
    // After a booking, an undo or a new game: the computer seats are made at the first computer
    // seat, the card says whose turn it is, a turn that comes back is cued, and a game that has
    // just ended shows its standings when two or more played, or the total when the computer
    // played alone; at a table the end's high-score steps follow for this machine's persons.
    void TurnFollowed();
    // After a change of the seats or their names beside the moves (the player setup, a table's
    // seat taken over): the records and the Score Sheet see it, the computer seats follow, and
    // TurnFollowed.
    void GameMoved();

    // The commands that start a local game: at a table only once its game is over, which is
    // ended first. New Game; a rule set of the Rules menu (`item`), stored; the player setup, whose
    // new seats begin a new game.
    void NewGame();
    void ChooseRules(QObject* item);
    void PlayerSetup();
    // The Standings item has been switched: the standings during the game too, or only at its end.
    void StandingsSwitched();
    // Puts `game` in place of the game on the table, with its rule set (stored as a switch of the
    // Rules menu stores it) and its seats. False, changing nothing, when the game refuses it.
    bool Resume(const SavedGame& game);

    // The game of `table` (its seats set) from now on, in place of any table's game before.
    void BeginTable(std::unique_ptr<online::OnlineTable> table);
    // Leave the Table: asked first while the table's game goes on; then back to a local game.
    void LeaveTable();
    // The table's game is over, or this machine has left it: back to the local seats and a new
    // game. Nothing outside a table.
    void EndTable();
    // The table's game begun afresh or put in place on the card (its end, if over, counts as seen).
    void NewTableGame();
    void RestoreTableGame(const SavedGame& game);
    // The menu while at a table: Leave the Table shown; New Game, the rules and the player setup
    // off until the table's game is over.
    void UpdateTableItems();

private:
    // A computer playing alone ends its game with its total, which no high-score step shows.
    void ShowFinalTotals();

    Parts c_;
    Steps w_;
    bool overSeen_ = false;  // GameOver as TurnFollowed last saw it
    bool coachRefreshQueued_ = false;
};

}  // namespace velkaro
