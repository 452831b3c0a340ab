/*
 * Switches the window between a local game and a table's game, and sends each question or move to
 * the one in force. Whether game_ is set decides this: without it the answers come from the game
 * state and moves go to the session. Begin keeps the local rule set and seats and hands the table
 * to a new OnlineGame; Stop drops that game, and RestoreOwnSetup then puts the kept setup back. A
 * person's move at a table passes through Apply twice, first to be sent, then to be applied.
 */
#include "window/table_play.h"

#include "dialogs/players_set.h"
#include "game/checked_array.h"
#include "game/game_session.h"
#include "online/online_table.h"
#include "records/table_note.h"
#include "window/online_connection.h"
#include "window/online_game.h"
#include "window/online_lobby.h"
#include "window/records_keeper.h"
#include "window/step_timer.h"
#include "window/table_host.h"

namespace velkaro {

TablePlay::TablePlay(Context context) : c_(context) {}

// Defined here, where OnlineGame and StepTimer are complete types, as the unique_ptr members need
// for deleting them.
TablePlay::~TablePlay() = default;

void TablePlay::SetTimer(std::unique_ptr<StepTimer> timer) { timer_ = std::move(timer); }

// The setup is copied first because the table's game writes its own rule set and seats into the
// same state. A second call before RestoreOwnSetup would keep the state of that moment instead.
void TablePlay::Begin(std::unique_ptr<online::OnlineTable> table) {
    LocalSetup local;
    local.rules = c_.state.ActiveRules;
    local.playerCount = c_.state.PlayerCount;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        local.names[static_cast<std::size_t>(p)] = c_.state.PlayerName[p];
        local.seats[static_cast<std::size_t>(p)] = c_.state.Seats[p];
    }
    localSetup_ = local;
    // Read before the table is moved away, after which the pointer is null. The timer is moved
    // too, so each Begin needs its own SetTimer to pass one on.
    const QString host = table->Host();
    game_ = std::make_unique<OnlineGame>(c_.host, std::move(table), c_.faces, std::move(timer_));
    c_.session.DeferHighScores(true);
    game_->Begin();
    // Beside the record of the table's game: the way back to it after this program was gone.
    online::XmppClient& client = c_.host.Online().Client();
    QString label = game_->MachineLabel(host.toLower().toStdString());
    // A label that equals the host, ignoring case, gives way to MachineName's; the note takes at
    // most 64 characters of it.
    if (label.compare(host, Qt::CaseInsensitive) == 0) label = MachineName(host);
    c_.records.AtTable(TableNote{client.Room(), host.toLower(), client.Self(), label.left(64)});
}

bool TablePlay::Stop() {
    if (!game_) return false;
    game_.reset();
    c_.session.DeferHighScores(false);
    c_.records.TableEnded();
    return true;
}

// Unlike Stop, this leaves the high-score steps deferred.
void TablePlay::Close() {
    if (!game_) return;
    game_.reset();
    c_.records.TableEnded();
}

void TablePlay::Leave() {
    if (game_) game_->Leave();
}

void TablePlay::RestoreOwnSetup() {
    if (!localSetup_) return;
    c_.state.ActiveRules = localSetup_->rules;
    c_.state.PlayerCount = localSetup_->playerCount;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        c_.state.PlayerName[p] = localSetup_->names[static_cast<std::size_t>(p)];
        c_.state.Seats[p] = localSetup_->seats[static_cast<std::size_t>(p)];
    }
    // Emptied, so that a second call changes nothing and OwnSetup reads the state again.
    localSetup_.reset();
}

bool TablePlay::Playing() const { return game_ && !game_->Finished(); }

bool TablePlay::ComputerTurn() const {
    const GameState& state = c_.state;
    if (game_) return !state.GameOver && !game_->LocalTurn();
    return !state.GameOver && IsComputer(state.Seats[state.CurrentPlayer]);
}

bool TablePlay::MayUndo() const { return !game_ || game_->LocalPerson(c_.state.BookingPlayer()); }

TablePlay::LocalStart TablePlay::BeforeLocalGame() const {
    if (!game_) return LocalStart::Free;
    return game_->Finished() ? LocalStart::EndTable : LocalStart::Refused;
}

QString TablePlay::SeatName(int seat) const {
    if (game_ && seat >= 1 && seat <= c_.state.PlayerCount) return game_->SeatName(seat);
    return TPlayerSettings::SeatName(c_.state, seat);
}

bool TablePlay::Apply(const Move& move) {
    VELKARO_CHECK(FitsRules(move, c_.state.ActiveRules), "a move fits the rule set in force");
    // This machine's person's move goes to the table, which sends it; it comes back as the
    // table's, which OnlineGame applies here.
    if (game_ && !game_->Applying()) return Send(move);
    return c_.session.Apply(move);
}

// True means that the move was handed to the table, not that it has been applied yet. Throw and
// Undo are passed on without a check here.
bool TablePlay::Send(const Move& move) {
    const GameState& state = c_.state;
    switch (move.kind) {
        case Move::Kind::Throw:
            game_->Throw();
            return true;
        case Move::Kind::Hold:
        case Move::Kind::Free:
            // Hold needs a die that is not held (compared with false), Free one that is (compared
            // with true). Both then go out through the same Hold call.
            if (!state.Thrown || state.Held[move.die] != (move.kind == Move::Kind::Free)) return false;
            game_->Hold(move.die);
            return true;
        case Move::Kind::Book:
            if (!state.Thrown || !state.CellFree(move.cell.category, move.cell.column, state.CurrentPlayer))
                return false;
            game_->Book(move.cell.category, move.cell.column);
            return true;
        case Move::Kind::Undo:
            game_->Undo();
            return true;
    }
    return false;
}

GameState TablePlay::OwnSetup() const {
    GameState own = c_.state;
    if (!localSetup_) return own;
    own.ActiveRules = localSetup_->rules;
    own.PlayerCount = localSetup_->playerCount;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        own.PlayerName[p] = localSetup_->names[static_cast<std::size_t>(p)];
        own.Seats[p] = localSetup_->seats[static_cast<std::size_t>(p)];
    }
    return own;
}

}  // namespace velkaro
