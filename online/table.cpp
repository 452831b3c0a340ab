#include "online/table.h"

#include <algorithm>
#include <sstream>

#include "game/category_values.h"
#include "online/move_messages.h"
#include "strategy/names.h"

namespace velkaro::online {
namespace {

// Joins several lambdas into one visitor for std::visit. A lambda that names a type exactly wins
// over a generic `const auto&` one, which therefore takes just the alternatives that are left.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// One digit per die in play, counted from 1: dice 3, 1 and 6 give "316".
std::string FacesText(const GameState& s) {
    std::string text;
    for (int i = 1; i <= s.DiceCount; ++i) text.push_back(static_cast<char>('0' + s.Dice[i]));
    return text;
}

// The four messages that Throw, Hold, Book and Undo count in inFlight_. Receive uses this test to
// take them off again, so a new kind of move has to be added here as well.
bool IsMove(const Message& m) {
    return std::holds_alternative<ThrowMove>(m) || std::holds_alternative<HoldMove>(m) ||
           std::holds_alternative<BookMove>(m) || std::holds_alternative<UndoMove>(m);
}

}  // namespace

// A person's seat shows its name alone. A computer seat adds its strength: "X" at good gives "X
// (good)", and without a name "Computer (good)".
std::string SeatLabel(const std::string& name, SeatKind kind) {
    if (!IsComputer(kind)) return name;
    const std::string strength(KindName(kind));
    if (name.empty()) return "Computer (" + strength + ")";
    return name + " (" + strength + ")";
}

// Writes the game out as text and hashes it, so that machines can compare 32 bytes instead of
// whole cards. The exact text matters: another order, separator or field gives another hash, and
// OnPlay drops a machine whose digest differs. Seat kinds are part of it, so a seat must pass to
// the computer at the same point in the message order everywhere. Player names are not.
Hash StateDigest(const GameState& s) {
    std::ostringstream t;
    t << "rules " << static_cast<int>(s.ActiveRules) << " players " << s.PlayerCount << " current " << s.CurrentPlayer
      << " over " << s.GameOver << "\n";
    // Runs over all kMaxPlayers slots, not just the seated ones, so the unused slots must hold
    // equal values on every machine too.
    for (int p = 1; p <= kMaxPlayers; ++p) {
        t << "seat " << p << " " << static_cast<int>(s.Seats[p]) << " upper " << s.UpperSum[p] << " bonus "
          << s.BonusPoints[p] << " total " << s.CardTotal[p] << " grand " << s.TripleGrandTotal[p] << " throws "
          << s.ThrowsLeft[p] << "\n";
        for (int c = 0; c < kCategoryCount; ++c) t << s.CategoryFree[p][c] << ":" << s.Points[c][p] << " ";
        if (s.ActiveRules == RuleSet::Triple) {
            for (int row = 0; row < kTripleRowCount; ++row)
                for (int column = 1; column <= kTripleColumns; ++column)
                    t << s.TripleFree[row][column][p] << ":" << s.TriplePoints[row][column][p] << " ";
        }
        t << "\n";
    }
    t << "dice";
    // A held die showing 5 whose last throw was 2 is written as " 5h/2".
    for (int i = 1; i <= kMaxDice; ++i) t << " " << s.Dice[i] << (s.Held[i] ? "h" : "") << "/" << s.LastThrow[i];
    t << " thrown " << s.Thrown << " saved " << s.SavedThrowsLeft << " last " << s.LastBooked << "\n";
    const std::string text = t.str();
    return Sha256(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The game takes its dice from dice_, which TryCompleteThrow fills with the agreed faces before it
// calls ThrowDice.
Table::Table(std::string self, std::string host, TableListener& listener, HashChain chain)
    : self_(std::move(self)), host_(std::move(host)), listener_(listener), chain_(std::move(chain)) {
    state_.SoundOn = false;
    state_.HintsOn = false;
    game_ = std::make_unique<Game>(state_, display_, dice_, clock_);
}

// Null for an address that is not seated. The pointer is good until OnSetup rebuilds machines_.
Table::Machine* Table::Find(const std::string& address) {
    for (auto& m : machines_)
        if (m.address == address) return &m;
    return nullptr;
}

const Table::Machine* Table::Find(const std::string& address) const {
    for (const auto& m : machines_)
        if (m.address == address) return &m;
    return nullptr;
}

// A machine that is merely away still counts as live, so its seats stay its own until the others
// have waited it out. An unknown address is not live.
bool Table::Live(const std::string& machine) const {
    const Machine* m = Find(machine);
    return m && m->live;
}

// Silent during a replay, because the replayed messages run through the same handlers and would
// otherwise answer things the room has long heard. A retired table may still send log parts, so
// that a machine rejoining through it gets its log.
void Table::Post(const Message& message) {
    if (replaying_ || (retired_ && !std::holds_alternative<LogPart>(message))) return;
    listener_.Send(Serialise(message));
}

void Table::Emit(TableEvent::Kind kind, std::string machine, std::string text, TableEvent::Reason reason) {
    TableEvent event{kind, std::move(machine), std::move(text)};
    event.reason = reason;
    Emit(std::move(event));
}

void Table::Emit(TableEvent event) {
    if (!replaying_ && !retired_) listener_.OnEvent(event);
}

// Mutes events and posts other than log parts, while the table goes on receiving and keeps its
// state and log.
void Table::Retire() { retired_ = true; }

void Table::KeepWaitsOf(const Table& earlier) {
    for (auto& m : machines_) {
        const Machine* before = earlier.Find(m.address);
        if (m.live && m.away && before && before->live && before->away)
            m.awaySince = std::min(m.awaySince, before->awaySince);
    }
}

// Takes effect once, and on the host alone. Duplicates and the host's own address are left out of
// the invitees: for host h, the list h, a, b, a becomes a, b. The host's own hello does not mark
// it as resolved, so its address in the list would keep the setup waiting.
void Table::Open(RuleSet rules, std::vector<std::string> invitees, bool hostStarts) {
    if (!IsHost() || opened_) return;
    opened_ = true;
    hostStarts_ = hostStarts;
    rules_ = rules;
    invitees_.clear();
    for (auto& who : invitees)
        if (who != self_ && std::find(invitees_.begin(), invitees_.end(), who) == invitees_.end())
            invitees_.push_back(std::move(who));
    // The hellos may all have come before the table was opened, and then no later message would
    // set off the setup.
    MaybeSendSetup();
}

// The invitees that have neither said hello, nor declined, nor been refused for their version, in
// order of invitation. Empty on a guest and once the setup is out.
std::vector<std::string> Table::Awaited() const {
    std::vector<std::string> awaited;
    if (!IsHost() || setupSent_) return awaited;
    for (const auto& who : invitees_)
        if (std::find(resolved_.begin(), resolved_.end(), who) == resolved_.end()) awaited.push_back(who);
    return awaited;
}

// A decline settles an invitee just as a hello does, and may be the last answer the setup was
// waiting for. Names that were not invited are ignored, and a repeated decline is recorded once.
void Table::Declined(const std::string& who) {
    if (!IsHost() || setupSent_) return;
    if (std::find(invitees_.begin(), invitees_.end(), who) == invitees_.end()) return;
    if (std::find(resolved_.begin(), resolved_.end(), who) == resolved_.end()) resolved_.push_back(who);
    MaybeSendSetup();
}

bool Table::Invite(const std::string& who) {
    if (!IsHost() || !opened_ || setupSent_ || who.empty() || who == self_) return false;
    if (std::find(invitees_.begin(), invitees_.end(), who) == invitees_.end()) invitees_.push_back(who);
    resolved_.erase(std::remove(resolved_.begin(), resolved_.end(), who), resolved_.end());
    return true;
}

void Table::Entered(const std::string& who) {
    // A rejoin sent while no other machine was back in the room (all of them lost the server at
    // once) was heard by none: a machine coming in is asked at once, not only after a while.
    if (phase_ == Phase::Rejoining) {
        if (who == self_) return;
        KeepWhileRejoining(who, {}, true);
        if (parts_.empty()) AskForLogAgain();
        return;
    }
    // A machine that enters while counted present went without the room saying so.
    if (phase_ == Phase::Playing && who != self_) {
        Machine* m = Find(who);
        if (m && Present(*m)) MarkAway(*m);
        return;
    }
    if (std::find(invitees_.begin(), invitees_.end(), who) == invitees_.end()) return;
    if (phase_ == Phase::Lobby) enteredAt_.emplace(who, now_);  // the hello bound counts from here
    PostLobby();
}

// Posts the hellos gathered so far, the host's first and then in order of invitation, and does so
// for host-started tables only. The cap matters because guests count the host's lobby messages as
// well: past kMessagesPerStep they would no longer hear it, not even its setup.
void Table::PostLobby() {
    if (!IsHost() || !opened_ || !hostStarts_ || setupSent_ || lobbyPosts_ >= kMaxLobbyPosts) return;
    ++lobbyPosts_;
    Lobby lobby{rules_, {}};
    std::vector<std::string> order{self_};
    order.insert(order.end(), invitees_.begin(), invitees_.end());
    for (const auto& who : order) {
        auto it = hellos_.find(who);
        if (it == hellos_.end()) continue;
        for (SeatSpec seat : it->second) {
            // Seats beyond the limit are left out one by one here, whereas MaybeSendSetup refuses
            // the whole machine.
            if (lobby.seats.size() == static_cast<std::size_t>(kMaxPlayers)) break;
            seat.owner = who;
            lobby.seats.push_back(std::move(seat));
        }
    }
    Post(lobby);
}

// Owners are cleared because the host derives them from the sender of the hello, not from what the
// hello says. The host has to join as well: neither way of sending the setup works before its own
// hello has come back.
void Table::Join(std::vector<SeatSpec> seats) {
    for (auto& s : seats) s.owner.clear();
    Post(Hello{std::move(seats)});
}

// Sends the setup in the order the host chose. `order` must name each seat brought exactly once:
// the counts have to match, and each place has to exist and be new. If the host brought 2 seats
// and guest g brought 1, three places are needed, and g's only valid seat index is 0. On false
// nothing has changed, so the call can be repeated.
bool Table::StartWith(const std::vector<SeatOrder>& order) {
    if (!IsHost() || !opened_ || !hostStarts_ || setupSent_ || !hellos_.count(self_)) return false;
    std::size_t seats = 0;
    for (const auto& [who, brought] : hellos_) seats += brought.size();
    if (order.size() != seats || seats > static_cast<std::size_t>(kMaxPlayers)) return false;
    TableSetup setup;
    setup.rules = rules_;
    std::set<std::pair<std::string, int>> named;
    for (const auto& place : order) {
        auto it = hellos_.find(place.machine);
        if (it == hellos_.end() || place.seat < 0 || place.seat >= static_cast<int>(it->second.size()) ||
            !named.emplace(place.machine, place.seat).second)
            return false;
        SeatSpec seat = it->second[static_cast<std::size_t>(place.seat)];
        seat.owner = place.machine;
        setup.seats.push_back(std::move(seat));
    }
    setupSent_ = true;
    Post(setup);
    return true;
}

// Sends the setup by itself once the host's own hello is in and each invitee is resolved. It is
// called after every event that may settle the last one: opening, a decline, a hello or a version
// refusal. A table that the host starts by hand goes through StartWith instead.
void Table::MaybeSendSetup() {
    if (!IsHost() || !opened_ || hostStarts_ || setupSent_ || !hellos_.count(self_)) return;
    for (const auto& who : invitees_)
        if (std::find(resolved_.begin(), resolved_.end(), who) == resolved_.end()) return;
    TableSetup setup;
    setup.rules = rules_;
    std::vector<std::string> order{self_};
    order.insert(order.end(), invitees_.begin(), invitees_.end());
    for (const auto& who : order) {
        auto it = hellos_.find(who);
        if (it == hellos_.end()) continue;  // declined or refused
        // A machine's seats come in together or not at all. With room for 6, a host with 2 and a
        // guest with 3 make 5; a guest with 2 more would make 7 and is refused, but a later one
        // with 1 still fits.
        if (setup.seats.size() + it->second.size() > static_cast<std::size_t>(kMaxPlayers)) {
            Post(Refuse{who, "full", 0, 0});
            continue;
        }
        for (SeatSpec seat : it->second) {
            seat.owner = who;
            setup.seats.push_back(std::move(seat));
        }
    }
    setupSent_ = true;
    Post(setup);
}

void Table::Receive(const std::string& sender, std::string_view payload) {
    if (phase_ == Phase::Over) {
        NoteEndSeen(sender, payload);
        return;
    }
    if (phase_ == Phase::Refused) return;
    if (phase_ == Phase::Rejoining) {
        KeepWhileRejoining(sender, payload, false);
        return;
    }
    // Before the setup only the host and its invitees count (the room admits no one else, but a
    // machine does not rely on that); afterwards only the seated machines.
    Machine* machine = nullptr;
    const ParseResult parsed = Parse(payload);
    const auto* taken = std::get_if<Message>(&parsed);
    if (phase_ == Phase::Lobby) {
        // A host that has not opened yet keeps hellos for later: its invitees may be quicker.
        const bool known = sender == host_ || sender == self_ || !IsHost() || !opened_ ||
                           std::find(invitees_.begin(), invitees_.end(), sender) != invitees_.end();
        if (!known) return;
        // Before the game a sender has nothing to say beyond a few messages; past its budget it
        // is not heard any more, so that it cannot bury the host's setup.
        auto count = lobbyMessages_.find(sender);
        if (count == lobbyMessages_.end()) {
            if (lobbyMessages_.size() >= static_cast<std::size_t>(4 * kMaxMachines)) return;
            count = lobbyMessages_.emplace(sender, 0).first;
        }
        if (++count->second > kMessagesPerStep) return;
    } else {
        // The table so far is of no interest once the setup has come.
        if (taken && std::holds_alternative<Lobby>(*taken)) return;
        machine = Find(sender);
        if (!machine) {
            // An invitee whose hello comes after the setup hears once that it has no seat.
            if (IsHost() && taken && std::holds_alternative<Hello>(*taken) &&
                std::find(invitees_.begin(), invitees_.end(), sender) != invitees_.end() &&
                lateRefused_.insert(sender).second)
                Post(Refuse{sender, "late", 0, 0});
            return;
        }
        if (!machine->live) {
            // A machine whose wait ran out is heard again only when it rejoins.
            if (!machine->waitedGone || !taken || !std::holds_alternative<online::Rejoin>(*taken)) return;
            log_.push_back({false, sender, std::string(payload)});
            OnRejoin(*machine, std::get<online::Rejoin>(*taken));
            return;
        }
        // Chat is no move: it is shown (within the chat's own bound) and neither counts towards
        // the flood limit nor goes into the move log.
        if (taken && std::holds_alternative<Chat>(*taken)) {
            auto& times = machine->chatTimes;
            std::erase_if(times, [this](std::int64_t t) { return now_ - t >= kChatWindowMs; });
            if (static_cast<int>(times.size()) >= kChatLinesPerWindow) return;
            times.push_back(now_);
            TableEvent said{TableEvent::Kind::Chat, sender, std::get<Chat>(*taken).text};
            said.said = said.text;
            Emit(std::move(said));
            return;
        }
        // The parts of a log for a rejoining machine are not moves: they neither count towards
        // the flood limit of the machine that sends the log, nor go into the log themselves.
        if (taken && std::holds_alternative<LogPart>(*taken) && sender == rejoinLogSender_) return;
        if (++machine->messages > kMessagesPerStep) {
            log_.push_back({false, sender, std::string(payload)});
            Fault(*machine, TableEvent::Reason::Flooding, "flooding");
            return;
        }
    }

    if (const auto* error = std::get_if<ParseError>(&parsed)) {
        if (phase_ == Phase::Lobby) {
            if (error->kind == ParseError::Kind::Version && error->element == "hello") {
                if (IsHost() && sender != self_ && !hellos_.count(sender)) {
                    Emit(TableEvent::Kind::Refused, sender, error->detail, TableEvent::Reason::Version);
                    Post(Refuse{sender, "version", error->version, kProtocolVersion});
                    if (std::find(resolved_.begin(), resolved_.end(), sender) == resolved_.end())
                        resolved_.push_back(sender);
                    MaybeSendSetup();
                }
            } else if (error->kind == ParseError::Kind::Version && sender == host_) {
                phase_ = Phase::Refused;
                Emit(TableEvent::Kind::Refused, host_,
                     "the table speaks protocol version " + std::to_string(error->version) + ", this client speaks " +
                         std::to_string(kProtocolVersion),
                     TableEvent::Reason::Version);
            }
            return;  // a malformed lobby message is no one's seat to drop
        }
        log_.push_back({false, sender, std::string(payload)});
        Fault(*machine, TableEvent::Reason::BrokenRules,
              error->kind == ParseError::Kind::Version    ? error->detail
              : error->kind == ParseError::Kind::Oversize ? "oversize message"
                                                          : "malformed message (" + error->detail + ")");
        return;
    }
    const Message& message = std::get<Message>(parsed);
    if (sender == self_ && IsMove(message) && inFlight_ > 0) --inFlight_;
    if (phase_ == Phase::Lobby) {
        OnLobby(sender, message);
        // The log starts with the setup.
        if (phase_ != Phase::Lobby && phase_ != Phase::Refused) log_.push_back({false, sender, std::string(payload)});
        return;
    }
    if (std::holds_alternative<LogPart>(message)) return;  // for another rejoin, or not ours to send
    // The host's answer to a hello that came after the setup is for that machine alone.
    if (std::holds_alternative<Refuse>(message) && sender == host_) return;
    log_.push_back({false, sender, std::string(payload)});
    if (!std::holds_alternative<online::Rejoin>(message)) machine->asking = false;
    if (const auto* rejoin = std::get_if<online::Rejoin>(&message)) {
        if (phase_ == Phase::Playing) OnRejoin(*machine, *rejoin);
        return;
    }
    if (std::holds_alternative<online::Leave>(message)) {
        machine->live = false;
        Gone(*machine);
        Emit(TableEvent::Kind::Left, sender, "left the table");
        return;
    }
    if (phase_ == Phase::Committing) {
        if (const auto* commit = std::get_if<Commit>(&message))
            OnCommit(*machine, *commit);
        else if (const auto* waited = std::get_if<Waited>(&message))
            OnWaited(*machine, *waited);
        else
            Fault(*machine, TableEvent::Reason::BrokenRules, "message out of order before the first throw");
        return;
    }
    OnPlay(*machine, message);
}

void Table::OnLobby(const std::string& sender, const Message& message) {
    std::visit(Overloaded{
                   [&](const Hello& hello) {
                       if (!IsHost() || hellos_.count(sender) || hellos_.size() > 2 * kMaxMachines) return;
                       hellos_.emplace(sender, hello.seats);
                       if (sender != self_ && std::find(resolved_.begin(), resolved_.end(), sender) == resolved_.end())
                           resolved_.push_back(sender);
                       PostLobby();
                       MaybeSendSetup();
                   },
                   [&](const Lobby& lobby) {
                       if (sender == host_ && !IsHost()) lobby_ = lobby;
                   },
                   [&](const Refuse& refuse) {
                       if (sender != host_) return;
                       if (refuse.who == self_ && !IsHost()) {
                           phase_ = Phase::Refused;
                           std::string why = refuse.reason == "version"
                                                 ? "the table speaks protocol version " + std::to_string(refuse.ours) +
                                                       ", this client speaks " + std::to_string(kProtocolVersion)
                                                 : "refused: " + refuse.reason;
                           const auto reason = refuse.reason == "version" ? TableEvent::Reason::Version
                                               : refuse.reason == "late"  ? TableEvent::Reason::Late
                                               : refuse.reason == "full"  ? TableEvent::Reason::Full
                                                                          : TableEvent::Reason::Other;
                           Emit(TableEvent::Kind::Refused, host_, why, reason);
                       }
                   },
                   [&](const TableSetup& setup) {
                       if (sender == host_) OnSetup(setup);
                   },
                   [&](const auto&) {},
               },
               message);
}

void Table::OnSetup(const TableSetup& setup) {
    seats_.clear();
    machines_.clear();
    for (const auto& spec : setup.seats) {
        seats_.push_back(TableSeat{spec, false});
        if (!Find(spec.owner)) machines_.push_back(Machine(spec.owner));
    }
    if (!Find(host_)) {  // a host without seats still deals: it commits and reveals
        machines_.insert(machines_.begin(), Machine(host_));
    }
    if (!Find(self_)) {
        phase_ = Phase::Refused;
        Emit(TableEvent::Kind::Refused, host_, "this machine has no seat at the table", TableEvent::Reason::NoSeat);
        return;
    }
    state_.PlayerCount = static_cast<int>(seats_.size());
    for (int p = 1; p <= kMaxPlayers; ++p) {
        const bool seated = p <= state_.PlayerCount;
        state_.PlayerName[p] = seated ? seats_[static_cast<std::size_t>(p - 1)].spec.name : "";
        state_.Seats[p] = seated ? seats_[static_cast<std::size_t>(p - 1)].spec.kind : SeatKind::Person;
    }
    game_->SetRules(setup.rules);
    phase_ = Phase::Committing;
    committingSince_ = now_;
    Emit(TableEvent::Kind::SeatList, host_, std::string(strategy::RuleSetName(setup.rules)));
    Post(Commit{chain_.Anchor(), chain_.Length()});
}

void Table::OnCommit(Machine& sender, const Commit& commit) {
    if (sender.committed) {
        Fault(sender, TableEvent::Reason::BadDice, "a second commit");
        return;
    }
    for (const auto& m : machines_) {
        if (m.committed && m.lastLink == commit.anchor) {
            Fault(sender, TableEvent::Reason::BadDice, "a commit equal to another machine's");
            return;
        }
    }
    sender.committed = true;
    sender.lastLink = commit.anchor;
    sender.lastLinkN = 0;
    sender.waitedOut = false;  // the commit bound's claims are over
    sender.waitedBy.clear();
    if (std::all_of(machines_.begin(), machines_.end(), [](const Machine& m) { return m.committed || !m.live; })) {
        phase_ = Phase::Playing;
        game_->NewGame();
        GameStep();
        StartTurnClock();
        Emit(TableEvent::Kind::Started, host_, std::string(strategy::RuleSetName(state_.ActiveRules)));
    }
}

// The address of the machine that moves for a seat, or empty for a seat number out of range or
// when no machine is live. With seats owned by a and b, b's seat passes to a once b is gone, but
// stays with b while b is only away.
std::string Table::Controller(int seat) const {
    if (seat < 1 || seat > static_cast<int>(seats_.size())) return {};
    const std::string& owner = seats_[static_cast<std::size_t>(seat - 1)].spec.owner;
    if (Live(owner)) return owner;
    // The first live machine in seat order plays the seats of machines that are gone.
    for (const auto& m : machines_)
        if (m.live) return m.address;
    return {};
}

// With a move of its own still under way this machine waits, so that the next one is judged
// against a state that includes it.
bool Table::ReadyToMove() const {
    return phase_ == Phase::Playing && pendingThrow_ == 0 && inFlight_ == 0 && !state_.GameOver &&
           Controller(state_.CurrentPlayer) == self_;
}

// Gives the reason a move is not allowed, or nothing if it is. It runs twice: before this machine
// sends a move, where a reason just stops it, and when any move arrives, where a reason drops the
// sender. It must therefore rest on state that all machines share, never on local settings or
// time.
std::optional<std::string> Table::IllegalMove(const std::string& sender, const Message& move) const {
    const GameState& s = state_;
    if (s.GameOver) return "the game is over";
    if (pendingThrow_ != 0) return "a throw is waiting for its reveals";
    return std::visit(Overloaded{
                          [&](const UndoMove& m) -> std::optional<std::string> {
                              // An undo is judged by the player who booked last, not the one on
                              // turn, because the booking has already passed the turn on.
                              if (m.seat != s.BookingPlayer() || Controller(m.seat) != sender)
                                  return "undo of another's booking";
                              if (!game_->CanUndo()) return "nothing to undo";
                              return std::nullopt;
                          },
                          [&](const auto& m) -> std::optional<std::string> {
                              using T = std::decay_t<decltype(m)>;
                              if constexpr (!std::is_same_v<T, ThrowMove> && !std::is_same_v<T, HoldMove> &&
                                            !std::is_same_v<T, BookMove>) {
                                  return "not a move";
                              } else {
                                  if (m.seat != s.CurrentPlayer)
                                      return "seat " + std::to_string(m.seat) + " is not on turn";
                                  if (Controller(m.seat) != sender)
                                      return "seat " + std::to_string(m.seat) + " is not this machine's";
                                  if constexpr (std::is_same_v<T, ThrowMove>) {
                                      if (s.ThrowsLeft[s.CurrentPlayer] <= 0) return "no throws left";
                                  } else if constexpr (std::is_same_v<T, HoldMove>) {
                                      if (!s.Thrown) return "a hold before the first throw";
                                      if (m.die > s.DiceCount)
                                          return "die " + std::to_string(m.die) + " is not in play";
                                  } else if constexpr (std::is_same_v<T, BookMove>) {
                                      if (!s.Thrown) return "a booking before the first throw";
                                      if (!OnCard(s.ActiveRules, m.category)) return "a category off the card";
                                      const bool triple = s.ActiveRules == RuleSet::Triple;
                                      // Column 1 exists for every category. Others exist only
                                      // under the Triple rules and for categories with a row
                                      // there, so column 2 is refused under American rules.
                                      if (m.column != 1 && !(triple && HasTripleRow(m.category)))
                                          return "no such column";
                                      if (!s.CellFree(m.category, m.column, s.CurrentPlayer)) return "a booked cell";
                                  }
                                  return std::nullopt;
                              }
                          },
                      },
                      move);
}

void Table::OnPlay(Machine& sender, const Message& message) {
    // Nobody moves the seats of a machine away from the room, not even that machine.
    if (sender.away && IsMove(message)) return;
    if (!sender.away && !SettleDigest(sender, message)) return;
    std::visit(Overloaded{
                   [&](const Reveal& r) { OnReveal(sender, r); },
                   [&](const Withheld& w) { OnWithheld(sender, w); },
                   [&](const Waited& w) { OnWaited(sender, w); },
                   [&](const Digest& d) {
                       if (d.n > step_) {
                           Fault(sender, TableEvent::Reason::DigestDiffers,
                                 "digest differs at step " + std::to_string(d.n) + ": mine not made yet, theirs " +
                                     HexOf(d.value));
                           return;
                       }
                       const Hash& mine = digests_[static_cast<std::size_t>(d.n - 1)];
                       if (mine != d.value)
                           Fault(sender, TableEvent::Reason::DigestDiffers,
                                 "digest differs at step " + std::to_string(d.n) + ": mine " + HexOf(mine) +
                                     ", theirs " + HexOf(d.value));
                       else
                           sender.digestN = std::max(sender.digestN, d.n);
                   },
                   [&](const ThrowMove& m) {
                       if (Superseded(sender.address, m.seat)) return;
                       if (auto why = IllegalMove(sender.address, m)) {
                           Fault(sender, TableEvent::Reason::IllegalMove, "illegal move: " + *why);
                           return;
                       }
                       // The throw carries its thrower's reveal: a link that does not verify
                       // is the thrower's fault, and opens nothing.
                       const int n = throwCount_ + 1;
                       if (!sender.committed || !Deals(sender, n) ||
                           StepsToLink(m.link, sender.lastLink, n - sender.lastLinkN) != n - sender.lastLinkN) {
                           Fault(sender, TableEvent::Reason::BadDice, "forged reveal in its throw");
                           return;
                       }
                       pendingThrow_ = throwCount_ = n;
                       pendingSince_ = now_;
                       reveals_.clear();
                       TakeReveal(sender, n, m.link);
                       const Machine* me = Find(self_);
                       if (me && me != &sender && Deals(*me, n) && me->committed)
                           if (auto link = OwnReveal(n)) Post(Reveal{n, *link});
                       TryCompleteThrow();
                   },
                   [&](const HoldMove& m) {
                       if (Superseded(sender.address, m.seat)) return;
                       if (auto why = IllegalMove(sender.address, m)) {
                           Fault(sender, TableEvent::Reason::IllegalMove, "illegal move: " + *why);
                           return;
                       }
                       // The message turns its die over: read against the game before it.
                       const Move move = MoveOf(m, state_)->move;
                       game_->ToggleHold(m.die);
                       Emit(TableEvent{TableEvent::Kind::Move, sender.address,
                                       "seat " + std::to_string(m.seat) +
                                           (state_.Held[m.die] ? " holds die " : " releases die ") +
                                           std::to_string(m.die),
                                       move, m.seat});
                   },
                   [&](const BookMove& m) {
                       if (Superseded(sender.address, m.seat)) return;
                       if (auto why = IllegalMove(sender.address, m)) {
                           Fault(sender, TableEvent::Reason::IllegalMove, "illegal move: " + *why);
                           return;
                       }
                       const int points = CategoryPoints(state_, m.category, m.column);
                       game_->BookCategory(m.category, m.column);
                       std::string what = "seat " + std::to_string(m.seat) + " books " +
                                          std::string(strategy::CategoryName(m.category));
                       if (state_.ActiveRules == RuleSet::Triple) what += "@" + std::to_string(m.column);
                       Emit(TableEvent{TableEvent::Kind::Move, sender.address, what + " for " + std::to_string(points),
                                       Move::Book(m.category, m.column), m.seat});
                       AfterStep(sender, m.digest);
                   },
                   [&](const UndoMove& m) {
                       if (auto why = IllegalMove(sender.address, m)) {
                           Fault(sender, TableEvent::Reason::IllegalMove, "illegal move: " + *why);
                           return;
                       }
                       game_->UndoLastBooking();
                       Emit(TableEvent{TableEvent::Kind::Move, sender.address,
                                       "seat " + std::to_string(m.seat) + " undoes", Move::Undo(), m.seat});
                       AfterStep(sender, m.digest);
                   },
                   [&](const Hello&) {
                       // A machine back in the room says hello before it knows the game is on;
                       // it changes nothing: its seats wait until it rejoins.
                       if (!sender.away)
                           Fault(sender, TableEvent::Reason::BrokenRules, "message out of order during the game");
                   },
                   [&](const auto&) {
                       Fault(sender, TableEvent::Reason::BrokenRules, "message out of order during the game");
                   },
               },
               message);
}

void Table::AfterStep(Machine& mover, const Hash& claimed) {
    ++step_;
    digests_.push_back(StateDigest(state_));
    GameStep();
    StartTurnClock();
    // The mover's digest came with its move. It differs only when the game changed between the
    // move's sending and its arrival (a seat handed to the computer or back): then the mover,
    // which sees the same, sends its own digest of the step before anything else that counts.
    const bool claimedHolds = claimed == digests_.back();
    if (claimedHolds) {
        mover.digestN = step_;
        if (state_.GameOver) sawEnd_.insert(mover.address);
    } else {
        mover.digestDue = step_;
        mover.claimedDigest = claimed;
    }
    if (Live(self_) && !(mover.address == self_ && claimedHolds)) Post(Digest{step_, digests_.back()});
    if (state_.GameOver) {
        phase_ = Phase::Over;
        Emit(TableEvent::Kind::GameOver, host_, "game over");
    }
}

bool Table::SettleDigest(Machine& sender, const Message& message) {
    if (sender.digestDue == 0 || !(IsMove(message) || std::holds_alternative<Reveal>(message) ||
                                   std::holds_alternative<Digest>(message)))
        return true;
    const int due = sender.digestDue;
    const auto* digest = std::get_if<Digest>(&message);
    if (digest && digest->n < due) return true;  // of a step before: judged as any
    sender.digestDue = 0;
    if (digest && digest->n == due) return true;  // judged as any digest
    Fault(sender, TableEvent::Reason::DigestDiffers,
          "digest differs at step " + std::to_string(due) + ": mine " +
              HexOf(digests_[static_cast<std::size_t>(due - 1)]) + ", theirs " + HexOf(sender.claimedDigest));
    return false;
}

Hash Table::DigestAfter(const Message& move) {
    GameState after = state_;
    Game game(after, display_, dice_, clock_);
    if (const auto* book = std::get_if<BookMove>(&move)) game.BookCategory(book->category, book->column);
    if (std::holds_alternative<UndoMove>(move)) game.UndoLastBooking();
    return StateDigest(after);
}

// Gives each machine a fresh message budget. It is called at the start, after a completed throw
// and after a booking or undo, but not after a hold, so toggling a die without end runs into the
// flood limit.
void Table::GameStep() {
    for (auto& m : machines_) m.messages = 0;
}

void Table::OnReveal(Machine& sender, const Reveal& r) {
    if (sender.away) return;  // what it sent before it went, arriving late: not awaited any more
    if (!sender.committed || r.n != pendingThrow_ || r.n <= sender.fromThrow || reveals_.count(sender.address)) {
        Fault(sender, TableEvent::Reason::BadDice, "reveal out of order");
        return;
    }
    if (StepsToLink(r.link, sender.lastLink, r.n - sender.lastLinkN) != r.n - sender.lastLinkN) {
        Fault(sender, TableEvent::Reason::BadDice, "forged reveal");
        return;
    }
    TakeReveal(sender, r.n, r.link);
    TryCompleteThrow();
}

void Table::TakeReveal(Machine& sender, int n, const Hash& link) {
    sender.lastLink = link;
    sender.lastLinkN = n;
    sender.revealedN = n;
    reveals_.emplace(sender.address, link);
}

void Table::OnWithheld(Machine& sender, const Withheld& w) {
    if (w.n != pendingThrow_ || !reveals_.count(sender.address)) return;  // moot, or from one who withholds
    sender.withheldN = w.n;
    // Every machine in the room that has revealed claims it; one gone from the room claims nothing.
    for (const auto& m : machines_)
        if (Present(m) && Deals(m, w.n) && reveals_.count(m.address) && m.withheldN != w.n) return;
    for (auto& m : machines_)
        if (Deals(m, w.n) && !reveals_.count(m.address))
            Fault(m, TableEvent::Reason::WithheldReveal, "withheld reveal");
    TryCompleteThrow();
}

void Table::TryCompleteThrow() {
    if (pendingThrow_ == 0) return;
    // A reveal taken stays part of the throw, even if its machine has gone since: nothing of a
    // throw changes once its reveal is out.
    std::vector<Hash> reveals;
    for (const auto& m : machines_) {
        auto it = reveals_.find(m.address);
        if (it != reveals_.end()) {
            reveals.push_back(it->second);
            continue;
        }
        if (Deals(m, pendingThrow_)) return;
    }
    if (reveals.empty()) return;  // no machine left to deal
    int free = 0;
    for (int i = 1; i <= state_.DiceCount; ++i) free += state_.Held[i] ? 0 : 1;
    dice_.Set(FacesFrom(pendingThrow_, reveals, free));
    pendingThrow_ = 0;
    reveals_.clear();
    // A rejoin's chain waiting for this throw counts from now on.
    for (auto& m : machines_) {
        if (!m.nextChain) continue;
        m.lastLink = m.nextChain->first;
        m.lastLinkN = m.fromThrow = m.nextChain->second;
        m.nextChain.reset();
    }
    game_->ThrowDice();
    GameStep();
    Emit(TableEvent{TableEvent::Kind::Dice, Controller(state_.CurrentPlayer),
                    "seat " + std::to_string(state_.CurrentPlayer) + " throws " + FacesText(state_), Move::Throw(),
                    state_.CurrentPlayer});
}

void Table::Fault(Machine& machine, TableEvent::Reason reason, const std::string& why) {
    if (!machine.live) return;
    machine.live = false;
    Gone(machine);
    Emit(TableEvent::Kind::Dropped, machine.address, why, reason);
    TryCompleteThrow();
}

void Table::Gone(Machine& machine) {
    for (std::size_t i = 0; i < seats_.size(); ++i) {
        TableSeat& seat = seats_[i];
        if (seat.spec.owner != machine.address || seat.adopted) continue;
        seat.adopted = true;
        const int p = static_cast<int>(i) + 1;
        if (!IsComputer(state_.Seats[p])) state_.Seats[p] = SeatKind::Good;
    }
    if (machine.address == self_) inFlight_ = 0;
    StartTurnClock();  // the seat on turn may have another controller now
    if (phase_ == Phase::Committing &&
        std::all_of(machines_.begin(), machines_.end(), [](const Machine& m) { return m.committed || !m.live; }) &&
        std::any_of(machines_.begin(), machines_.end(), [](const Machine& m) { return m.live; })) {
        phase_ = Phase::Playing;
        game_->NewGame();
        GameStep();
        Emit(TableEvent::Kind::Started, host_, std::string(strategy::RuleSetName(state_.ActiveRules)));
    }
    if (phase_ == Phase::Playing) TryCompleteThrow();
}

void Table::Tick(std::int64_t nowMs) {
    now_ = nowMs;
    // A rejoin that no machine of the table heard (it was not back in the room yet) is asked
    // again, with a new chain, so that the log that answers it names which request it answers.
    if (phase_ == Phase::Rejoining && ownLog_ && now_ - ownLogSince_ >= kOwnLogWaitMs) TakeOwnLog();
    if (phase_ == Phase::Rejoining && parts_.empty() && !ownLog_ && now_ - rejoinSince_ >= kRejoinAgainMs)
        AskForLogAgain();
    if (phase_ == Phase::Playing && Live(self_) && !Find(self_)->away) {
        for (auto& m : machines_) {
            if (!m.live || !m.away || m.waitedOut || now_ - m.awaySince < kRejoinWaitMs) continue;
            m.waitedOut = true;
            Post(Waited{m.address});
        }
        // The turn's bound: the others claim a controller that has not finished its turn.
        const Machine* controller = Find(Controller(state_.CurrentPlayer));
        if (!state_.GameOver && !turnClaimSent_ && controller && controller->address != self_ && Present(*controller) &&
            now_ - turnSince_ >= kTurnLimitMs) {
            turnClaimSent_ = true;
            Post(Waited{controller->address});
        }
    }
    // The commits' bound: a machine that has committed claims those that have not.
    if (phase_ == Phase::Committing && Live(self_) && Find(self_)->committed && !Find(self_)->away &&
        now_ - committingSince_ >= kCommitLimitMs) {
        for (auto& m : machines_) {
            if (!Present(m) || m.committed || m.waitedOut) continue;
            m.waitedOut = true;
            Post(Waited{m.address});
        }
    }
    // The hellos' bound, at a host that seats every invitee: one that came into the room and has
    // said nothing in time is not seated (a later hello hears `refuse reason="late"`).
    if (phase_ == Phase::Lobby && IsHost() && opened_ && !hostStarts_ && !setupSent_) {
        bool passedOver = false;
        for (const auto& [who, since] : enteredAt_) {
            if (now_ - since < kHelloLimitMs || hellos_.count(who) ||
                std::find(resolved_.begin(), resolved_.end(), who) != resolved_.end())
                continue;
            resolved_.push_back(who);
            passedOver = true;
            Emit(TableEvent::Kind::Refused, who,
                 "did not say hello within " + std::to_string(kHelloLimitMs / 1000) + " s", TableEvent::Reason::Late);
        }
        if (passedOver) MaybeSendSetup();
    }
    if (pendingThrow_ != 0 && now_ - pendingSince_ >= kRevealLimitMs && reveals_.count(self_) && Live(self_)) {
        Machine* me = Find(self_);
        if (me->withheldN != pendingThrow_ && !sentWithheld_.count(pendingThrow_)) {
            sentWithheld_.insert(pendingThrow_);
            Post(Withheld{pendingThrow_});
        }
    }
}

bool Table::Throw() {
    if (!ReadyToMove()) return false;
    const std::optional<Hash> link = OwnReveal(throwCount_ + 1);
    if (!link) return false;  // the chain has run out, beyond any game
    ThrowMove m{state_.CurrentPlayer, *link};
    if (IllegalMove(self_, m)) return false;
    ++inFlight_;
    Post(m);
    return true;
}

bool Table::Hold(int die) {
    if (!ReadyToMove()) return false;
    HoldMove m{state_.CurrentPlayer, die};
    // IllegalMove compares the die with the number in play but not with 1, so zero and negative
    // numbers are stopped here.
    if (die < 1 || die > kMaxDice || IllegalMove(self_, m)) return false;
    ++inFlight_;
    Post(m);
    return true;
}

bool Table::Book(Category category, int column) {
    if (!ReadyToMove()) return false;
    BookMove m{state_.CurrentPlayer, category, column};
    if (IllegalMove(self_, m)) return false;
    m.digest = DigestAfter(m);
    ++inFlight_;
    Post(m);
    return true;
}

bool Table::Undo() {
    if (phase_ != Phase::Playing || inFlight_ != 0) return false;
    UndoMove m{state_.BookingPlayer()};
    if (IllegalMove(self_, m)) return false;
    m.digest = DigestAfter(m);
    ++inFlight_;
    Post(m);
    return true;
}

// Just announces it. The seats change hands on every machine, this one included, when the message
// comes back.
void Table::Leave() {
    if (phase_ == Phase::Over || phase_ == Phase::Refused) return;
    Post(online::Leave{});
}

// A line is shown here, too, only when it returns from the room. During a rejoin it is refused by
// the Live test, as no machines are seated yet.
bool Table::Say(const std::string& text) {
    if (!ValidChatText(text) || phase_ == Phase::Lobby || phase_ == Phase::Refused || phase_ == Phase::Over ||
        !Live(self_))
        return false;
    Post(Chat{text});
    return true;
}

void Table::Away(const std::string& machine) {
    // A guest that leaves the room before a host-started setup takes its seats with it.
    if (phase_ == Phase::Lobby && IsHost() && hostStarts_ && !setupSent_ && machine != self_) {
        if (hellos_.erase(machine)) PostLobby();
        return;
    }
    if (phase_ == Phase::Rejoining) {
        KeepWhileRejoining(machine, {}, true);
        return;
    }
    if (phase_ != Phase::Committing && phase_ != Phase::Playing) return;
    Machine* m = Find(machine);
    // This machine learns of its own absence only from a log it replays, or from its return.
    if (!m || !m->live || m->away || (machine == self_ && !replaying_)) return;
    MarkAway(*m);
}

void Table::MarkAway(Machine& m) {
    log_.push_back({true, m.address, {}});
    m.away = true;
    m.awaySince = now_;
    m.awayAtThrow = throwCount_;
    if (phase_ == Phase::Playing && m.address == Controller(state_.CurrentPlayer)) StartTurnClock();
    Emit(TableEvent::Kind::Away, m.address,
         "left the room; its seats wait " + std::to_string(kRejoinWaitMs / 1000) + " s for it");
    if (phase_ == Phase::Committing && !m.committed) {
        Gone(m);  // a machine that never committed takes no part in the dice
        m.live = false;
        return;
    }
    TryCompleteThrow();
}

void Table::Reentered() {
    Machine* me = Find(self_);
    if (phase_ == Phase::Playing && me && Present(*me)) MarkAway(*me);
}

void Table::OnWaited(Machine& sender, const Waited& w) {
    Machine* m = Find(w.who);
    if (!m || !m->live) return;
    if (!m->away || phase_ == Phase::Committing) {
        if (!m->away) OnBoundWaited(sender, *m);
        return;
    }
    if (sender.away) return;
    m->waitedBy.insert(sender.address);
    for (const auto& other : machines_)
        if (Present(other) && !m->waitedBy.count(other.address)) return;
    m->live = false;
    m->waitedGone = true;
    Gone(*m);
    Emit(TableEvent::Kind::Left, m->address, "did not come back in time; the computer plays its seats");
}

void Table::OnBoundWaited(Machine& sender, Machine& who) {
    if (&sender == &who || sender.away) return;
    if (phase_ == Phase::Committing) {
        // The machines that have committed judge those that have not, as the reveals do.
        if (who.committed || !sender.committed) return;
        who.waitedBy.insert(sender.address);
        for (const auto& other : machines_)
            if (Present(other) && other.committed && !who.waitedBy.count(other.address)) return;
        Fault(who, TableEvent::Reason::CommitTime, "did not commit in time");
        return;
    }
    if (phase_ != Phase::Playing || state_.GameOver || who.address != Controller(state_.CurrentPlayer)) return;
    // An honest machine claims a turn only after it has sent its digest of the step that began
    // the turn: a claim before that crossed the booking in the room and was for the turn before.
    if (step_ > 0 && sender.digestN != step_) return;
    turnClaims_.insert(sender.address);
    for (const auto& other : machines_)
        if (Present(other) && &other != &who && !turnClaims_.count(other.address)) return;
    Fault(who, TableEvent::Reason::TurnTime, "did not move in time");
}

void Table::StartTurnClock() {
    turnSince_ = now_;
    turnClaims_.clear();
    turnClaimSent_ = false;
}

std::optional<std::int64_t> Table::TurnLeft() const {
    if (phase_ != Phase::Playing || state_.GameOver) return std::nullopt;
    const Machine* controller = Find(Controller(state_.CurrentPlayer));
    if (!controller || !Present(*controller)) return std::nullopt;
    return std::max<std::int64_t>(0, kTurnLimitMs - (now_ - turnSince_));
}

// After the end, a digest for the last step that equals this machine's own shows that the sender
// has made all the steps and reached the same result. Other messages are ignored.
void Table::NoteEndSeen(const std::string& sender, std::string_view payload) {
    const Machine* m = Find(sender);
    if (!m || !m->live || replaying_ || retired_ || step_ == 0) return;
    const ParseResult parsed = Parse(payload);
    const auto* message = std::get_if<Message>(&parsed);
    const auto* digest = message ? std::get_if<Digest>(message) : nullptr;
    if (digest && digest->n == step_ && digest->value == digests_.back()) sawEnd_.insert(sender);
}

// Machines that are gone or away are not waited for. This machine's own digest has to come back
// from the room as well.
bool Table::EndSeenByAll() const {
    if (phase_ != Phase::Over) return false;
    return std::all_of(machines_.begin(), machines_.end(),
                       [this](const Machine& m) { return !Present(m) || sawEnd_.count(m.address); });
}

// Nothing for a machine that is not away. Past the limit it stays at 0 and does not go negative,
// since the seats may still wait for statements from others.
std::optional<std::int64_t> Table::WaitLeft(const std::string& machine) const {
    const Machine* m = Find(machine);
    if (!m || !m->live || !m->away) return std::nullopt;
    return std::max<std::int64_t>(0, kRejoinWaitMs - (now_ - m->awaySince));
}

// In seat order, not by score. The label uses the present kind of seat, so a person's seat that
// the computer took over shows a strength after the name.
std::vector<FinalLine> Table::Finals() const {
    std::vector<FinalLine> lines;
    for (int p = 1; p <= state_.PlayerCount; ++p) {
        const int total = state_.ActiveRules == RuleSet::Triple ? state_.TripleGrandTotal[p] : state_.CardTotal[p];
        lines.push_back(FinalLine{p, SeatLabel(state_.PlayerName[p], state_.Seats[p]), total});
    }
    return lines;
}

}  // namespace velkaro::online

namespace velkaro::online {
namespace {

// Two bytes, the higher one first: 300 becomes 1, 44. TakeField reads them back in that order.
void PutLength(std::string& out, std::size_t n) {
    out.push_back(static_cast<char>((n >> 8) & 0xff));
    out.push_back(static_cast<char>(n & 0xff));
}

// Reads a two-byte length and that many bytes; false when the data ends first.
bool TakeField(std::string_view& in, std::string& field) {
    if (in.size() < 2) return false;
    const std::size_t n =
        (static_cast<std::size_t>(static_cast<unsigned char>(in[0])) << 8) | static_cast<unsigned char>(in[1]);
    in.remove_prefix(2);
    if (in.size() < n) return false;
    field.assign(in.substr(0, n));
    in.remove_prefix(n);
    return true;
}

}  // namespace

std::optional<Hash> Table::OwnReveal(int n) const {
    const Machine* me = Find(self_);
    if (!me) return std::nullopt;
    const int steps = n - me->lastLinkN;
    if (auto link = chain_.LinkBefore(me->lastLink, steps)) return link;
    for (const auto& chain : earlierChains_)
        if (auto link = chain.LinkBefore(me->lastLink, steps)) return link;
    return std::nullopt;
}

// Hashes the game together with who is live, away or waited out and the counters for throws and
// steps. A rejoiner must agree on all of these, as they decide who moves and who deals next. A
// live machine that is away is written as "110". Clock times are left out, since they differ
// between machines.
Hash Table::TableDigest() const {
    std::string text = HexOf(StateDigest(state_));
    for (const auto& m : machines_)
        text += "\n" + m.address + " " + std::to_string(m.live) + std::to_string(m.away) + std::to_string(m.waitedGone);
    text += "\nthrows " + std::to_string(throwCount_) + " pending " + std::to_string(pendingThrow_) + " steps " +
            std::to_string(step_);
    return Sha256(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void Table::AskForLogAgain() {
    if (rejoinRequests_ >= kRejoinRequests) {
        // No log that verifies in all that time: the last one that came is refused.
        if (badLog_) RefuseLog(badLog_->first, badLog_->second);
        return;
    }
    ++rejoinRequests_;
    rejoinSince_ = now_;
    earlierChains_.push_back(chain_);
    chain_ = HashChain::Generate(chain_.Length());
    Post(online::Rejoin{chain_.Anchor(), chain_.Length()});
}

void Table::InRoom(const std::string& who) {
    if (phase_ == Phase::Rejoining && who != self_) othersInRoom_ = true;
}

void Table::Rejoin(bool replacing, const Table* earlier) {
    if (phase_ != Phase::Lobby || !log_.empty()) return;
    if (earlier) {
        earlierChains_ = earlier->earlierChains_;
        earlierChains_.push_back(earlier->chain_);
    }
    replacing_ = replacing;
    phase_ = Phase::Rejoining;
    rejoinSince_ = now_;
    rejoinRequests_ = 1;
    Post(online::Rejoin{chain_.Anchor(), chain_.Length()});
}

void Table::OnRejoin(Machine& m, const online::Rejoin& r) {
    // Dropped or gone on purpose: it has no seats to come back to.
    if (!m.live && !m.waitedGone) return;
    // A machine in the room asks again only while its last request has had no log; any other
    // rejoin of a machine at the table could only serve to draw a throw anew.
    if (Present(m) && !m.asking) {
        Fault(m, TableEvent::Reason::BrokenRules, "rejoin out of order: it is at the table");
        return;
    }
    const bool fromComputer = m.waitedGone, again = Present(m);
    // A move of the machine that played these seats in the meantime may still be on its way.
    handedBack_ = {};
    const int onTurn = state_.CurrentPlayer;
    if (onTurn >= 1 && onTurn <= static_cast<int>(seats_.size()) &&
        seats_[static_cast<std::size_t>(onTurn - 1)].spec.owner == m.address)
        handedBack_ = HandedBack{onTurn, Controller(onTurn), step_, throwCount_};
    // The new chain counts from the throw after the last one opened. A throw opened before this
    // rejoin that awaits this machine's reveal still takes it from the chain before: nothing of
    // that throw changes.
    const bool owes = pendingThrow_ != 0 && Deals(m, pendingThrow_) && !reveals_.count(m.address);
    m.live = true;
    m.away = false;
    m.waitedGone = false;
    m.waitedOut = false;
    m.waitedBy.clear();
    m.committed = true;
    m.asking = true;
    m.withheldN = 0;
    m.digestN = step_;  // its claims count from this turn on
    m.digestDue = 0;    // its game is the log's from here
    StartTurnClock();
    if (owes) {
        m.nextChain = std::pair{r.anchor, throwCount_};
    } else {
        m.nextChain.reset();
        m.lastLink = r.anchor;
        m.lastLinkN = throwCount_;
        m.fromThrow = throwCount_;
    }
    for (std::size_t i = 0; i < seats_.size(); ++i) {
        TableSeat& seat = seats_[i];
        if (seat.spec.owner != m.address) continue;
        seat.adopted = false;
        state_.Seats[static_cast<int>(i) + 1] = seat.spec.kind;
    }
    // The first machine present in seat order sends the rejoiner the log, up to this message.
    rejoinLogSender_.clear();
    for (const auto& other : machines_) {
        if (&other != &m && other.live && Present(other)) {
            rejoinLogSender_ = other.address;
            break;
        }
    }
    // No other machine is here to hold the game: the rejoiner's own earlier table, still in the
    // room after a lost connection of the same process, sends it (a new process waits, and asks
    // again when a machine enters).
    if (rejoinLogSender_.empty()) rejoinLogSender_ = m.address;
    if (!again)
        Emit(TableEvent::Kind::Rejoined, m.address,
             fromComputer ? "is back; its seats are its own again, no longer the computer's"
                          : "is back; its seats are its own again");
    if (!replaying_ && !catchingUp_ && rejoinLogSender_ == self_ && (m.address != self_ || retired_))
        SendLog(m.address);
}

// Packs each entry as a kind byte, then the sender and the payload, each behind its length, and
// cuts the whole into parts without regard to where entries end. Replay joins the parts before it
// decodes them.
void Table::SendLog(const std::string& to) {
    std::string bytes;
    for (const auto& e : log_) {
        bytes.push_back(e.away ? 'a' : 'm');
        PutLength(bytes, e.sender.size());
        bytes += e.sender;
        PutLength(bytes, e.payload.size());
        bytes += e.payload;
    }
    // Rounds up: 5000 bytes give (5000 + 2399) / 2400 = 3 parts, of 2400, 2400 and 200 bytes.
    const std::size_t parts = std::max<std::size_t>(1, (bytes.size() + kMaxLogPartBytes - 1) / kMaxLogPartBytes);
    if (parts > static_cast<std::size_t>(kMaxLogParts)) return;  // beyond any game: the rejoiner waits in vain
    // Taken after the rejoin has been applied, which is also the last entry in the log, so the
    // rejoiner's table can match it at the end of its replay.
    const Hash digest = TableDigest();
    for (std::size_t i = 0; i < parts; ++i) {
        LogPart part;
        part.to = to;
        part.part = static_cast<int>(i + 1);
        part.parts = static_cast<int>(parts);
        part.data = bytes.substr(i * kMaxLogPartBytes, kMaxLogPartBytes);
        if (i + 1 == parts) {
            part.entries = static_cast<int>(log_.size());
            part.state = digest;
        }
        Post(part);
    }
}

void Table::KeepWhileRejoining(const std::string& sender, std::string_view payload, bool away) {
    // What the room says before the log is complete is kept, within bounds a game never reaches.
    constexpr std::size_t kMaxKept = 100'000, kMaxKeptBytes = 32u << 20;
    if (kept_.size() >= kMaxKept || keptBytes_ > kMaxKeptBytes) {
        phase_ = Phase::Refused;
        Emit(TableEvent::Kind::LogRefused, sender, "no complete log arrived within bounds");
        return;
    }
    if (!away) {
        const ParseResult parsed = Parse(payload);
        const auto* message = std::get_if<Message>(&parsed);
        if (const auto* part = message ? std::get_if<LogPart>(message) : nullptr; part && part->to == self_) {
            auto list = parts_.find(sender);
            if (list == parts_.end()) {
                if (parts_.size() >= static_cast<std::size_t>(kMaxMachines)) return;
                list = parts_.emplace(sender, std::vector<LogPart>{}).first;
            }
            // Parts in order from one sender; anything else starts that sender's log afresh.
            if (part->part != static_cast<int>(list->second.size()) + 1 ||
                (!list->second.empty() && list->second.front().parts != part->parts))
                list->second.clear();
            if (part->part != static_cast<int>(list->second.size()) + 1) return;
            list->second.push_back(*part);
            if (part->part == part->parts) {
                std::vector<LogPart> complete = std::move(list->second);
                parts_.erase(list);
                if (sender == self_ && othersInRoom_ && !otherRejoining_) {
                    ownLog_ = std::move(complete);
                    ownLogSince_ = now_;
                    return;
                }
                ownLog_.reset();
                Replay(sender, complete);
            }
            return;
        }
    }
    // Another machine rejoining as well sends no log before it has caught up itself.
    if (!away && sender != self_) {
        const ParseResult parsed = Parse(payload);
        const auto* message = std::get_if<Message>(&parsed);
        if (message && std::holds_alternative<online::Rejoin>(*message)) otherRejoining_ = true;
    }
    kept_.push_back({away, sender, std::string(payload)});
    keptBytes_ += payload.size() + sender.size();
    // Another machine said something else after the own log came: it sends none.
    if (ownLog_ && !away && sender != self_) TakeOwnLog();
}

void Table::TakeOwnLog() {
    const std::vector<LogPart> own = std::move(*ownLog_);
    ownLog_.reset();
    Replay(self_, own);
}

void Table::RefuseLog(const std::string& from, const std::string& why) {
    replaying_ = false;
    phase_ = Phase::Refused;
    kept_.clear();
    Emit(TableEvent::Kind::LogRefused, from, why);
    // Its seats are the computer's again: this machine cannot play them without the game.
    Post(online::Leave{});
}

void Table::ForgetReplay() {
    lobbyMessages_.clear();
    lobby_.reset();
    hellos_.clear();
    resolved_.clear();
    seats_.clear();
    machines_.clear();
    state_ = GameState{};
    state_.SoundOn = false;
    state_.HintsOn = false;
    game_ = std::make_unique<Game>(state_, display_, dice_, clock_);
    throwCount_ = pendingThrow_ = step_ = inFlight_ = 0;
    pendingSince_ = 0;
    reveals_.clear();
    digests_.clear();
    sentWithheld_.clear();
    sawEnd_.clear();
    log_.clear();
    rejoinLogSender_.clear();
    handedBack_ = {};
}

void Table::Replay(const std::string& from, const std::vector<LogPart>& parts) {
    // A log that does not verify is passed over, whoever sent it: any machine in the room can
    // post parts addressed to this one. The log of the machine that was to send it verifies;
    // only when the requests have run out after a bad log is that log refused.
    std::vector<LogEntry> kept;
    auto refuse = [&](const std::string& why) {
        replaying_ = false;
        ForgetReplay();
        if (!kept.empty()) kept_ = std::move(kept);
        phase_ = Phase::Rejoining;
        badLog_ = {from, why};
    };
    std::string bytes;
    for (const auto& p : parts) bytes += p.data;
    std::vector<LogEntry> entries;
    std::string_view in(bytes);
    while (!in.empty()) {
        LogEntry e;
        const char kind = in.front();
        in.remove_prefix(1);
        if ((kind != 'a' && kind != 'm') || !TakeField(in, e.sender) || !TakeField(in, e.payload))
            return refuse("the log does not decode");
        e.away = kind == 'a';
        entries.push_back(std::move(e));
    }
    if (entries.size() != static_cast<std::size_t>(parts.back().entries))
        return refuse("the log holds " + std::to_string(entries.size()) + " entries, not " +
                      std::to_string(parts.back().entries));
    const ParseResult last =
        entries.empty() || entries.back().away ? ParseResult{ParseError{}} : Parse(entries.back().payload);
    const auto* lastMessage = std::get_if<Message>(&last);
    const auto* ownRejoin = lastMessage ? std::get_if<online::Rejoin>(lastMessage) : nullptr;
    if (entries.back().sender != self_ || !ownRejoin) return refuse("the log does not end with this machine's rejoin");
    if (ownRejoin->anchor != chain_.Anchor()) return;  // it answers an earlier request: the next one follows

    // Every entry through the same checks as when it first arrived: moves against the game,
    // reveals against the committed chains, digests against this machine's own.
    kept = std::move(kept_);
    kept_.clear();
    replaying_ = true;
    phase_ = Phase::Lobby;
    for (const auto& e : entries) {
        if (e.away)
            Away(e.sender);
        else
            Receive(e.sender, e.payload);
        if (phase_ == Phase::Refused) return refuse("the log's setup does not seat this machine");
    }
    replaying_ = false;
    if (phase_ != Phase::Playing && phase_ != Phase::Over) return refuse("the log does not reach the game");
    if (log_.size() != entries.size()) return refuse("the log holds messages that the table would not take");
    if (rejoinLogSender_ != from) return refuse("the log comes from a machine that was not to send it");
    const Machine* me = Find(self_);
    if (!me || !Present(*me) || (me->nextChain ? me->nextChain->first : me->lastLink) != chain_.Anchor())
        return refuse("the log does not seat this machine");
    if (TableDigest() != parts.back().state)
        return refuse("the replayed game differs: mine " + HexOf(TableDigest()) + ", the log's " +
                      HexOf(parts.back().state));
    Emit(TableEvent::Kind::Rejoined, self_,
         "replayed the log of " + std::to_string(entries.size()) + " entries from " + from + "; plays on");
    // A throw opened before its rejoin may still await this machine's reveal from its chain before.
    if (pendingThrow_ != 0 && Deals(*me, pendingThrow_) && !reveals_.count(self_))
        if (auto link = OwnReveal(pendingThrow_)) Post(Reveal{pendingThrow_, *link});
    // Then what the room said since this machine's rejoin, as if it had just arrived.
    std::size_t start = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].away || kept[i].sender != self_) continue;
        const ParseResult p = Parse(kept[i].payload);
        const auto* m = std::get_if<Message>(&p);
        if (m && std::holds_alternative<online::Rejoin>(*m) && std::get<online::Rejoin>(*m).anchor == chain_.Anchor()) {
            start = i + 1;
            break;
        }
    }
    // A log due to a later rejoiner has gone out from the table this one replaces, if any.
    catchingUp_ = replacing_;
    for (std::size_t i = start; i < kept.size(); ++i) {
        if (kept[i].away)
            Away(kept[i].sender);
        else
            Receive(kept[i].sender, kept[i].payload);
    }
    catchingUp_ = false;
}

}  // namespace velkaro::online
