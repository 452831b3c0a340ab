/*
 * Runs one game on behalf of several listeners: a move is tested against the current state,
 * carried out through the Game operations, and then reported to the registered observers together
 * with the resulting state. Beginning or restoring a game takes the same path without a move. A
 * single busy flag spans both the change and the reports, so a nested move is turned down and a
 * nested start fails its check.
 */
#include "game/game_session.h"

#include <algorithm>
#include <string>

#include "game/checked_array.h"

namespace velkaro {
namespace {

// Checks the pointer while the members are being initialised, before the constructor dereferences
// it to build game_.
template <typename T>
std::unique_ptr<T> Given(std::unique_ptr<T> pointer) {
    VELKARO_CHECK(pointer != nullptr, "a session is given its random source and its clock");
    return pointer;
}

// Marks the session busy for as long as it lives.
class Busy {
public:
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& flag_;
};

}  // namespace

// Game keeps references to the state, random source and clock, so game_ must stay declared after
// those members: initialisation follows declaration order.
GameSession::GameSession(GameDisplay& display, std::unique_ptr<RandomSource> random, std::unique_ptr<Clock> clock,
                         GameState state)
    : state_(std::move(state)),
      random_(Given(std::move(random))),
      clock_(Given(std::move(clock))),
      game_(state_, display, *random_, *clock_) {}

bool GameSession::CanApply(const Move& move) const {
    const GameState& s = state_;
    // FitsRules has to come before the switch, which uses the die and cell as indexes: a Hold with
    // die 0 stops here instead of reaching the range-checked Held table.
    if (busy_ || !FitsRules(move, s.ActiveRules)) return false;
    const bool turnGoesOn = s.Thrown && !s.GameOver;
    switch (move.kind) {
        case Move::Kind::Throw:
            return !s.GameOver && s.ThrowsLeft[s.CurrentPlayer] > 0;
        case Move::Kind::Hold:
            return turnGoesOn && !s.Held[move.die];
        case Move::Kind::Free:
            return turnGoesOn && s.Held[move.die];
        case Move::Kind::Book:
            return turnGoesOn && s.CellFree(move.cell.category, move.cell.column, s.CurrentPlayer);
        case Move::Kind::Undo:
            return game_.CanUndo();
    }
    return false;
}

bool GameSession::Apply(const Move& move) {
    // Tested before the fit, so a move arriving during another one is refused with false even if
    // it would not fit the rules.
    if (busy_) return false;
    if (!FitsRules(move, state_.ActiveRules)) {
        const std::string what = "a move names a die or cell of the rule set in force: " + Describe(move) + " under " +
                                 std::string(InfoOf(state_.ActiveRules).menuItem);
        InvariantViolation(__FILE__, __LINE__, "FitsRules(move, ActiveRules)", what.c_str());
    }
    if (!CanApply(move)) return false;
    Busy busy(busy_);
    // Read before the switch because a booking passes the turn: when seat 2 of 3 books,
    // CurrentPlayer is already 3 by the time observers are told, yet they must hear 2.
    const int onTurn = state_.CurrentPlayer;
    switch (move.kind) {
        case Move::Kind::Throw:
            game_.ThrowDice();
            break;
        case Move::Kind::Hold:
        case Move::Kind::Free:
            game_.ToggleHold(move.die);
            break;
        case Move::Kind::Book: {
            const bool booked = game_.BookCategory(move.cell.category, move.cell.column);
            VELKARO_CHECK(booked, "a booking that can act books");
            break;
        }
        case Move::Kind::Undo:
            game_.UndoLastBooking();
            break;
    }
    // An undo gives the turn back to the seat whose booking it took back.
    const int player = move.kind == Move::Kind::Undo ? state_.CurrentPlayer : onTurn;
    TellEach([&](GameObserver& observer) { observer.MoveApplied(move, player, state_); });
    return true;
}

void GameSession::SetRules(RuleSet rules) {
    VELKARO_CHECK(!busy_, "the rule set is not switched while a move is being applied");
    game_.SetRules(rules);
}

void GameSession::NewGame() {
    VELKARO_CHECK(!busy_, "no game is begun while a move is being applied or a game begun");
    Busy busy(busy_);
    game_.NewGame();
    TellEach([&](GameObserver& observer) { observer.GameStarted(state_); });
}

bool GameSession::Restore(const SavedGame& game) {
    VELKARO_CHECK(!busy_, "no game is put in place while a move is being applied or a game begun");
    Busy busy(busy_);
    // A refused game returns before any observer is told, and the guard's destructor clears the
    // flag on this path too.
    if (!game_.Restore(game)) return false;
    TellEach([&](GameObserver& observer) { observer.GameStarted(state_); });
    return true;
}

void GameSession::ClearHighScores() { game_.ClearHighScores(); }

void GameSession::AddObserver(GameObserver& observer) {
    if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) observers_.push_back(&observer);
}

void GameSession::RemoveObserver(GameObserver& observer) { std::erase(observers_, &observer); }

template <typename Tell>
void GameSession::TellEach(Tell tell) {
    // Iterates over a copy because an observer may change observers_ during its call, which could
    // invalidate iterators. If A, B and C are registered and A removes B and adds D, the lookup
    // skips B, C is told, and D waits for the next change. The lookup compares addresses only, so
    // a removed observer is never dereferenced.
    const std::vector<GameObserver*> now = observers_;
    for (GameObserver* observer : now)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) tell(*observer);
}

}  // namespace velkaro
