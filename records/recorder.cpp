#include "records/recorder.h"

#include <QCoreApplication>

#include "records/game_lock.h"

namespace velkaro {
namespace {

// Names are left out on purpose: a renamed seat is still the same game, and WriteStep writes it as
// a change of its own.
bool SameSeats(const SavedGame& a, const SavedGame& b) {
    return a.rules == b.rules && a.playerCount == b.playerCount && a.seats == b.seats;
}

int TotalOf(const GameState& state, int player) {
    return state.ActiveRules == RuleSet::Triple ? state.TripleGrandTotal[player] : state.CardTotal[player];
}

}  // namespace

Recorder::Recorder(RecordStore& store, std::function<void(const QString&)> failed)
    : store_(store), failed_(std::move(failed)) {}

Recorder::~Recorder() { Retry(false); }

void Recorder::Leave() {
    if (!game_) return;
    if (!prev_->gameOver && !store_.Discard(*game_)) pending_.push_back(Pending{*game_, std::move(lock_), {}});
    game_.reset();
}

void Recorder::Retry(bool tell) {
    // A file that refused once more is left alone for a while: a write that waits for another
    // program's lock waits seconds, which no click should wait each time.
    const auto now = std::chrono::steady_clock::now();
    if (tell && now < nextRetry_) return;
    while (!pending_.empty()) {
        Pending& first = pending_.front();
        const bool done = first.end ? store_.BookLast(first.game, first.end->turn, first.end->cell, first.end->points,
                                                      first.end->finished, first.end->results)
                                    : store_.Discard(first.game);
        // The file still refuses: the rest waits for a later step.
        if (!done) {
            nextRetry_ = now + std::chrono::seconds(10);
            return;
        }
        const qint64 game = first.game;
        const bool ended = first.end.has_value();
        pending_.erase(pending_.begin());
        if (ended && tell && finished_) finished_(game);
    }
}

void Recorder::Resumed(qint64 game, const GameState& state, std::unique_ptr<QLockFile> lock) {
    Retry(true);
    // The game it replaces is left behind, as for a new game.
    if (game_ && *game_ != game && prev_) Leave();
    prev_ = SavedGameOf(state);
    if (game_ != game) lock_ = lock ? std::move(lock) : TakeGameLock(store_.Path(), game);
    game_ = game;
}

void Recorder::Unlock() {
    if (!game_) lock_.reset();
}

bool Recorder::BeginFresh(const SavedGame& now) {
    if (game_ || now.gameOver || BookingsMade(now) != 0 || now.throwsLeft != kThrowsPerTurn - 1) return false;
    if (!Begin(now)) game_.reset();
    return game_.has_value();
}

void Recorder::Joined(const GameState& state) {
    const SavedGame now = SavedGameOf(state);
    Retry(true);
    BeginFresh(now);
    prev_ = now;
    Unlock();
}

void Recorder::GameStarted(const GameState& state) {
    Retry(true);
    // Whatever was being recorded is left behind.
    if (game_ && prev_) Leave();
    prev_ = SavedGameOf(state);
    Unlock();
}

void Recorder::SeatsChanged(const GameState& state) {
    const SavedGame now = SavedGameOf(state);
    if (prev_ && now == *prev_) return;
    Retry(true);
    if (game_ && prev_) {
        if (!SameSeats(*prev_, now)) {
            Leave();
        } else if (now.names != prev_->names) {
            Written(store_.RenameSeats(*game_, now.names));
        }
    }
    prev_ = now;
    Unlock();
}

void Recorder::MoveApplied(const Move& move, int player, const GameState& state) {
    const SavedGame now = SavedGameOf(state);
    Retry(true);
    // A game whose start was not seen is not recorded; a fresh game's first throw begins one
    // (again, after a record that could not be begun).
    if (!BeginFresh(now) && game_ && prev_) WriteMove(move, player, now, state);
    prev_ = now;
    Unlock();
}

bool Recorder::Begin(const SavedGame& now) {
    // The game's lock is taken before the game is committed, so that no other program ever sees
    // it unfinished and unlocked.
    const auto id = store_.BeginGame(now, UtcNow(), [this](qint64 made) { lock_ = TakeGameLock(store_.Path(), made); });
    // The callback may have taken the lock before the transaction failed, so it is given up here.
    if (!id) {
        lock_.reset();
        Written(false);
        return false;
    }
    game_ = id;
    ThrowRecord first;
    first.number = 1;
    first.faces = now.dice;
    Written(store_.AddThrow(*game_, 1, now.currentPlayer, first));
    if (game_ && now.held != std::array<bool, kMaxDice>{}) Written(store_.SetHolds(*game_, 1, now.held));
    return game_.has_value();
}

void Recorder::WriteMove(const Move& move, int player, const SavedGame& now, const GameState& state) {
    const qint64 game = *game_;
    const int made = BookingsMade(now);
    switch (move.kind) {
        case Move::Kind::Throw: {
            const int turn = made + 1;
            ThrowRecord next;
            next.number = kThrowsPerTurn - now.throwsLeft;
            next.faces = now.dice;
            if (next.number > 1) next.held = prev_->held;  // the dice kept from the throw before
            Written(store_.AddThrow(game, turn, now.currentPlayer, next));
            if (game_ && now.held != next.held) Written(store_.SetHolds(game, turn, now.held));
            return;
        }
        case Move::Kind::Hold:
        case Move::Kind::Free:
            Written(store_.SetHolds(game, made + 1, now.held));
            return;
        case Move::Kind::Book: {
            const strategy::Cell cell{move.cell.category, move.cell.column};
            const std::optional<int>& booked =
                now.cells[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(cell.category)]
                         [static_cast<std::size_t>(cell.column - 1)];
            const int points = booked.value_or(0);
            if (!now.gameOver) {
                Written(store_.Book(game, made, cell, points));
                return;
            }
            // The last booking and the end of the game are one write: a game is finished or goes on.
            End end{made, cell, points, UtcNow(), Results(state)};
            if (!store_.BookLast(game, end.turn, end.cell, end.points, end.finished, end.results)) {
                GiveUp(std::move(end));
                return;
            }
            if (game_) {
                game_.reset();
                Unlock();
                if (finished_) finished_(game);
            }
            return;
        }
        case Move::Kind::Undo:
            // The booking player's turn again, on the dice of the booking.
            Written(store_.Unbook(game, made + 1));
            if (game_ && now.held != std::array<bool, kMaxDice>{}) Written(store_.SetHolds(game, made + 1, now.held));
            return;
    }
}

std::vector<SeatRecord> Recorder::Results(const GameState& state) const {
    std::vector<SeatRecord> results;
    const bool triple = state.ActiveRules == RuleSet::Triple;
    for (int p = 1; p <= state.PlayerCount; ++p) {
        SeatRecord seat;
        seat.seat = p;
        seat.total = TotalOf(state, p);
        int rank = 1;
        // One more than the number of seats with a higher total, so ties share a rank: 250, 250
        // and 200 give 1, 1 and 3.
        for (int q = 1; q <= state.PlayerCount; ++q) rank += TotalOf(state, q) > *seat.total ? 1 : 0;
        seat.rank = rank;
        int bonus = 0;
        int yahtzees = 0;
        if (triple) {
            for (int column = 1; column <= kTripleColumns; ++column) {
                bonus += state.TriplePoints[TripleRow::BonusRow][column][p];
                // A Yahtzee box filled with 0 points doesn't count.
                yahtzees += state.TriplePoints[TripleRow::Yahtzee][column][p] > 0 ? 1 : 0;
            }
        } else {
            bonus = state.BonusPoints[p];
            yahtzees = state.Points[Category::Yahtzee][p] > 0 ? 1 : 0;
        }
        seat.bonus = bonus;
        seat.yahtzees = yahtzees;
        results.push_back(seat);
    }
    return results;
}

void Recorder::Written(bool ok) {
    if (!ok) GiveUp({});
}

void Recorder::GiveUp(std::optional<End> end) {
    // The record of this game is no longer whole (or lacks its end); the game itself goes on.
    if (game_) pending_.push_back(Pending{*game_, std::move(lock_), std::move(end)});
    game_.reset();
    if (reported_) return;
    reported_ = true;
    if (failed_)
        failed_(QCoreApplication::translate("ConfigWriteError", "Unable to write to %1").arg(store_.Path()) +
                QLatin1Char('\n') + store_.LastError());
}

}  // namespace velkaro
