#include "window/online_game.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSizePolicy>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <random>

#include "dialogs/players_set.h"
#include "game/checked_array.h"
#include "game/saved_game.h"
#include "online/auto_player.h"
#include "online/online_table.h"
#include "players/computer_seat.h"
#include "window/online_connection.h"
#include "window/strategy_service.h"
#include "window/yatzy.h"

namespace velkaro {
namespace {

// How often a display step that waits for a dialog to close looks again.
constexpr std::chrono::milliseconds kClosedCheck{250};
// The chat keeps this many lines in view.
constexpr int kChatLines = 200;
// A person's turn shows how long it still runs in its last minute.
constexpr std::int64_t kTurnNoteMs = 60'000;

QString Str(const std::string& text) { return QString::fromStdString(text); }

QString MinutesSeconds(std::int64_t ms) {
    const std::int64_t seconds = (std::max<std::int64_t>(ms, 0) + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

int TableFaces::Face() {
    if (!feeding_) return local_->Face();
    VELKARO_CHECK(!faces_.empty(), "a table's throw has a face for every die thrown");
    const int face = faces_.front();
    faces_.pop_front();
    return face;
}

OnlineGame::OnlineGame(TForm1& window, std::unique_ptr<online::OnlineTable> table, TableFaces& faces,
                       std::unique_ptr<StepTimer> timer)
    : window_(window),
      table_(std::move(table)),
      faces_(faces),
      timer_(timer ? std::move(timer) : std::make_unique<QtStepTimer>()) {
    timer_->OnDue([this] { Due(); });
    connect(table_.get(), &online::OnlineTable::happened, this, &OnlineGame::OnEvent);
    connect(table_.get(), &online::OnlineTable::changed, this, [this] {
        Send();
        Schedule();
    });
    OnlineConnection& connection = window_.Online();
    connect(&connection.Client(), &online::XmppClient::roomRejoined, this, [this] {
        notes_.erase(std::string());
        ShowNotes();
    });
    countdown_ = new QTimer(this);
    countdown_->setInterval(1000);
    connect(countdown_, &QTimer::timeout, this, &OnlineGame::ShowNotes);
}

void OnlineGame::Begin() {
    EnsurePanel();
    SetUpGame();
    ShowNotes();
}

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

void OnlineGame::SetUpGame() {
    const GameState& t = Table().State();
    GameState& s = window_.state_;
    window_.ClosePlayersWindow();
    s.ActiveRules = t.ActiveRules;
    window_.ApplyLayout();
    s.PlayerCount = t.PlayerCount;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        s.PlayerName[p] = t.PlayerName[p];
        s.Seats[p] = t.Seats[p];
    }
    window_.game_.NewGame();
    window_.overSeen_ = false;
    for (int p = 1; p <= kMaxPlayers; ++p) seats_[static_cast<std::size_t>(p)] = t.Seats[p];
    if (Table().CurrentPhase() != online::Table::Phase::Committing && (Table().Step() > 0 || t.Thrown)) {
        Resync();
        return;
    }
    window_.GameMoved();
}

// The window's game put where the table's stands, as a whole: after this machine took its game
// up again through the move log, whose moves were not told one by one.
void OnlineGame::Resync() {
    queue_.clear();
    const GameState& t = Table().State();
    GameState& s = window_.state_;
    window_.ClosePlayersWindow();
    s.ActiveRules = t.ActiveRules;
    window_.ApplyLayout();
    applying_ = true;
    window_.game_.Restore(SavedGameOf(t));
    applying_ = false;
    // What a saved game leaves out: the last throw and booking, for the undo and the digests.
    for (int i = 1; i <= kMaxDice; ++i) s.LastThrow[i] = t.LastThrow[i];
    for (int p = 1; p <= kMaxPlayers; ++p) s.ThrowsLeft[p] = t.ThrowsLeft[p];
    s.LastBooked = t.LastBooked;
    s.SavedThrowsLeft = t.SavedThrowsLeft;
    s.UndoPending = t.UndoPending;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        s.Seats[p] = t.Seats[p];
        seats_[static_cast<std::size_t>(p)] = t.Seats[p];
    }
    for (int i = 1; i <= kMaxDice; ++i) held_[static_cast<std::size_t>(i)] = t.Held[i];
    window_.overSeen_ = s.GameOver;
    window_.GameMoved();
}

bool OnlineGame::LocalPerson(int seat) const {
    if (stopped_ || left_) return false;
    const online::Table& t = Table();
    return seat >= 1 && seat <= t.State().PlayerCount && t.Controller(seat) == t.Self() &&
           !IsComputer(t.State().Seats[seat]);
}

bool OnlineGame::LocalTurn() const {
    if (stopped_ || left_ || Table().CurrentPhase() != online::Table::Phase::Playing) return false;
    // Moves of this machine still to be shown do not grey the controls: the turn stays its own.
    for (const Step& step : queue_)
        if (!step.local) return false;
    return !Table().State().GameOver && LocalPerson(Table().State().CurrentPlayer);
}

bool OnlineGame::Finished() const {
    return queue_.empty() && (stopped_ || left_ || Table().CurrentPhase() == online::Table::Phase::Over ||
                              Table().CurrentPhase() == online::Table::Phase::Refused);
}

void OnlineGame::Throw() {
    if (!LocalTurn()) return;
    outbox_.push_back({Outgoing::Kind::Throw});
    Send();
}

void OnlineGame::Hold(int die) {
    if (!LocalTurn()) return;
    outbox_.push_back({Outgoing::Kind::Hold, die});
    Send();
}

void OnlineGame::Book(Category category, int column) {
    if (!LocalTurn()) return;
    outbox_.push_back({Outgoing::Kind::Book, 0, category, column});
    Send();
}

void OnlineGame::Undo() {
    if (stopped_ || left_) return;
    if (LocalPerson(window_.state_.BookingPlayer())) Table().Undo();
}

// The person's moves go one at a time: the table takes the next once the room has returned the
// one before. A move that is no longer legal when its turn comes is dropped, as a click that
// cannot act.
void OnlineGame::Send() {
    online::Table& t = Table();
    if (!LocalPerson(t.State().CurrentPlayer)) outbox_.clear();
    while (!outbox_.empty() && t.ReadyToMove()) {
        const Outgoing move = outbox_.front();
        outbox_.pop_front();
        switch (move.kind) {
            case Outgoing::Kind::Throw:
                t.Throw();
                break;
            case Outgoing::Kind::Hold:
                t.Hold(move.die);
                break;
            case Outgoing::Kind::Book:
                t.Book(move.category, move.column);
                break;
            case Outgoing::Kind::Undo:
                t.Undo();
                break;
        }
    }
}

bool OnlineGame::Say(const QString& line) {
    if (left_) return false;
    const std::string text = online::FittedChatText(line.toStdString());
    return !text.empty() && Table().Say(text);
}

void OnlineGame::Leave() {
    if (left_) return;
    left_ = true;
    timer_->Stop();
    queue_.clear();
    outbox_.clear();
    Table().Leave();
    window_.Online().Client().LeaveRoom();
}

QString OnlineGame::MachineLabel(const std::string& machine) const {
    const auto& seats = Table().Seats();
    for (std::size_t i = 0; i < seats.size(); ++i) {
        if (seats[i].spec.owner != machine) continue;
        const online::SeatSpec& spec = seats[i].spec;
        if (spec.name.empty() && !IsComputer(spec.kind))
            return TPlayerSettings::tr("Player %1").arg(static_cast<int>(i) + 1);
        return Str(online::SeatLabel(spec.name, spec.kind));
    }
    return Str(machine);
}

// A drop's reason as the table gives it, in the player's words.
QString OnlineGame::Words(const std::string& reason) const {
    const auto starts = [&reason](const char* prefix) { return reason.rfind(prefix, 0) == 0; };
    if (starts("flooding")) return tr("it sent too many messages");
    if (starts("illegal move")) return tr("it made a move that is not allowed");
    if (starts("digest differs")) return tr("its game no longer agreed with the others'");
    if (starts("withheld reveal")) return tr("it held up a throw");
    if (starts("did not move in time")) return tr("its turn ran out of time");
    if (starts("did not commit in time")) return tr("it did not take its part in the dice in time");
    if (starts("forged reveal") || starts("reveal out of order") || starts("a commit"))
        return tr("its dice did not check out");
    return tr("it sent messages that break the table's rules");
}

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
            step.kind = Step::Kind::Throw;
            step.local = self;
            for (int i = 1; i <= s.DiceCount; ++i)
                if (!s.Held[i]) step.faces.push_back(s.Dice[i]);
            Queue(std::move(step));
            break;
        }
        case K::Move: {
            Step step;
            step.local = self;
            // The table tells a move before it counts the step: what it was is in its words.
            const bool undo = event.text.find(" undoes") != std::string::npos;
            const bool book = event.text.find(" books ") != std::string::npos;
            if (undo || book) {
                step.digest = online::StateDigest(s);
                if (undo) {
                    step.kind = Step::Kind::Undo;
                } else if (const auto cell = TripleCellOfBookingCode(s.LastBooked);
                           cell && s.ActiveRules == RuleSet::Triple) {
                    step.kind = Step::Kind::Book;
                    step.category = CategoryOfTripleRow(cell->row);
                    step.column = cell->column;
                } else if (const auto category = CategoryOfBookingCode(s.LastBooked)) {
                    step.kind = Step::Kind::Book;
                    step.category = *category;
                } else {
                    Stop(tr("This window lost track of the table's game, so it stops here."));
                    return;
                }
            } else {
                step.kind = Step::Kind::Hold;
                for (int i = 1; i <= s.DiceCount; ++i)
                    if (held_[static_cast<std::size_t>(i)] != s.Held[i]) step.die = i;
                if (step.die == 0) break;
            }
            Queue(std::move(step));
            break;
        }
        case K::Left:
            away_.erase(event.machine);
            notes_[event.machine] = tr("%1's seat is played by the computer").arg(MachineLabel(event.machine));
            QueueSeats();
            break;
        case K::Away:
            away_[event.machine] = true;
            notes_[event.machine].clear();
            break;
        case K::Dropped:
            away_.erase(event.machine);
            if (self) {
                notes_[std::string()] = tr("This machine was dropped from the table: %1").arg(Words(event.text));
                left_ = true;
            } else {
                notes_[event.machine] = tr("%1 was dropped: %2").arg(MachineLabel(event.machine), Words(event.text));
            }
            QueueSeats();
            break;
        case K::Refused:
            if (t.CurrentPhase() == online::Table::Phase::Refused) {
                notes_[std::string()] = event.text.find("version") != std::string::npos
                                            ? tr("The table needs another version of Velkaro.")
                                            : tr("The table has no seat for this machine.");
                Stop(notes_[std::string()]);
            }
            break;
        case K::GameOver:
            // Nothing more is played: the room is left once the event has been handled. The
            // window still shows the last moves and takes its own persons' high scores.
            QTimer::singleShot(0, this, [this] {
                if (!left_ && !roomLeft_) window_.Online().Client().LeaveRoom();
                roomLeft_ = true;
            });
            break;
        case K::Rejoined:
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
            AddChat(MachineLabel(event.machine), Str(event.text));
            break;
    }
    for (int i = 1; i <= kMaxDice; ++i) held_[static_cast<std::size_t>(i)] = s.Held[i];
    ShowNotes();
    Schedule();
}

void OnlineGame::Queue(Step step) {
    if (stopped_) return;
    queue_.push_back(std::move(step));
}

void OnlineGame::QueueSeats() {
    const GameState& s = Table().State();
    bool changed = false;
    for (int p = 1; p <= kMaxPlayers; ++p) changed = changed || seats_[static_cast<std::size_t>(p)] != s.Seats[p];
    if (!changed) return;
    Step step;
    step.kind = Step::Kind::Seats;
    step.local = true;
    for (int p = 1; p <= kMaxPlayers; ++p)
        step.seats[static_cast<std::size_t>(p)] = seats_[static_cast<std::size_t>(p)] = s.Seats[p];
    Queue(std::move(step));
}

std::chrono::milliseconds OnlineGame::Pause() const { return StepPause(window_.state_.Speed); }

void OnlineGame::Schedule() {
    if (timer_->Pending()) return;
    if (!queue_.empty()) {
        const Step& next = queue_.front();
        timer_->Start(next.local                      ? std::chrono::milliseconds(0)
                      : next.kind == Step::Kind::Hold ? Pause() / 2
                                                      : Pause());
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
        std::size_t count = 1;
        if (Pause().count() == 0)
            count = queue_.size();
        else if (queue_.size() > kFarBehind)
            count = queue_.size() - kCatchUpKeep;
        // The local moves right behind are shown with it.
        while (count < queue_.size() && queue_[count].local) ++count;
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

void OnlineGame::Apply(const Step& step) {
    applying_ = true;
    GameState& s = window_.state_;
    switch (step.kind) {
        case Step::Kind::Throw:
            faces_.Feed(step.faces);
            window_.ApplyMove(Move::Throw());
            faces_.Release();
            break;
        case Step::Kind::Hold:
            window_.ApplyMove(s.Held[step.die] ? Move::Free(step.die) : Move::Hold(step.die));
            break;
        case Step::Kind::Book:
            window_.ApplyMove(Move::Book(step.category, step.column));
            break;
        case Step::Kind::Undo:
            window_.UndoClick();
            break;
        case Step::Kind::Seats:
            for (int p = 1; p <= kMaxPlayers; ++p) s.Seats[p] = step.seats[static_cast<std::size_t>(p)];
            if (s.PlayerCount > 1) window_.RefreshPlayersWindow(window_.game_.PlayersContents());
            window_.GameMoved();
            break;
    }
    applying_ = false;
    if ((step.kind == Step::Kind::Book || step.kind == Step::Kind::Undo) && online::StateDigest(s) != step.digest)
        Stop(tr("This window's game no longer agrees with the table's, so it stops here."));
}

// The game cannot be followed any further: the note says why, and this machine leaves the table so
// that the others play on.
void OnlineGame::Stop(const QString& why) {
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

bool OnlineGame::OwnComputerToMove() {
    if (stopped_ || left_ || !queue_.empty()) return false;
    const online::Table& t = Table();
    if (!t.ReadyToMove() || !IsComputer(t.State().Seats[t.State().CurrentPlayer])) return false;
    const RuleSet rules = t.State().ActiveRules;
    StrategyService& strategy = window_.Strategy();
    if (!computer_) {
        // Until the engine's table is ready, the quick estimate plays, as in a local game.
        connect(&strategy, &StrategyService::Prepared, this, &OnlineGame::Schedule);
        connect(&strategy, &StrategyService::EstimateReady, this, &OnlineGame::Schedule);
        computer_ = std::make_unique<online::AutoPlayer>(
            [this, rules](const strategy::Position& position) {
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
    if (strategy.TableReady(rules)) return true;
    strategy.Request(rules);
    if (strategy.Estimate(rules) != nullptr) return true;
    strategy.RequestEstimate(rules);
    return false;
}

void OnlineGame::EnsurePanel() {
    if (panel_) return;
    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("OnlinePanel"));
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(4, 2, 4, 2);
    note_ = new QLabel(panel_);
    note_->setObjectName(QStringLiteral("TableNotes"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->hide();
    chatLog_ = new QPlainTextEdit(panel_);
    chatLog_->setObjectName(QStringLiteral("ChatLog"));
    chatLog_->setReadOnly(true);
    chatLog_->setMaximumBlockCount(kChatLines);
    chatLog_->setFixedHeight(chatLog_->fontMetrics().lineSpacing() * 4 + 10);
    chatLog_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    chatLine_ = new QLineEdit(panel_);
    chatLine_->setObjectName(QStringLiteral("ChatLine"));
    chatLine_->setMaxLength(online::kMaxChatCharacters);
    chatLine_->setPlaceholderText(tr("Say something to the table"));
    connect(chatLine_, &QLineEdit::returnPressed, this, [this] {
        if (Say(chatLine_->text())) chatLine_->clear();
    });
    // As wide as the card, never wider: the chat's own preferred widths would widen the window.
    for (QWidget* w : std::initializer_list<QWidget*>{chatLog_, chatLine_})
        w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
    layout->addWidget(note_);
    layout->addWidget(chatLog_);
    layout->addWidget(chatLine_);
    window_.ShowBelowCard(panel_);
}

void OnlineGame::AddChat(const QString& from, const QString& text) {
    EnsurePanel();
    chatLog_->appendPlainText(tr("%1: %2").arg(from, text));
}

QString OnlineGame::NoteText() const { return note_ ? note_->text() : QString(); }

void OnlineGame::ShowNotes() {
    EnsurePanel();
    QStringList lines;
    bool counting = false;
    for (const auto& [machine, note] : notes_) {
        if (away_.count(machine)) {
            const auto left = Table().WaitLeft(machine);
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
        counting = true;
        const QString name = s.PlayerName[s.CurrentPlayer].empty()
                                 ? TPlayerSettings::tr("Player %1").arg(s.CurrentPlayer)
                                 : Str(s.PlayerName[s.CurrentPlayer]);
        if (*left <= kTurnNoteMs) lines << tr("%1's turn ends in %2").arg(name, MinutesSeconds(*left));
    }
    if (counting && !countdown_->isActive()) countdown_->start();
    if (!counting) countdown_->stop();
    note_->setText(lines.join(QLatin1Char('\n')));
    note_->setVisible(!lines.isEmpty());
}

}  // namespace velkaro
