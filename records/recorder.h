#pragma once
// Keeps the record of the game in progress in a RecordStore. It learns what happened from the
// state alone, after each operation of the game (a throw, a hold, a booking, an undo, a new
// game), by comparing it with the state it saw last; the game knows nothing of records.
//
//  - the first throw of a fresh game begins a new record;
//  - a throw, a change of the holds, a booking or an undo of the game being recorded is written
//    as one transaction, before Observe returns;
//  - the booking that ends the game writes its end: the time, each seat's total and rank;
//  - any other change (a new game, another rule set or other seats) leaves the game being
//    recorded behind; an unfinished one is removed, since nobody can go on with it.
// A game whose start it did not see is not recorded, unless Resumed names its record.
// While it writes a game it holds the game's lock (game_lock.h), so that no other program offers
// it back; the lock goes when the record ends, is left behind or the recorder goes.
//
// A write that fails stops the record of that game (the game goes on) and is reported through
// `failed` once for the whole life of the recorder, with the file and the reason.

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "game/game_state.h"
#include "game/saved_game.h"
#include "records/record_store.h"

namespace velkaro {

class Recorder {
public:
    Recorder(RecordStore& store, std::function<void(const QString& message)> failed);

    void Observe(const GameState& state);
    // `state` holds the game of record `game`, restored from it: go on writing to that record. An
    // unfinished record of the game it replaced is removed. `lock` is the game's lock, taken when
    // it was offered; null: it is taken here.
    void Resumed(qint64 game, const GameState& state, std::unique_ptr<QLockFile> lock = nullptr);

    // The record being written, if any.
    std::optional<qint64> CurrentGame() const { return game_; }
    // Called after a game's end has been written, with its record.
    void OnFinished(std::function<void(qint64 game)> finished) { finished_ = std::move(finished); }

private:
    // Writes the step from prev_ to `now`; false when `now` does not follow from prev_.
    bool WriteStep(const SavedGame& now, const GameState& state);
    bool Begin(const SavedGame& now);
    void Written(bool ok);
    // Gives up the lock once no record is being written.
    void Unlock();
    std::vector<SeatRecord> Results(const GameState& state) const;

    RecordStore& store_;
    std::function<void(const QString&)> failed_;
    std::function<void(qint64)> finished_;
    std::optional<SavedGame> prev_;
    std::optional<qint64> game_;
    std::unique_ptr<QLockFile> lock_;
    bool reported_ = false;
};

}  // namespace velkaro
