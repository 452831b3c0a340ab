#pragma once
// The window's game records: the records file, the recorder that writes the game in progress to
// it after every move, and the note that offers an unfinished game back. It stands beside the
// main window: it observes the window's game session, and the window lends it the place below
// the card for the note.
//
// Nothing here runs on the start-up path: the file is opened by Open(), which the window queues
// after its first frame. Until then, and when the file cannot be opened, nothing is recorded.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <thread>

#include "game/game_session.h"
#include "game/game_state.h"
#include "game/saved_game.h"
#include "records/game_lock.h"
#include "records/record_store.h"
#include "records/recorder.h"
#include "records/table_note.h"
#include "window/card_note.h"

namespace velkaro {

// "Resume the unfinished game of Swedish (Anna, Bo, turn 7)?" with Resume and Discard: a note
// under the card, not a dialog; the game on the table goes on until the player chooses. The game
// of an online table is never resumed as a local game: its note asks "Rejoin Anna's table
// (Swedish, turn 7)?" with Rejoin and Discard.
class ResumeNote : public CardNote {
    Q_OBJECT
public:
    ResumeNote(const SavedGame& game, int width, std::optional<TableNote> table = std::nullopt,
               QWidget* parent = nullptr);
    // The note's question for `game`, a table's game when `table` is given.
    static QString Question(const SavedGame& game, const std::optional<TableNote>& table = std::nullopt);

signals:
    void ResumeChosen();
    void DiscardChosen();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    SavedGame game_;
    std::optional<TableNote> table_;
};

class RecordsKeeper : public QObject, public GameObserver {
    Q_OBJECT
public:
    // `state` is the window's one game state; the note goes `belowCard`. `path` empty: no records
    // at all (Open does nothing). `resume` puts a saved game in place of the game on the table and
    // says whether it could.
    RecordsKeeper(QObject& window, BelowCard& belowCard, const GameState& state, QString path,
                  std::function<bool(const SavedGame&)> resume);
    // What Rejoin and Discard do for the unfinished game of a table: go back to it, or leave it.
    void OnTable(std::function<void(const TableNote&)> rejoin, std::function<void(const TableNote&)> leave) {
        rejoin_ = std::move(rejoin);
        leave_ = std::move(leave);
    }
    ~RecordsKeeper() override;

    // Opens the file, reports what went wrong (once) and offers an unfinished game. The file is
    // opened on a worker thread first (another program's file set aside, an older one brought up
    // to date); the records are open, and the game offered, when that is done. The whole file is
    // read through for damage on a worker after that, for it takes a while on a large file: a
    // damaged one is then set aside and a new one begun, as at the start. Does nothing once begun.
    void Open();
    bool Opened() const { return store_ != nullptr && store_->CurrentAccess() != RecordStore::Access::Closed; }
    // The window's session tells it every move and new game, once each is complete.
    void MoveApplied(const Move& move, int player, const GameState& state) override;
    void GameStarted(const GameState& state) override;
    // After a change beside the moves: the seats' names or kinds.
    void SeatsChanged();
    // The store, for the statistics; null before Open or without a path.
    RecordStore* Store() { return store_.get(); }
    const QString& Path() const { return path_; }
    // The note offering an unfinished game, while shown.
    ResumeNote* Note() const { return note_; }
    // The table whose unfinished game the note offers, if it offers one.
    const std::optional<TableNote>& OfferedTable() const { return offeredTable_; }

    // The window's game is now the game of the table `note`: the record of that game keeps the
    // note beside it while the game goes on, so that a machine whose program was gone finds its
    // way back to the table.
    void AtTable(const TableNote& note);
    // This machine's game at the table has ended, or it has left the table: the table takes
    // nobody back, so the unfinished record of its game and the note go.
    void TableEnded();
    // The way back to the table chosen with Rejoin did not lead there, but the table may still
    // be there: the note offers it again.
    void OfferRejoinAgain();

signals:
    // A fault of the records the player should hear about: shown once in a run.
    void Problem(const QString& message);
    // A game has ended and its record is complete.
    void GameRecorded(qint64 game);

    // From the workers, queued to the GUI thread: the opening aside is done (its findings in
    // asideOpened_), or the whole-file check found damage. They carry nothing of the worker's own:
    // what a worker found passes under asideMutex_, which ThreadSanitizer sees, not inside an
    // event that Qt's own locks order.
    void WorkerOpened(QPrivateSignal);
    void WorkerFoundDamage(QPrivateSignal);

private:
    void FinishOpening(const RecordStore::Opening& checked);
    // What the store's opening (or its setting aside) found, told and acted on.
    void Opened(RecordStore::Opening opening);
    // Reads the whole file through for damage, on a worker; calls SetDamagedAside when it is.
    void CheckWhole();
    void SetDamagedAside();
    void Tell(const QString& message);
    // At a table, the note beside the record of its game once the record has begun.
    void NoteTable();
    void Offer(UnfinishedGame unfinished);
    void CloseNote();

    BelowCard& belowCard_;
    const GameState& state_;
    QString path_;
    std::function<bool(const SavedGame&)> resume_;
    std::function<void(const TableNote&)> rejoin_, leave_;
    std::optional<TableNote> offeredTable_;
    // The table being played and the record that holds its note; the record of a table's game
    // taken up again with Rejoin, with its lock, until the table's game ends.
    std::optional<TableNote> table_;
    std::optional<qint64> tableGame_;
    struct Rejoined {
        qint64 game = 0;
        SavedGame saved;
        TableNote note;
        std::unique_ptr<QLockFile> lock;
    };
    std::optional<Rejoined> rejoined_;
    // The unfinished record `game` and its note removed (the lock is the caller's).
    void DropTableGame(qint64 game);
    std::unique_ptr<RecordStore> store_;
    std::unique_ptr<Recorder> recorder_;
    ResumeNote* note_ = nullptr;
    std::optional<qint64> offered_;
    // The offered game's lock, held until Resume hands it to the recorder or Discard ends it.
    std::unique_ptr<QLockFile> offeredLock_;
    bool told_ = false;
    // Checks the file or copies its log into it, on a store of its own: the window's store never
    // pays for a checkpoint in the middle of a throw.
    void RunAside(bool opening);
    bool opening_ = false;
    std::mutex asideMutex_;
    RecordStore::Opening asideOpened_;  // under asideMutex_
    std::thread check_;
    // Reads the whole file through once, on a store of its own; stopped when the keeper goes.
    std::thread wholeCheck_;
    RecordStore::CheckStop stop_;
};

}  // namespace velkaro
