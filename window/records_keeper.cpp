#include "window/records_keeper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <algorithm>

#include "dialogs/captions.h"
#include "dialogs/players_set.h"

namespace velkaro {

ResumeNote::ResumeNote(const SavedGame& game, int width, std::optional<TableNote> table, QWidget* parent)
    : CardNote({"ResumeNote", "ResumeText", "ResumeButton", "DiscardButton"}, width, parent),
      game_(game),
      table_(std::move(table)) {
    connect(this, &CardNote::FirstChosen, this, &ResumeNote::ResumeChosen);
    connect(this, &CardNote::SecondChosen, this, &ResumeNote::DiscardChosen);
    Retranslate();
}

QString ResumeNote::Question(const SavedGame& game, const std::optional<TableNote>& table) {
    if (table) {
        const int turn = BookingsMade(game) / game.playerCount + 1;
        const QString host =
            table->hostLabel.isEmpty() ? table->host.section(QLatin1Char('@'), 0, 0) : table->hostLabel;
        return tr("Rejoin %1's table (%2, turn %3)?").arg(host, RulesShortName(game.rules)).arg(turn);
    }
    QStringList names;
    for (int p = 1; p <= game.playerCount; ++p) {
        const auto k = static_cast<std::size_t>(p - 1);
        names << TPlayerSettings::SeatName(QString::fromStdString(game.names[k]), game.seats[k], p);
    }
    // The turn of the player whose turn it is, counted as the rows of the card are.
    const int turn = BookingsMade(game) / game.playerCount + 1;
    return tr("Resume the unfinished game of %1 (%2, turn %3)?")
        .arg(RulesShortName(game.rules), names.join(QStringLiteral(", ")))
        .arg(turn);
}

void ResumeNote::Retranslate() { Say(Question(game_, table_), table_ ? tr("Rejoin") : tr("Resume"), tr("Discard")); }

void ResumeNote::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    CardNote::changeEvent(event);
}

RecordsKeeper::RecordsKeeper(QObject& window, BelowCard& belowCard, const GameState& state, QString path,
                             std::function<bool(const SavedGame&)> resume)
    : QObject(&window), belowCard_(belowCard), state_(state), path_(std::move(path)), resume_(std::move(resume)) {
    connect(
        this, &RecordsKeeper::WorkerOpened, this,
        [this] {
            RecordStore::Opening opened;
            {
                std::lock_guard lock(asideMutex_);
                opened = asideOpened_;
            }
            FinishOpening(opened);
        },
        Qt::QueuedConnection);
    connect(this, &RecordsKeeper::WorkerFoundDamage, this, &RecordsKeeper::SetDamagedAside, Qt::QueuedConnection);
}

RecordsKeeper::~RecordsKeeper() {
    stop_.Stop();
    if (wholeCheck_.joinable()) wholeCheck_.join();
    if (check_.joinable()) check_.join();
}

// The flag is never cleared here, so a second call does nothing.
void RecordsKeeper::Open() {
    if (path_.isEmpty() || opening_) return;
    opening_ = true;
    RunAside(true);
}

void RecordsKeeper::RunAside(bool opening) {
    if (check_.joinable()) check_.join();
    check_ = std::thread([this, opening] {
        RecordStore::Opening opened;
        {
            RecordStore store(path_);
            // The whole file is read through later, on a worker of its own (CheckWhole).
            opened = store.Open(false);
            // At the start nobody else writes; after a game the window may be writing already.
            store.Checkpoint(opening);
        }
        if (opening) {
            {
                std::lock_guard lock(asideMutex_);
                asideOpened_ = opened;
            }
            emit WorkerOpened(QPrivateSignal());
        }
    });
}

void RecordsKeeper::FinishOpening(const RecordStore::Opening& checked) {
    if (check_.joinable()) check_.join();
    store_ = std::make_unique<RecordStore>(path_);
    // Set aside when another program's and migrated on the worker: here it is only opened.
    RecordStore::Opening opening = store_->Open(false);
    if (opening.setAside.isEmpty()) opening.setAside = checked.setAside;
    if (opening.access != RecordStore::Access::Closed && !opening.newerSchema) CheckWhole();
    Opened(std::move(opening));
}

void RecordsKeeper::CheckWhole() {
    wholeCheck_ = std::thread([this] {
        std::optional<bool> damaged;
        {
            RecordStore store(path_);
            if (store.Open(false).access != RecordStore::Access::Closed) damaged = store.Damaged(stop_);
        }
        if (damaged.value_or(false)) emit WorkerFoundDamage(QPrivateSignal());
    });
}

void RecordsKeeper::SetDamagedAside() {
    if (wholeCheck_.joinable()) wholeCheck_.join();
    if (!store_) return;
    // As at the start: the damaged file is set aside and a new one begun. The game on the table
    // goes on, unrecorded until the next new game; a game offered from the damaged file is no more.
    if (note_ != nullptr) CloseNote();
    recorder_.reset();
    if (check_.joinable()) check_.join();
    Opened(store_->SetAside());
}

void RecordsKeeper::Opened(RecordStore::Opening opening) {
    // What happened to the file is told as it happens; a failed write only once in a run.
    if (!opening.setAside.isEmpty()) {
        emit Problem(tr("The game records in %1 could not be read. The file was renamed to %2, and a new one "
                        "was begun.")
                         .arg(path_, opening.setAside));
    }
    if (opening.access == RecordStore::Access::Writable) {
        store_->SetAutoCheckpoint(false);
        recorder_ = std::make_unique<Recorder>(*store_, [this](const QString& message) { Tell(message); });
        recorder_->OnFinished([this](qint64 game) {
            RunAside(false);
            emit GameRecorded(game);
        });
        recorder_->Joined(state_);
    } else if (opening.newerSchema) {
        emit Problem(tr("The game records in %1 come from a newer version of Velkaro. They are shown in the "
                        "statistics, but no game is added to them.")
                         .arg(path_));
        return;
    } else {
        Tell(QCoreApplication::translate("ConfigWriteError", "Unable to write to %1").arg(path_) + QLatin1Char('\n') +
             opening.error);
        if (opening.access == RecordStore::Access::Closed) return;
    }
    // A game another running program plays is not offered.
    if (auto unfinished = TakeUnfinished(*store_)) Offer(std::move(*unfinished));
}

void RecordsKeeper::MoveApplied(const Move& move, int player, const GameState& state) {
    if (!recorder_) return;
    recorder_->MoveApplied(move, player, state);
    NoteTable();
}

void RecordsKeeper::GameStarted(const GameState& state) {
    if (!recorder_) return;
    recorder_->GameStarted(state);
    NoteTable();
}

void RecordsKeeper::SeatsChanged() {
    if (!recorder_) return;
    recorder_->SeatsChanged(state_);
    NoteTable();
}

void RecordsKeeper::NoteTable() {
    if (!recorder_) return;
    // The record of a table's game begins at its first throw: its note goes beside it.
    if (table_ && !tableGame_ && recorder_->CurrentGame()) {
        tableGame_ = recorder_->CurrentGame();
        if (!WriteTableNote(path_, *tableGame_, *table_))
            Tell(QCoreApplication::translate("ConfigWriteError", "Unable to write to %1")
                     .arg(TableNotePath(path_, *tableGame_)));
    }
}

void RecordsKeeper::AtTable(const TableNote& note) {
    table_ = note;
    tableGame_.reset();
    NoteTable();
}

void RecordsKeeper::DropTableGame(qint64 game) {
    RemoveTableNote(path_, game);
    if (!store_ || store_->CurrentAccess() != RecordStore::Access::Writable) return;
    const std::vector<qint64> unfinished = store_->Unfinished();
    if (std::find(unfinished.begin(), unfinished.end(), game) != unfinished.end() && !store_->Discard(game))
        Tell(QCoreApplication::translate("ConfigWriteError", "Unable to write to %1").arg(path_) + QLatin1Char('\n') +
             store_->LastError());
}

void RecordsKeeper::TableEnded() {
    if (tableGame_) DropTableGame(*tableGame_);
    if (rejoined_) DropTableGame(rejoined_->game);
    table_.reset();
    tableGame_.reset();
    rejoined_.reset();  // and its lock
}

void RecordsKeeper::OfferRejoinAgain() {
    if (!rejoined_ || note_) return;
    Rejoined back = std::move(*rejoined_);
    rejoined_.reset();
    Offer(UnfinishedGame{back.game, back.saved, std::move(back.lock)});
}

void RecordsKeeper::Tell(const QString& message) {
    if (told_) return;
    told_ = true;
    emit Problem(message);
}

void RecordsKeeper::Offer(UnfinishedGame unfinished) {
    const SavedGame saved = unfinished.saved;
    offered_ = unfinished.id;
    offeredLock_ = std::move(unfinished.lock);
    // The game of a table goes on at the table, never as a local game.
    offeredTable_ = ReadTableNote(path_, unfinished.id);
    note_ = new ResumeNote(saved, belowCard_.CardWidth(), offeredTable_);
    belowCard_.Show(note_);
    connect(note_, &ResumeNote::ResumeChosen, this, [this, saved] {
        const qint64 game = *offered_;
        std::unique_ptr<QLockFile> lock = std::move(offeredLock_);
        const std::optional<TableNote> table = offeredTable_;
        CloseNote();
        if (table) {
            // The record and its note stay, locked, until the table's game ends: a program gone
            // again finds its way back once more.
            rejoined_ = Rejoined{game, saved, *table, std::move(lock)};
            if (rejoin_) rejoin_(*table);
            return;
        }
        if (!resume_(saved)) return;
        if (recorder_) recorder_->Resumed(game, state_, std::move(lock));
    });
    connect(note_, &ResumeNote::DiscardChosen, this, [this] {
        if (store_->CurrentAccess() == RecordStore::Access::Writable && !store_->Discard(*offered_))
            Tell(QCoreApplication::translate("ConfigWriteError", "Unable to write to %1").arg(path_) +
                 QLatin1Char('\n') + store_->LastError());
        RemoveTableNote(path_, *offered_);
        const std::optional<TableNote> table = offeredTable_;
        CloseNote();
        if (table && leave_) leave_(*table);
    });
}

void RecordsKeeper::CloseNote() {
    offeredTable_.reset();
    offered_.reset();
    offeredLock_.reset();
    belowCard_.Remove(note_);
    note_ = nullptr;
}

}  // namespace velkaro
