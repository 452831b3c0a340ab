#pragma once
// Keeps the record of the game in progress in a RecordStore. It observes the game's session,
// which tells it every move once the move is complete (a throw, a hold, a booking, an undo) and
// every new game; the game knows nothing of records.
//
//  - the first throw of a fresh game begins a new record;
//  - a throw, a hold or free, a booking or an undo of the game being recorded is written as one
//    transaction, before MoveApplied returns;
//  - the booking that ends the game writes its end: the time, each seat's total and rank;
//  - a new or restored game, or other seats (SeatsChanged), leaves the game being recorded
//    behind; an unfinished one is removed, since nobody can go on with it.
// A game whose start it did not see is not recorded, unless Resumed names its record.
// While it writes a game it holds the game's lock (game_lock.h), so that no other program offers
// it back; the lock goes when the record ends, is left behind or the recorder goes.
//
// A write that fails stops the record of that game (the game goes on) and is reported through
// `failed` once for the whole life of the recorder, with the file and the reason. Such a record
// is never left to be offered back as a game to go on with: the end of the game, when that was
// the write that failed, is written later, and any other record given up is removed. Both are
// tried again at later steps (not within seconds of a refusal) and when the recorder goes, and
// the record's lock is held until they are done.

#include <QLockFile>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/game_session.h"
#include "game/game_state.h"
#include "game/saved_game.h"
#include "records/record_store.h"

namespace velkaro {

class Recorder : public GameObserver {
public:
    Recorder(RecordStore& store, std::function<void(const QString& message)> failed);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // GameObserver.
    void MoveApplied(const Move& move, int player, const GameState& state) override;
    void GameStarted(const GameState& state) override;
    // The game as it stands when the recorder begins to observe it (the records opened after
    // the start-up): a fresh game's first throw on the table begins its record.
    void Joined(const GameState& state);
    // The seats changed beside the moves: new names are written to the record; other kinds of
    // seat leave the game being recorded behind.
    void SeatsChanged(const GameState& state);
    // `state` holds the game of record `game`, restored from it: go on writing to that record. An
    // unfinished record of the game it replaced is removed. `lock` is the game's lock, taken when
    // it was offered; null: it is taken here.
    void Resumed(qint64 game, const GameState& state, std::unique_ptr<QLockFile> lock = nullptr);

    // The record being written, if any.
    std::optional<qint64> CurrentGame() const { return game_; }
    // Called after a game's end has been written, with its record.
    void OnFinished(std::function<void(qint64 game)> finished) { finished_ = std::move(finished); }

private:
    // The booking that ends a game, with the end.
    struct End {
        int turn = 0;
        strategy::Cell cell;
        int points = 0;
        QString finished;
        std::vector<SeatRecord> results;
    };
    // A record given up after a failed write: its end to be written, or (no end) it is to go.
    struct Pending {
        qint64 game = 0;
        std::unique_ptr<QLockFile> lock;
        std::optional<End> end;
    };
    // Writes what is pending, in order, until the file refuses; `tell`: a game whose end is
    // written is reported to OnFinished, and the file is not asked again within seconds of
    // refusing (without it, as the recorder goes, it is asked all the same).
    void Retry(bool tell);
    // The record being written given up after a failed write.
    void GiveUp(std::optional<End> end);
    // The record being written left behind: removed unless the game is over.
    void Leave();
    // Writes `move`, which left the game as `now` is, to the record being written.
    void WriteMove(const Move& move, int player, const SavedGame& now, const GameState& state);
    // Begins the record of a fresh game whose first throw is on the table; false when `now` is
    // not such a game or the record could not be begun.
    bool BeginFresh(const SavedGame& now);
    bool Begin(const SavedGame& now);
    void Written(bool ok);
    // Gives up the lock once no record is being written.
    void Unlock();
    std::vector<SeatRecord> Results(const GameState& state) const;

    RecordStore& store_;
    std::function<void(const QString&)> failed_;
    std::function<void(qint64)> finished_;
    std::optional<SavedGame> prev_;  // the game as the last move left it: the holds a throw kept
    std::optional<qint64> game_;
    std::unique_ptr<QLockFile> lock_;
    std::vector<Pending> pending_;
    std::chrono::steady_clock::time_point nextRetry_{};
    bool reported_ = false;
};

}  // namespace velkaro
