#pragma once
// The game records: one SQLite file (velkaro/games.sqlite in the user's data folder) that keeps every
// game played, turn by turn, and the game in progress, so that it can be resumed. The schema and
// its versions are described in docs/records.md; the version is kept in PRAGMA user_version and
// Open() migrates an older file in order, one version at a time.
//
// The file is opened with WAL journaling and a busy timeout, so that two running programs can
// both write to it. Every write below is one transaction, made with prepared statements and bound
// values only. A write that fails (the disk is full, the file went read-only) returns false,
// leaves the file as it was before that write and says why in LastError(). The store is used on
// one thread; another thread opens a store of its own on the same file.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "game/game_state.h"
#include "game/rules.h"
#include "game/saved_game.h"
#include "strategy/strategy.h"

namespace velkaro {

// One throw of a turn: the dice kept from the throw before (none at the turn's first throw) and
// the faces on the table after it, die 1 first; dice beyond the dice count are 0.
struct ThrowRecord {
    int number = 1;  // 1..3
    std::array<bool, kMaxDice> held{};
    std::array<int, kMaxDice> faces{};
};

struct TurnRecord {
    int turn = 1;  // 1.. over the whole game, in order of play
    int seat = 1;
    std::vector<ThrowRecord> throws;
    std::array<bool, kMaxDice> holds{};  // the dice held now, for a turn in progress
    std::optional<strategy::Cell> booked;
    int points = 0;
};

struct SeatRecord {
    int seat = 1;
    QString name;
    SeatKind kind = SeatKind::Person;
    // Filled in when the game has ended.
    std::optional<int> total, rank, bonus, yahtzees;
    // What the seat's choices gave away against the best play; filled in after the game.
    std::optional<double> givenAway;
};

struct GameRecord {
    qint64 id = 0;
    RuleSet rules = RuleSet::American;
    QString started, finished;  // ISO 8601, UTC; finished empty while the game goes on
    std::vector<SeatRecord> seats;
    std::vector<TurnRecord> turns;
};

// The game in progress that `record` holds, as the game takes it; empty when the record is not
// a game that play can reach (ValidateSavedGame).
std::optional<SavedGame> SavedGameOfRecord(const GameRecord& record);

class RecordStore {
public:
    static constexpr int kSchemaVersion = 1;

    enum class Access { Closed, Writable, ReadOnly };
    struct Opening {
        Access access = Access::Closed;
        // The file that was there and was no database of this program, or a damaged one, is
        // renamed aside to this path and a new file is begun; empty when nothing was set aside.
        QString setAside;
        // Why the file cannot be written (Closed, or ReadOnly for want of permission); empty
        // for a newer schema, which is read-only by design.
        QString error;
        bool newerSchema = false;
    };

    // The program passes DefaultPath(); tests pass a file in a temporary folder.
    explicit RecordStore(QString path);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // $XDG_DATA_HOME/velkaro/games.sqlite (QStandardPaths::GenericDataLocation + "/velkaro").
    static QString DefaultPath();

    // Opens the file, creating it and its folder when missing. A file of a newer schema version
    // is opened read-only, and nothing is ever written to it. Call once. `check` reads the whole
    // file for damage (PRAGMA quick_check), which takes a while on a large file; a caller that
    // has just had it checked by another store, on another thread, passes false.
    Opening Open(bool check = true);
    // Stops a Damaged() under way on another thread, from any thread.
    class CheckStop {
    public:
        void Stop();
        bool Stopped();

    private:
        friend class RecordStore;
        std::mutex mutex_;
        void* connection_ = nullptr;  // SQLite's connection of the check under way
        bool stopped_ = false;
    };
    // Reads the whole file through for damage (PRAGMA quick_check) on this store's connection:
    // true when it found some, false when the file is whole, empty when it could not tell or when
    // `stop` was stopped meanwhile.
    std::optional<bool> Damaged(CheckStop& stop);
    // The file open now, found damaged after it was opened, is closed and renamed aside as Open
    // does with a damaged file, and a new file is begun and opened in its place, on the same store.
    Opening SetAside();
    Access CurrentAccess() const { return access_; }
    const QString& Path() const { return path_; }
    const QString& LastError() const { return lastError_; }
    // The open connection, for queries of the statistics; invalid while Closed.
    QSqlDatabase Database() const;

    // --- Writes: each one transaction; false when it failed or the store is not writable. ---

    // A new game of the seats of `game`, begun at `started`. Its id, or empty. `beforeCommit`, when
    // given, runs with the id inside the transaction, before any other connection can see the game.
    std::optional<qint64> BeginGame(const SavedGame& game, const QString& started,
                                    const std::function<void(qint64)>& beforeCommit = {});
    // Throw `number` of `turn` (seat `seat`), with the dice held for it and the faces after it.
    bool AddThrow(qint64 game, int turn, int seat, const ThrowRecord& thrown);
    bool SetHolds(qint64 game, int turn, const std::array<bool, kMaxDice>& holds);
    bool Book(qint64 game, int turn, const strategy::Cell& cell, int points);
    // The booking that ended the game, with the end (as Finish), in one transaction.
    bool BookLast(qint64 game, int turn, const strategy::Cell& cell, int points, const QString& finished,
                  const std::vector<SeatRecord>& results);
    // The booking of `turn` taken back: the turn goes on.
    bool Unbook(qint64 game, int turn);
    bool RenameSeats(qint64 game, const std::array<std::string, kMaxPlayers>& names);
    // The end of the game: its time, and each seat's total, rank, bonus and Yahtzee count.
    bool Finish(qint64 game, const QString& finished, const std::vector<SeatRecord>& results);
    bool SetGivenAway(qint64 game, int seat, double givenAway);
    // The game and everything of it removed.
    bool Discard(qint64 game);

    // Whether a commit that has filled the write-ahead log copies it into the file, which takes
    // several milliseconds now and then (SQLite's default: on). A store that turns it off has
    // Checkpoint() run now and then, on a store of its own on another thread.
    bool SetAutoCheckpoint(bool on);
    // Copies the write-ahead log into the file. `truncate` also empties the log, waiting for other
    // programs' writes (and holding new ones back) meanwhile; without it, it copies what it can
    // and holds no writer back.
    bool Checkpoint(bool truncate);

    // --- Reads. ---

    // The unfinished game written last, if any.
    std::optional<qint64> LatestUnfinished();
    // Every unfinished game, the one written last first.
    std::vector<qint64> Unfinished();
    std::optional<GameRecord> Load(qint64 game);
    // Finished games whose seats' given-away figure is still to be computed, oldest first.
    std::vector<qint64> GamesWithoutSkill(RuleSet rules);

private:
    struct Inspection {
        bool readable = false;  // the version could be read, or the file is no database at all
        bool damaged = false;   // no database, another program's, or failing its check
        int version = 0;
    };
    Inspection Inspect(bool check);
    bool OpenConnection(bool readOnly);
    void CloseConnection();
    bool Migrate();
    bool Configure();
    Opening OpenOnce(bool check);
    bool Fail(const QString& what);
    bool Fail(const QSqlError& error);  // also notes whether another program held the file
    template <typename Body>
    bool Transaction(Body body);

    QString path_;
    QString connection_;
    Access access_ = Access::Closed;
    QString lastError_;
    bool busy_ = false;
    bool setAside_ = false;  // SetAside: the file found is taken for a damaged one
};

// The ISO 8601 time of now, UTC, to the second ("2026-12-25T02:30:00Z").
QString UtcNow();

}  // namespace velkaro
