/*
 * Keeps the window's game in step with an online table. Table events become display steps in
 * queue_, which Schedule, Due and Apply play into the window's game on a timer. A person's click
 * travels the other way, through outbox_ and Send to the table, and changes the window when it
 * comes back as an event. While applying_ is set, the window's handlers act on its own game
 * instead of sending. Booking and undo steps carry a digest of the table's state, and a mismatch
 * ends in Stop. Begin has to follow construction, since the constructor leaves the window's game
 * untouched.
 */
#include "window/online_game.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSizePolicy>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <random>

#include "dialogs/captions.h"
#include "dialogs/players_set.h"
#include "game/checked_array.h"
#include "game/saved_game.h"
#include "online/auto_player.h"
#include "online/online_table.h"
#include "players/computer_seat.h"
#include "window/chat_field.h"
#include "window/online_connection.h"
#include "window/online_lobby.h"
#include "window/strategy_service.h"
#include "window/table_host.h"

namespace velkaro {
namespace {

// How often a display step that waits for a dialog to close looks again.
constexpr std::chrono::milliseconds kClosedCheck{250};
// The chat keeps this many lines in view.
constexpr int kChatLines = 200;
// A person's turn shows how long it still runs in its last minute.
constexpr std::int64_t kTurnNoteMs = 60'000;

QString Str(const std::string& text) { return QString::fromStdString(text); }

// Rounds up to whole seconds, so a countdown reads 0:00 only when nothing is left: 59,001 ms gives
// 1:00, 1 ms gives 0:01, and a negative time counts as zero.
QString MinutesSeconds(std::int64_t ms) {
    const std::int64_t seconds = (std::max<std::int64_t>(ms, 0) + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Faces leave in the order they were fed, one for each die the window's game throws. The check
// guards front() against an empty deque, which would mean that the window holds fewer dice than
// the table did.
int TableFaces::Face() {
    if (!feeding_) return local_->Face();
    VELKARO_CHECK(!faces_.empty(), "a table's throw has a face for every die thrown");
    const int face = faces_.front();
    faces_.pop_front();
    return face;
}

// A null timer is replaced by a QtStepTimer; passing one in lets the caller drive the pace.
OnlineGame::OnlineGame(TableHost& window, std::unique_ptr<online::OnlineTable> table, TableFaces& faces,
                       std::unique_ptr<StepTimer> timer)
    : window_(window),
      table_(std::move(table)),
      faces_(faces),
      timer_(timer ? std::move(timer) : std::make_unique<QtStepTimer>()) {
    timer_->OnDue([this] { Due(); });
    connect(table_.get(), &online::OnlineTable::happened, this, &OnlineGame::OnEvent);
    // A change at the table may make it ready for the next waiting click or for a computer seat of
    // this machine, so both are tried here.
    connect(table_.get(), &online::OnlineTable::changed, this, [this] {
        Send();
        Schedule();
    });
    OnlineConnection& connection = window_.Online();
    // The empty key holds this machine's own note, here the one that K::Reconnecting put up.
    connect(&connection.Client(), &online::XmppClient::roomRejoined, this, [this] {
        notes_.erase(std::string());
        ShowNotes();
    });
    // The countdown holds no time itself. Each tick runs ShowNotes, which reads the remaining
    // times from the table again and starts or stops this timer as needed.
    countdown_ = new QTimer(this);
    countdown_->setInterval(1000);
    connect(countdown_, &QTimer::timeout, this, &OnlineGame::ShowNotes);
}

void OnlineGame::Begin() {
    EnsurePanel();
    SetUpGame();
    ShowNotes();
}

// left_ is already set after Leave, Stop or a drop, so the table is not left a second time. The
// timer stops first so that no step comes due during the teardown.
OnlineGame::~OnlineGame() {
    timer_->Stop();
    if (!left_ && Table().CurrentPhase() != online::Table::Phase::Over) {
        Table().Leave();
        window_.Online().Client().LeaveRoom();
    }
    window_.RemoveBelowCard(panel_);
}

online::Table& OnlineGame::Table() { return table_->table(); }
const online::Table& OnlineGame::Table() const { return table_->table(); }

// Rules, player count, names and seats are copied before NewTableGame, so the new game starts with
// the table's setup. seats_ then records the same seats as the baseline against which QueueSeats
// looks for changes.
void OnlineGame::SetUpGame() {
    const GameState& t = Table().State();
    GameState& s = window_.State();
    window_.ClosePlayersWindow();
    s.ActiveRules = t.ActiveRules;
    window_.ApplyLayout();
    s.PlayerCount = t.PlayerCount;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        s.PlayerName[p] = t.PlayerName[p];
        s.Seats[p] = t.Seats[p];
    }
    window_.NewTableGame();
    for (int p = 1; p <= kMaxPlayers; ++p) seats_[static_cast<std::size_t>(p)] = t.Seats[p];
    // Moves have already been made at this table, and they will not come as events again, so the
    // whole state is taken over instead of an empty game.
    if (Table().CurrentPhase() != online::Table::Phase::Committing && (Table().Step() > 0 || t.Thrown)) {
        Resync();
        return;
    }
    window_.GameMoved();
}

// The window's game put where the table's stands, as a whole: after this machine took its game
// up again through the move log, whose moves were not told one by one.
void OnlineGame::Resync() {
    // Steps still waiting describe moves that the table's state already contains; applied after
    // the restore they would be played twice.
    queue_.clear();
    undone_.clear();
    const GameState& t = Table().State();
    GameState& s = window_.State();
    window_.ClosePlayersWindow();
    s.ActiveRules = t.ActiveRules;
    window_.ApplyLayout();
    // Handlers run by the restore must act on the window's game; without the flag they could send
    // to the table.
    applying_ = true;
    window_.RestoreTableGame(SavedGameOf(t));
    applying_ = false;
    // What a saved game leaves out: the last throw and booking, for the undo and the digests.
    for (int i = 1; i <= kMaxDice; ++i) s.LastThrow[i] = t.LastThrow[i];
    for (int p = 1; p <= kMaxPlayers; ++p) s.ThrowsLeft[p] = t.ThrowsLeft[p];
    s.LastBooked = t.LastBooked;
    s.SavedThrowsLeft = t.SavedThrowsLeft;
    s.UndoPending = t.UndoPending;
    // The waiting seat steps were thrown away with the queue, so the window's seats and the seats_
    // baseline are both set to the table's here.
    for (int p = 1; p <= kMaxPlayers; ++p) {
        s.Seats[p] = t.Seats[p];
        seats_[static_cast<std::size_t>(p)] = t.Seats[p];
    }
    window_.GameMoved();
}

// The range test comes before the lookups, so a seat of 0 or one past the player count gives false
// and never reaches Controller or Seats. A seat that this machine controls but a computer plays
// gives false too.
bool OnlineGame::LocalPerson(int seat) const {
    if (stopped_ || left_) return false;
    const online::Table& t = Table();
    return seat >= 1 && seat <= t.State().PlayerCount && t.Controller(seat) == t.Self() &&
           !IsComputer(t.State().Seats[seat]);
}

// The turn is read from the table, which may be ahead of the window. That is why a step of another
// machine still waiting to be shown makes this false: the person would be acting on a position not
// yet on screen.
bool OnlineGame::LocalTurn() const {
    if (stopped_ || left_ || Table().CurrentPhase() != online::Table::Phase::Playing) return false;
    // Moves of this machine still to be shown do not grey the controls: the turn stays its own.
    for (const Step& step : queue_)
        if (!step.local) return false;
    return !Table().State().GameOver && LocalPerson(Table().State().CurrentPlayer);
}

// An empty queue is required even when the table is over, so the last moves are shown before a
// local game may replace them.
bool OnlineGame::Finished() const {
    return queue_.empty() && (stopped_ || left_ || Table().CurrentPhase() == online::Table::Phase::Over ||
                              Table().CurrentPhase() == online::Table::Phase::Refused);
}

// The window's game is not touched here. The throw comes back as a K::Dice event with its faces,
// and Apply then shows it; Hold and Book take the same way round through K::Move.
void OnlineGame::Throw() {
    if (!LocalTurn()) return;
    outbox_.push_back(Move::Throw());
    Send();
}

void OnlineGame::Hold(int die) {
    if (!LocalTurn()) return;
    outbox_.push_back(Move::Hold(die));
    Send();
}

void OnlineGame::Book(Category category, int column) {
    if (!LocalTurn()) return;
    outbox_.push_back(Move::Book(category, column));
    Send();
}

// Goes straight to the table instead of through outbox_, because Send empties the outbox when the
// seat on turn is no person of this machine, which can be so once a booking has passed the turn
// on. For the same reason the test is on BookingPlayer and not on LocalTurn.
void OnlineGame::Undo() {
    if (stopped_ || left_) return;
    if (LocalPerson(window_.State().BookingPlayer())) Table().Undo();
}

// The person's moves go one at a time: the table takes the next once the room has returned the
// one before. A move that is no longer legal when its turn comes is dropped, as a click that
// cannot act.
void OnlineGame::Send() {
    online::Table& t = Table();
    // Clicks left over from a turn that has ended must not be played into a later one.
    if (!LocalPerson(t.State().CurrentPlayer)) outbox_.clear();
    // Runs on every click and on every change of the table. ReadyToMove is asked again before each
    // move, and the move is taken off first, so a call back into Send cannot make it twice.
    while (!outbox_.empty() && t.ReadyToMove()) {
        const Move move = outbox_.front();
        outbox_.pop_front();
        switch (move.kind) {
            case Move::Kind::Throw:
                t.Throw();
                break;
            case Move::Kind::Hold:
            case Move::Kind::Free:
                t.Hold(move.die);
                break;
            case Move::Kind::Book:
                t.Book(move.cell.category, move.cell.column);
                break;
            case Move::Kind::Undo:
                t.Undo();
                break;
        }
    }
}

// Returns false when the fitted text is empty or the table does not take it; the chat field then
// keeps what was typed.
bool OnlineGame::Say(const QString& line) {
    if (left_) return false;
    const std::string text = online::FittedChatText(line.toStdString());
    return !text.empty() && Table().Say(text);
}

// left_ is set before the table is told, so anything raised by the leaving already finds this
// machine gone. With the queue emptied as well, Finished holds from here on.
void OnlineGame::Leave() {
    if (left_) return;
    left_ = true;
    timer_->Stop();
    queue_.clear();
    outbox_.clear();
    Table().Leave();
    window_.Online().Client().LeaveRoom();
}

// Labels are built for all the seats before one is picked, since ToldApart needs the others to see
// whether the name is shared. A machine that owns no seat is shown by its own string.
QString OnlineGame::MachineLabel(const std::string& machine) const {
    const auto& seats = Table().Seats();
    std::vector<QString> labels;
    for (std::size_t i = 0; i < seats.size(); ++i)
        labels.push_back(
            TPlayerSettings::SeatName(Str(seats[i].spec.name), seats[i].spec.kind, static_cast<int>(i) + 1));
    for (std::size_t i = 0; i < seats.size(); ++i)
        if (seats[i].spec.owner == machine) return ToldApart(labels, static_cast<int>(i) + 1);
    return Str(machine);
}

std::vector<QString> OnlineGame::Labels(const GameState& state) {
    std::vector<QString> labels;
    for (int p = 1; p <= state.PlayerCount; ++p) labels.push_back(TPlayerSettings::SeatName(state, p));
    return labels;
}

// Names follow the window's game, which may trail the table; ShowNotes uses the table's state for
// the seat on turn.
QString OnlineGame::SeatName(int seat) const { return ToldApart(Labels(window_.State()), seat); }

// Counts the seats with the same label, at other machines and at this one. With three seats called
// "Computer (good)", two at anna and one at bo, seat 2 finds one elsewhere and two here and is
// passed anna and number 2, while seat 3 is passed bo and no number. Machines are compared by
// MachineName, as that is what the reader sees. A seat out of range gives an empty string, and one
// without an owner entry its plain label.
QString OnlineGame::ToldApart(const std::vector<QString>& labels, int seat) const {
    const auto& seats = Table().Seats();
    const auto at = static_cast<std::size_t>(seat - 1);
    if (seat < 1 || at >= labels.size()) return {};
    if (at >= seats.size()) return labels[at];
    const auto owner = [&seats](std::size_t i) { return MachineName(Str(seats[i].spec.owner)); };
    int elsewhere = 0, here = 0, number = 0;
    for (std::size_t i = 0; i < labels.size() && i < seats.size(); ++i) {
        if (labels[i] != labels[at]) continue;
        if (owner(i) != owner(at)) {
            ++elsewhere;
        } else {
            ++here;
            if (i <= at) ++number;
        }
    }
    return TPlayerSettings::ToldApart(labels[at], elsewhere > 0 ? owner(at) : QString(), here > 1 ? number : 0);
}

// A drop's reason in the player's words.
QString OnlineGame::Words(online::TableEvent::Reason reason) const {
    using R = online::TableEvent::Reason;
    switch (reason) {
        case R::Flooding:
            return tr("it sent too many messages");
        case R::IllegalMove:
            return tr("it made a move that is not allowed");
        case R::DigestDiffers:
            return tr("its game no longer agreed with the others'");
        case R::WithheldReveal:
            return tr("it held up a throw");
        case R::TurnTime:
            return tr("its turn ran out of time");
        case R::CommitTime:
            return tr("it did not take its part in the dice in time");
        case R::BadDice:
            return tr("its dice did not check out");
        default:
            return tr("it sent messages that break the table's rules");
    }
}

// The table has already applied the event when it arrives here, and may be several moves further
// on when the step is shown. Whatever a step needs from the table's state is therefore copied now.
// Every kind ends by refreshing the notes and the timer.
void OnlineGame::OnEvent(const online::TableEvent& event) {
    using K = online::TableEvent::Kind;
    const online::Table& t = Table();
    const GameState& s = t.State();
    const bool self = event.machine == t.Self();
    switch (event.kind) {
        case K::SeatList:
            break;
        case K::Started:
            window_.ShowWhoseTurn();
            window_.UpdateTableItems();
            break;
        case K::Dice: {
            Step step;
            step.local = self;
            step.move = event.move;
            step.seat = event.seat;
            // Faces are taken in die order, skipping held dice: with five dice and 2 and 4 held,
            // those of dice 1, 3 and 5. The window's throw asks for them in that order.
            for (int i = 1; i <= s.DiceCount; ++i)
                if (!s.Held[i]) step.faces.push_back(s.Dice[i]);
            Queue(std::move(step));
            break;
        }
        case K::Move: {
            Step step;
            step.local = self;
            step.move = event.move;
            step.seat = event.seat;
            step.machine = event.machine;
            // The digest has to be of the state right after this move, so it cannot wait until the
            // step is applied.
            if (event.move.kind == Move::Kind::Book || event.move.kind == Move::Kind::Undo)
                step.digest = online::StateDigest(s);
            Queue(std::move(step));
            break;
        }
        case K::Left:
            // While a machine is in away_, ShowNotes puts the waiting line in place of its note,
            // so it is removed for the new note to appear.
            away_.erase(event.machine);
            notes_[event.machine] = tr("%1's seat is played by the computer").arg(MachineLabel(event.machine));
            QueueSeats();
            break;
        case K::Away:
            away_[event.machine] = true;
            // The note stays empty, but its entry is needed: ShowNotes walks notes_ and would not
            // find a machine that is in away_ alone.
            notes_[event.machine].clear();
            break;
        case K::Dropped:
            away_.erase(event.machine);
            if (self) {
                notes_[std::string()] = tr("This machine was dropped from the table: %1").arg(Words(event.reason));
                // The table has already put this machine out, so left_ is set without calling
                // Leave. Steps already queued are still shown.
                left_ = true;
            } else {
                notes_[event.machine] = tr("%1 was dropped: %2").arg(MachineLabel(event.machine), Words(event.reason));
            }
            QueueSeats();
            break;
        case K::Refused:
            if (t.CurrentPhase() == online::Table::Phase::Refused) {
                notes_[std::string()] = event.reason == online::TableEvent::Reason::Version
                                            ? tr("The table needs another version of Velkaro.")
                                            : tr("The table has no seat for this machine.");
                Stop(notes_[std::string()]);
            }
            break;
        case K::GameOver:
            // Nothing more is played: the table closes once the event has been handled (a host
            // takes the room away once every machine has seen the end). The window still shows
            // the last moves and takes its own persons' high scores.
            QTimer::singleShot(0, this, [this] {
                // roomLeft_ keeps a second GameOver from closing the table again, and a table left
                // on purpose in the meantime is not closed here.
                if (!left_ && !roomLeft_) table_->Close();
                roomLeft_ = true;
            });
            break;
        case K::Rejoined:
            // This machine may have missed moves, so its window is set afresh as a whole. When
            // another machine returns, only its notes and the seats can have changed here.
            if (self) {
                notes_.erase(std::string());
                Resync();
            } else {
                away_.erase(event.machine);
                notes_.erase(event.machine);
                QueueSeats();
            }
            break;
        case K::LogRefused:
            Stop(tr("The game could not be taken up again: the others' record of it did not check out."));
            break;
        case K::Reconnecting:
            notes_[std::string()] = tr("Reconnecting…");
            break;
        case K::Chat:
            AddChat(MachineLabel(event.machine), Str(event.said));
            break;
    }
    ShowNotes();
    Schedule();
}

void OnlineGame::Queue(Step step) {
    if (stopped_) return;
    queue_.push_back(std::move(step));
}

// Compares with the seats last queued, not those shown, so two events in a row do not queue the
// same change twice. The step waits behind earlier moves, so a seat changes hands at the right
// point of the game shown.
void OnlineGame::QueueSeats() {
    const GameState& s = Table().State();
    bool changed = false;
    for (int p = 1; p <= kMaxPlayers; ++p) changed = changed || seats_[static_cast<std::size_t>(p)] != s.Seats[p];
    if (!changed) return;
    Step step;
    step.local = true;
    for (int p = 1; p <= kMaxPlayers; ++p)
        step.seats[static_cast<std::size_t>(p)] = seats_[static_cast<std::size_t>(p)] = s.Seats[p];
    Queue(std::move(step));
}

std::chrono::milliseconds OnlineGame::Pause() const { return StepPause(window_.State().Speed); }

// May be called at any time: a pending timer is left to run. Waiting steps come before this
// machine's computer, which so never moves ahead of the display. Even a local step passes through
// the timer, with no delay, and a hold or free takes half the pause.
void OnlineGame::Schedule() {
    if (timer_->Pending()) return;
    if (!queue_.empty()) {
        const Step& next = queue_.front();
        const bool hold = next.move && (next.move->kind == Move::Kind::Hold || next.move->kind == Move::Kind::Free);
        timer_->Start(next.local ? std::chrono::milliseconds(0) : hold ? Pause() / 2 : Pause());
        return;
    }
    if (OwnComputerToMove()) timer_->Start(Pause());
}

void OnlineGame::Due() {
    if (applying_ || QApplication::activeModalWidget() != nullptr || window_.HelpShown()) {
        // On once the dialog is closed: the table goes on meanwhile, and the display catches up.
        timer_->Start(std::max(Pause(), kClosedCheck));
        return;
    }
    if (!queue_.empty()) {
        // Normally one step is shown. At the instant setting the whole queue goes, and beyond 24
        // steps all but the last four: 30 waiting steps show 26 now, while 24 still show one.
        std::size_t count = 1;
        if (Pause().count() == 0)
            count = queue_.size();
        else if (queue_.size() > kFarBehind)
            count = queue_.size() - kCatchUpKeep;
        // The local moves right behind are shown with it.
        while (count < queue_.size() && queue_[count].local) ++count;
        // The queue is tested on every round because Apply can end in Stop, which empties it. The
        // step is copied out before the pop for the same reason.
        for (std::size_t i = 0; i < count && !queue_.empty(); ++i) {
            const Step step = queue_.front();
            queue_.pop_front();
            Apply(step);
        }
        if (queue_.empty()) {
            window_.UpdateTableItems();
            emit CaughtUp();
        }
    } else if (OwnComputerToMove()) {
        computer_->Step(Table());
    }
    Schedule();
}

// applying_ covers just the change to the window's game and is off again before the digest test
// and MoveShown, so whoever answers that signal can send moves as usual.
void OnlineGame::Apply(const Step& step) {
    applying_ = true;
    GameState& s = window_.State();
    if (step.move) {
        Move move = *step.move;
        // A hold message turns its die over: whether it holds or frees follows from the game it
        // is applied to, here the window's.
        if (move.kind == Move::Kind::Hold || move.kind == Move::Kind::Free)
            move = s.Held[move.die] ? Move::Free(move.die) : Move::Hold(move.die);
        // The fed faces replace the local random source for this one throw, and Release hands it
        // back right after the move.
        if (move.kind == Move::Kind::Throw) faces_.Feed(step.faces);
        // What an undo takes back: the last booking, read before it is gone.
        const std::optional<Category> takenBack = CategoryOfBookingCode(s.LastBooked);
        const std::optional<TripleCell> tripleTakenBack = TripleCellOfBookingCode(s.LastBooked);
        window_.ApplyMove(move);
        if (move.kind == Move::Kind::Throw) faces_.Release();
        applying_ = false;
        // The one place where the window's game is held against the table's.
        if (step.digest && online::StateDigest(s) != *step.digest) {
            Stop(tr("This window's game no longer agrees with the table's, so it stops here."));
            return;
        }
        if (move.kind == Move::Kind::Book && !undone_.isEmpty()) {
            undone_.clear();
            ShowNotes();
        }
        if (move.kind == Move::Kind::Undo && !step.local) {
            std::optional<Category> category = takenBack;
            // Under the Triple rules the booking code is read as a cell whose row gives the
            // category. When no category can be read, the note speaks of a booking in general.
            if (s.ActiveRules == RuleSet::Triple)
                category = tripleTakenBack ? std::optional(CategoryOfTripleRow(tripleTakenBack->row)) : std::nullopt;
            undone_ = category ? tr("%1 took back %2").arg(SeatName(step.seat), CategoryCaption(*category))
                               : tr("%1 took back a booking").arg(SeatName(step.seat));
            ShowNotes();
        }
        emit MoveShown(move, step.seat);
        return;
    }
    for (int p = 1; p <= kMaxPlayers; ++p) s.Seats[p] = step.seats[static_cast<std::size_t>(p)];
    if (s.PlayerCount > 1) window_.RefreshPlayers();
    window_.GameMoved();
    applying_ = false;
}

// The game cannot be followed any further: the note says why, and this machine leaves the table so
// that the others play on.
void OnlineGame::Stop(const QString& why) {
    // The flag comes first: from here Queue drops new steps, so nothing raised by leaving the
    // table can refill the queue cleared below.
    stopped_ = true;
    notes_[std::string()] = why;
    queue_.clear();
    outbox_.clear();
    timer_->Stop();
    if (!left_) {
        left_ = true;
        Table().Leave();
        window_.Online().Client().LeaveRoom();
    }
    ShowNotes();
    window_.ShowWhoseTurn();
    window_.UpdateTableItems();
}

// More than a question: the first call that gets this far makes the computer player, and a call
// may ask the strategy service to prepare its data.
bool OnlineGame::OwnComputerToMove() {
    if (stopped_ || left_ || !queue_.empty()) return false;
    const online::Table& t = Table();
    if (!t.ReadyToMove() || !IsComputer(t.State().Seats[t.State().CurrentPlayer])) return false;
    const RuleSet rules = t.State().ActiveRules;
    StrategyService& strategy = window_.Strategy();
    // The signals are connected together with the one creation, so they are not connected again on
    // later calls. They bring Schedule back once the data is there, which a false result below
    // relies on.
    if (!computer_) {
        // Until the engine's table is ready, the quick estimate plays, as in a local game.
        connect(&strategy, &StrategyService::Prepared, this, &OnlineGame::Schedule);
        connect(&strategy, &StrategyService::EstimateReady, this, &OnlineGame::Schedule);
        computer_ = std::make_unique<online::AutoPlayer>(
            [this, rules](const strategy::Position& position) {
                // The source of advice is chosen anew at each call, so play moves from the
                // estimate to the engine's table as soon as that is ready, even in the middle of a
                // game.
                StrategyService& service = window_.Strategy();
                if (service.TableReady(rules)) return players::AdviceOf(service.Engine())(position);
                return service.Estimate(rules)->Advise(position);
            },
            [this](const GameState& state) {
                StrategyService& service = window_.Strategy();
                if (!service.TableReady(state.ActiveRules)) return std::vector<strategy::Choice>{};
                return players::ToWinAdviceOf(service.Engine())(state);
            },
            std::random_device{}());
    }
    // The full table is best, and it is requested even when an estimate can already play. With
    // neither at hand the estimate is requested too, and the computer waits.
    if (strategy.TableReady(rules)) return true;
    strategy.Request(rules);
    if (strategy.Estimate(rules) != nullptr) return true;
    strategy.RequestEstimate(rules);
    return false;
}

void OnlineGame::EnsurePanel() {
    // panel_ is a QPointer and turns null if the widget is destroyed, so the panel is then built
    // again on the next note or chat line.
    if (panel_) return;
    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("OnlinePanel"));
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(4, 2, 4, 2);
    note_ = new QLabel(panel_);
    note_->setObjectName(QStringLiteral("TableNotes"));
    // Notes contain seat names chosen at other machines; as plain text they appear as typed and
    // are not read as markup.
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->hide();
    chatLog_ = new QPlainTextEdit(panel_);
    chatLog_->setObjectName(QStringLiteral("ChatLog"));
    chatLog_->setReadOnly(true);
    chatLog_->setMaximumBlockCount(kChatLines);
    // Eight lines at least; the grip under it makes it taller.
    chatLog_->setFixedHeight(chatLog_->fontMetrics().lineSpacing() * 8 + 10);
    // With a line spacing of 16 pixels the log starts at 138 and the grip is given 650, which is
    // forty lines and the same margin of 10.
    auto* grip = new GrowGrip(chatLog_, chatLog_->fontMetrics().lineSpacing() * 40 + 10, panel_);
    chatLog_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    chatLine_ = new QLineEdit(panel_);
    chatLine_->setObjectName(QStringLiteral("ChatLine"));
    chatLine_->setPlaceholderText(tr("Say something to the table"));
    auto* chatLeft = new QLabel(panel_);
    BoundChatLine(chatLine_, chatLeft);
    connect(chatLine_, &QLineEdit::returnPressed, this, [this] {
        if (Say(chatLine_->text())) chatLine_->clear();
    });
    // As wide as the card, never wider: the chat's own preferred widths would widen the window.
    for (QWidget* w : std::initializer_list<QWidget*>{chatLog_, chatLine_})
        w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
    layout->addWidget(note_);
    layout->addWidget(chatLog_);
    layout->addWidget(grip);
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(chatLine_, 1);
    lineRow->addWidget(chatLeft);
    layout->addLayout(lineRow);
    window_.ShowBelowCard(panel_);
}

void OnlineGame::AddChat(const QString& from, const QString& text) {
    EnsurePanel();
    chatLog_->appendPlainText(ChatLogLine(QTime::currentTime(), from, text));
}

QString OnlineGame::NoteText() const { return note_ ? note_->text() : QString(); }

// Builds the whole text anew on each call. The own note, under the empty key, sorts before those
// of the other machines, and the line about an undo stands above them all.
void OnlineGame::ShowNotes() {
    EnsurePanel();
    QStringList lines;
    if (!undone_.isEmpty()) lines << undone_;
    bool counting = false;
    for (const auto& [machine, note] : notes_) {
        if (away_.count(machine)) {
            const auto left = Table().WaitLeft(machine);
            // No wait is running for this machine, so it gets no line and does not keep the
            // countdown going.
            if (!left) continue;
            counting = true;
            lines << tr("%1 lost the connection; waiting %2").arg(MachineLabel(machine), MinutesSeconds(*left));
        } else if (!note.isEmpty()) {
            lines << note;
        }
    }
    // A person's turn runs to a bound; in its last minute every machine shows how long it still runs.
    const GameState& s = Table().State();
    if (const auto left = Table().TurnLeft(); left && !IsComputer(s.Seats[s.CurrentPlayer])) {
        // Counting starts while the turn still has more than a minute, or no tick would come to
        // bring up the line when the last minute begins. At 60,000 ms left the line appears with
        // 1:00.
        counting = true;
        const QString name = ToldApart(Labels(s), s.CurrentPlayer);
        if (*left <= kTurnNoteMs) lines << tr("%1's turn ends in %2").arg(name, MinutesSeconds(*left));
    }
    // A running timer is not started again, because that would restart its second and delay the
    // next tick.
    if (counting && !countdown_->isActive()) countdown_->start();
    if (!counting) countdown_->stop();
    note_->setText(lines.join(QLatin1Char('\n')));
    note_->setVisible(!lines.isEmpty());
}

}  // namespace velkaro
