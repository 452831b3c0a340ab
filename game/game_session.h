#pragma once
// A game session: the game in progress with everything it needs (its GameState, the Game
// operations over it, the random source and the clock), and the one way it changes: Apply, with
// a Move. Whoever makes the move (a click or key, a computer seat, another machine at a table)
// hands it to Apply; the session applies it through the Game operations, which show it through
// the GameDisplay as they always have, and then tells every observer the move and the state it
// left. An observer thus never needs to compare states to learn what happened.
//
// Beside the moves, a session begins games (NewGame, Restore) and tells its observers so; it
// switches rule sets and clears high-score tables, which are not moves and are told to nobody.
//
// One thread: the session and its observers live on the thread that applies the moves.

#include <memory>
#include <vector>

#include "game/display.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/move.h"
#include "game/saved_game.h"
#include "game/services.h"

namespace velkaro {

// Hears of every change of a session's game, after it is complete.
class GameObserver {
public:
    virtual ~GameObserver() = default;

    // `move` was applied, for seat `player`: the seat on turn when it was made, or for an undo
    // the seat whose booking it took back (on turn again). `state` is the game afterwards, with
    // the turn flow done: after a booking the next seat's turn is prepared, or the game is over.
    // Called once per applied move, in the order the moves were applied; never for a move that
    // could not act.
    virtual void MoveApplied(const Move& move, int player, const GameState& state) = 0;

    // A game was begun afresh (NewGame) or put in place (Restore); `state` is it. No move led to
    // it: whatever an observer kept of the game before is left behind.
    virtual void GameStarted(const GameState& state) = 0;
};

class GameSession {
public:
    // `state` holds the settings, seats and high-score tables to begin with (what the
    // configuration gave); the session keeps its own copy. `display` must outlive the session.
    // No game is under way until NewGame or Restore.
    GameSession(GameDisplay& display, std::unique_ptr<RandomSource> random, std::unique_ptr<Clock> clock,
                GameState state = {});
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    const GameState& State() const { return state_; }

    // What lies beside the game in progress, for its owner to change: the settings, the seats and
    // their names, the high-score tables. Observers are not told of such changes; a change of the
    // rule set or of the seats is followed by SetRules and NewGame (or Restore), which they are.
    // The game in progress itself (cards, turn, dice, undo record) is never written through it.
    GameState& Setup() { return state_; }

    // Whether Apply would act on `move` now. False for a move that does not fit the rule set in
    // force (FitsRules), so sources that take moves from outside can test them first; and false
    // while a move is being applied or a game begun (see Apply).
    bool CanApply(const Move& move) const;

    // Applies `move` and tells every observer, then returns true. A move that cannot act now is
    // ignored as a click that cannot act is: nothing changes, nothing is shown or played, no
    // observer is told, and the result is false. Moves that cannot act:
    //   Throw  once the game is over, or with no throw left this turn;
    //   Hold   before the turn's first throw, once the game is over, or on a held die;
    //   Free   the same, on a free die;
    //   Book   before the turn's first throw, once the game is over, or on a booked cell;
    //   Undo   with nothing to undo (a throw since the booking, a new game, an undo), after the
    //          booking that ended the game, or when a computer seat made the booking.
    // A move applied from inside an observer's call or a display call of another move (a timer
    // that fires in a modal dialog) cannot act either: an observer that answers a move with a
    // move schedules it.
    // Precondition: FitsRules(move, State().ActiveRules); a move that does not fit aborts.
    bool Apply(const Move& move);

    // Sets the rule set and its dice count; the caller lays out the window and then calls
    // NewGame, so that no game goes on under a mix of rule sets. Not a move; nobody is told.
    void SetRules(RuleSet rules);
    // Begins a fresh game of PlayerCount seats under ActiveRules (Game::NewGame) and tells every
    // observer GameStarted.
    void NewGame();
    // Puts `game` in place of the game in progress (Game::Restore) and tells every observer
    // GameStarted. Returns false, changing nothing and telling nobody, for a game that
    // ValidateSavedGame rejects.
    bool Restore(const SavedGame& game);
    // The high-score table of ActiveRules cleared (Game::ClearHighScores). Nobody is told.
    void ClearHighScores();

    // The game end's high-score steps put off and taken later, seat by seat (Game::DeferHighScores,
    // Game::HighScoreEntry): a table's game, where each machine enters only its own persons. Not
    // moves; nobody is told.
    void DeferHighScores(bool defer) { game_.DeferHighScores(defer); }
    void HighScoreEntry(int player, bool showTable) { game_.HighScoreEntry(player, showTable); }

    // The random source and the clock the session was given, for its owner's other uses (the
    // configuration's dates, a table's dice).
    RandomSource& Random() { return *random_; }
    Clock& GameClock() { return *clock_; }

    bool CanUndo() const { return game_.CanUndo(); }
    // What the players' window shows of the game as it stands.
    PlayersView PlayersContents() { return game_.PlayersContents(); }

    // Observers are told in the order they were added. Adding one that is already there, or
    // removing one that is not, changes nothing. An observer may add or remove observers (itself
    // included) while it is told: one removed meanwhile is not told of this change, one added
    // meanwhile hears from the next change on. An observer must be removed before it goes.
    void AddObserver(GameObserver& observer);
    void RemoveObserver(GameObserver& observer);

    // NewGame and Restore must not be called while a move is being applied or a game begun
    // (from an observer or a display call); they abort.

private:
    // Calls `tell` for every observer registered now and still registered when its turn comes.
    template <typename Tell>
    void TellEach(Tell tell);

    GameState state_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<Clock> clock_;
    Game game_;
    std::vector<GameObserver*> observers_;
    bool busy_ = false;  // a move is being applied or a game begun, observers included
};

}  // namespace velkaro
