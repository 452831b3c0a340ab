#pragma once
// A table: the protocol's state machine over one Game (docs/online-protocol.md). It knows no
// network: a transport hands it the room's messages in the room's order (its own included, as the
// room echoes them) and sends what it asks to send. Every move is applied only when it arrives
// from the room, through the same Game operations as a click, after the checks that the protocol
// names; a fault drops its sender and the game goes on. Nothing a peer sends can make it abort.
//
// Time is given by the caller (Tick), so that tests drive the reveal limit.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/display.h"
#include "game/game.h"
#include "game/move.h"
#include "online/dice.h"
#include "online/protocol.h"

namespace velkaro::online {

inline constexpr std::int64_t kRevealLimitMs = 30'000;
// How long the seats of a machine that left the room without a word wait for it.
inline constexpr std::int64_t kRejoinWaitMs = 5 * 60'000;
inline constexpr int kMessagesPerStep = 64;
// The bounds of the other waits, each counted on each machine's own clock and decided, as the
// reveal limit, by the claims (`waited`) of the machines that waited in the room's order: a turn
// with no booking (the controller of the seat on turn is dropped), the commits after the setup
// (a machine that has not committed is dropped), and, at a host that seats every invitee, the
// hello of an invitee that has come into the room (it is not seated).
inline constexpr std::int64_t kTurnLimitMs = 3 * 60'000;
inline constexpr std::int64_t kCommitLimitMs = 30'000;
// A window's invitee is in the room while its player chooses who sits at the machine, before
// its hello: the hello's bound leaves the player time for that.
inline constexpr std::int64_t kHelloLimitMs = 2 * 60'000;
// A rejoining machine that has no log part yet asks again after this long, at most so many times.
inline constexpr std::int64_t kRejoinAgainMs = 10'000;
inline constexpr int kRejoinRequests = 30;
// A rejoining machine that found another machine in the room waits for that machine's log
// before it takes its own earlier table's, which may have missed what the other did meanwhile:
// until the other says anything else, or this long at most.
inline constexpr std::int64_t kOwnLogWaitMs = 3'000;
// The chat: each machine's lines beyond this many in kChatWindowMs are not shown. Chat lines do
// not count towards kMessagesPerStep: a talkative player is never dropped for talking.
inline constexpr int kChatLinesPerWindow = 10;
inline constexpr std::int64_t kChatWindowMs = 10'000;
// A host that arranges the seats itself posts the table so far at most this many times.
inline constexpr int kMaxLobbyPosts = 32;

struct TableEvent {
    enum class Kind {
        SeatList,      // the setup arrived: Table::Seats() holds the seats
        Started,       // every machine committed: player 1's first turn
        Move,          // a hold, free, booking or undo was applied: `move`, `seat`
        Dice,          // a throw took place: `move` (a throw), `seat`; the faces are in Table::State()
        Left,          // `machine` left on purpose, or its wait ran out; the computer plays its seats
        Away,          // `machine` left the room without a word: its seats wait (WaitLeft)
        Dropped,       // `machine` was dropped for `text`
        Refused,       // this machine was refused (text: why); or, at the host, `machine` was
        GameOver,      // the game is over: Table::Finals()
        Rejoined,      // `machine` came back and has its seats again (this machine: its log verified)
        LogRefused,    // the move log sent to this rejoining machine did not verify (text: why)
        Reconnecting,  // the connection to the server was lost; it is tried again (text: when)
        Chat,          // `machine` said `text` in the table's chat
    };
    Kind kind = Kind::Move;
    std::string machine;
    // What happened, in words, for logs and velkaro-online's output ("seat 3 books Chance for
    // 21"). Text for people: nothing parses it.
    std::string text;
    // Move and Dice: the move as the table applied it (a hold message of a held die is a Free) and
    // the seat it was made for; an undo's seat is the one whose booking it took back.
    Move move{};
    int seat = 0;
    // Dropped and Refused: why, as a kind (`text` says it in full).
    enum class Reason {
        None,
        Flooding,        // too many messages in one step
        IllegalMove,     // a move the game does not allow now
        DigestDiffers,   // its game no longer agrees
        WithheldReveal,  // it held up a throw
        TurnTime,        // its turn ran out of time
        CommitTime,      // it did not commit in time
        BadDice,         // a commit or reveal that does not check out
        BrokenRules,     // any other message against the protocol
        Version,         // refused: another protocol version
        Late,            // refused: its hello came after the setup, or not in time
        NoSeat,          // refused: the setup has no seat for this machine
        Full,            // refused: the table is full
        Other,           // refused for another reason
    };
    Reason reason = Reason::None;
    // Chat: the line said.
    std::string said{};
};

class TableListener {
public:
    virtual ~TableListener() = default;
    // Post one payload to the room.
    virtual void Send(const std::string& payload) = 0;
    virtual void OnEvent(const TableEvent& event) = 0;
};

struct TableSeat {
    SeatSpec spec;         // kind, name and owning machine as the setup gave them
    bool adopted = false;  // its owner is gone: the computer (good) plays it
};

// A seat of the setup the host arranges: the `seat`-th (from 0) of those that `machine`'s hello
// brought.
struct SeatOrder {
    std::string machine;
    int seat = 0;
    friend bool operator==(const SeatOrder&, const SeatOrder&) = default;
};

struct FinalLine {
    int seat = 0;
    std::string name;  // as the players' window labels it
    int total = 0;
};

// The label of a seat: the name, with the strength for a computer; "Computer (good)" unnamed.
std::string SeatLabel(const std::string& name, SeatKind kind);

// SHA-256 of the game part of a state (see the protocol's Digests).
Hash StateDigest(const GameState& state);

class Table {
public:
    enum class Phase { Lobby, Committing, Playing, Over, Refused, Rejoining };

    // `self` and `host` are bare addresses; `self == host` makes this machine the host.
    Table(std::string self, std::string host, TableListener& listener, HashChain chain);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Host: the rule set and the addresses invited; the setup follows when every one of them has
    // said hello, declined or been refused, or, with `hostStarts`, only at StartWith.
    void Open(RuleSet rules, std::vector<std::string> invitees, bool hostStarts = false);
    // Host, opened with `hostStarts`, after its own hello: sends the setup with the seats in this
    // order, which names every seat of every hello so far exactly once (at most kMaxPlayers).
    // Invitees that have not said hello are not seated; a hello that comes later is answered
    // with `refuse reason="late"`. False, sending nothing, for any other order or moment.
    bool StartWith(const std::vector<SeatOrder>& order);
    void Declined(const std::string& who);
    // Host, opened, before the setup: `who` is invited as well (again, after a decline or a
    // refusal); awaited from here on. False, changing nothing, when it cannot be now.
    bool Invite(const std::string& who);
    // `who` has entered the room. Host, opened with `hostStarts`: an invitee is shown the table so
    // far (a `lobby` message, also posted after each hello). Rejoining with no log part yet: the
    // rejoin is asked again, since the one before may have gone out while no other machine was in
    // the room to hear it. During the game, a machine that the table counts present has lost its
    // connection without the room saying so (a restart of the server): it is away from here, in
    // the room's order, and may rejoin.
    void Entered(const std::string& who);

    // Sends this machine's hello with the seats it brings (1..6).
    void Join(std::vector<SeatSpec> seats);

    // One message of the room, from the bare address the room names as its sender.
    void Receive(const std::string& sender, std::string_view payload);

    // The time now, in milliseconds of any steady clock; starts the reveal limit's claim.
    void Tick(std::int64_t nowMs);

    // Moves of this machine, for the seat whose turn it is. Each is checked against the game as
    // it stands and sent; it takes effect when the room returns it. False when it is not legal now.
    bool Throw();
    bool Hold(int die);
    bool Book(Category category, int column);
    bool Undo();
    // Leaves on purpose: the others give this machine's seats to the computer.
    void Leave();
    // Sends a line to the table's chat once the seats are set; false when the line is not a
    // valid chat line (ValidChatText) or there is no table to talk to.
    bool Say(const std::string& text);
    // This machine lost its connection (or its process) during the game and is back in the room:
    // asks for the move log with a new chain's anchor. Until the log has come and verified, the
    // room's messages are kept; then they are applied as any others, and the seats are this
    // machine's again. A log that does not verify ends in LogRefused (phase Refused).
    // `replacing`: this machine's earlier table still takes the room's messages (Retire) and sends
    // any log due from it until this one has caught up.
    // `earlier`: this machine's table before the lost connection, if it is still at hand: its
    // chains reveal what a throw opened before this rejoin still awaits from this machine.
    void Rejoin(bool replacing = false, const Table* earlier = nullptr);
    // Rejoining: `who` was in the room already when this table began to rejoin. It may have come
    // back before this machine, rejoined and played on, which this machine's earlier table never
    // heard: its log is taken before the earlier table's (see kOwnLogWaitMs).
    void InRoom(const std::string& who);
    // This machine is back in the room after a lost connection that the room may not have told
    // the others: from here it is away, as the others count it from its entry.
    void Reentered();
    // The table that a rejoining table of this machine replaces: it goes on taking the room's
    // messages, so that it can send a log that is due from it, but sends nothing else and tells
    // nothing.
    void Retire();
    // This table has replaced `earlier`, this machine's table before a lost connection, and has
    // caught up: the seats of a machine that is away in both wait from when `earlier` saw it go,
    // not from the replay of the log, so that no reconnection of this machine starts a wait anew.
    void KeepWaitsOf(const Table& earlier);
    // The room says that `machine` has gone from it (in the room's order, like a message): its
    // seats wait kRejoinWaitMs; then, when every machine still here has said so (waited), the
    // computer plays them. The throws opened from here on do not await it; the throw open when it
    // went still awaits its reveal (a machine that withholds it is dropped as any withholder).
    void Away(const std::string& machine);

    Phase CurrentPhase() const { return phase_; }
    // Host, before the setup: the invitees that have neither said hello nor declined.
    std::vector<std::string> Awaited() const;
    // Host: the hellos taken before the setup, by sender (its own included), with their seats.
    const std::map<std::string, std::vector<SeatSpec>>& Hellos() const { return hellos_; }
    // Guest, before the setup: the table so far as the host last posted it; nothing until then.
    const std::optional<Lobby>& HostLobby() const { return lobby_; }
    bool IsHost() const { return self_ == host_; }
    const std::string& Self() const { return self_; }
    const std::string& Host() const { return host_; }
    const GameState& State() const { return state_; }
    const std::vector<TableSeat>& Seats() const { return seats_; }
    // Bookings and undos applied so far.
    int Step() const { return step_; }
    // The throw waiting for its reveals (numbered from 1 for the game), 0 when none waits.
    int PendingThrow() const { return pendingThrow_; }
    // The machine whose moves are taken for `seat` now; empty when no machine is left.
    std::string Controller(int seat) const;
    // Whether this machine may move now: the game runs, no throw waits for reveals, no own move
    // is still on its way through the room, and it controls the seat on turn.
    bool ReadyToMove() const;
    // Whether `machine` is still at the table (neither left nor dropped).
    bool Live(const std::string& machine) const;
    std::vector<FinalLine> Finals() const;
    // How long the seats of `machine`, away from the room, still wait; nothing when it is not away.
    std::optional<std::int64_t> WaitLeft(const std::string& machine) const;
    // How long the turn of the seat on turn still runs before its controller is dropped (at 0 the
    // others claim it); nothing when no turn runs or its controller is away (WaitLeft counts).
    std::optional<std::int64_t> TurnLeft() const;
    // The game is over and every machine still at the table has sent its digest of the last step,
    // equal to this machine's: all of them have seen the same end.
    bool EndSeenByAll() const;

private:
    struct Machine {
        explicit Machine(std::string a) : address(std::move(a)) {}
        std::string address;
        bool live = true;
        bool committed = false;
        Hash lastLink{};
        int lastLinkN = 0;  // the throw of lastLink; 0 for the anchor
        int revealedN = 0;  // the last throw this machine revealed
        int withheldN = 0;  // the last throw whose reveals it has waited out
        int messages = 0;   // since the last game step
        bool away = false;  // gone from the room without a word
        std::int64_t awaySince = 0;
        bool waitedOut = false;          // this machine has posted its waited for it
        std::set<std::string> waitedBy;  // the machines that have waited it out
        bool waitedGone = false;         // its wait ran out: it may still come back
        int fromThrow = 0;               // it deals the throws after this one (a rejoin's chain)
        int digestN = 0;                 // the step of its last digest (or of its rejoin)
        int awayAtThrow = 0;             // the throws opened when it went away: it owes those
        bool asking = false;             // its last rejoin has had no log yet: it may ask again
        // A rejoin's chain while the open throw still awaits this machine's reveal from the chain
        // before: the anchor and the throw it counts from, taken once that throw has taken place.
        std::optional<std::pair<Hash, int>> nextChain;
        // The step whose digest, as its move carried it, differed from this machine's: its own
        // digest of that step is due before its next reveal, move or digest of another step.
        int digestDue = 0;
        Hash claimedDigest{};
        std::vector<std::int64_t> chatTimes;  // of its chat lines shown in the last kChatWindowMs
    };
    // One entry of the move log: a room message as taken, or the room's word that a machine left.
    struct LogEntry {
        bool away = false;
        std::string sender;
        std::string payload;
    };

    Machine* Find(const std::string& address);
    const Machine* Find(const std::string& address) const;
    void Post(const Message& message);
    void Emit(TableEvent::Kind kind, std::string machine, std::string text,
              TableEvent::Reason reason = TableEvent::Reason::None);
    void Emit(TableEvent event);
    void Fault(Machine& machine, TableEvent::Reason reason, const std::string& why);
    void Gone(Machine& machine);
    // `machine` is away from here: gone from the room, or back in it without the room having said so.
    void MarkAway(Machine& machine);
    void GameStep();

    void OnLobby(const std::string& sender, const Message& message);
    void OnSetup(const TableSetup& setup);
    void MaybeSendSetup();
    void PostLobby();
    void OnCommit(Machine& sender, const Commit& commit);
    void OnPlay(Machine& sender, const Message& message);
    void OnReveal(Machine& sender, const Reveal& reveal);
    // `link`, checked, is `sender`'s reveal for the open throw n.
    void TakeReveal(Machine& sender, int n, const Hash& link);
    void OnWithheld(Machine& sender, const Withheld& withheld);
    void OnWaited(Machine& sender, const Waited& waited);
    // A `waited` for a machine present in the room: the commit bound before the game, the turn
    // bound during it.
    void OnBoundWaited(Machine& sender, Machine& who);
    // The turn's bound starts again (a new turn, or its controller changed or came back).
    void StartTurnClock();
    void OnRejoin(Machine& sender, const online::Rejoin& rejoin);
    void NoteEndSeen(const std::string& sender, std::string_view payload);
    void SendLog(const std::string& to);
    void KeepWhileRejoining(const std::string& sender, std::string_view payload, bool away);
    // Replays the earlier table's log held back (ownLog_).
    void TakeOwnLog();
    void Replay(const std::string& from, const std::vector<LogPart>& parts);
    // The log of `from` did not verify and no other will come: this machine leaves the table.
    void RefuseLog(const std::string& from, const std::string& why);
    // Back to a table that has applied nothing, after a log that did not verify.
    void ForgetReplay();
    // Rejoining: asks for the log once more with a new chain (at most kRejoinRequests in all).
    void AskForLogAgain();
    bool Present(const Machine& m) const { return m.live && !m.away; }
    // SHA-256 of the game state with every machine's standing: what a log's replay must reach.
    Hash TableDigest() const;
    // Whether throw n awaits a reveal of m: m is at the table, its chain counts for n, and n was
    // opened while m was in the room.
    bool Deals(const Machine& m, int n) const { return m.live && n > m.fromThrow && (!m.away || n <= m.awayAtThrow); }
    // This machine's reveal for throw n from whichever of its chains the table has for it.
    std::optional<Hash> OwnReveal(int n) const;
    void TryCompleteThrow();
    // A booking or undo has been applied; `mover` made it, and its move carried `claimed`.
    void AfterStep(Machine& mover, const Hash& claimed);
    // SHA-256 of the game as it will stand once `move` (a booking or undo, legal now) is applied.
    Hash DigestAfter(const Message& move);
    // A reveal, move or digest of `sender` settles a digest due from it; false when it is not that
    // digest (a fault).
    bool SettleDigest(Machine& sender, const Message& message);
    std::optional<std::string> IllegalMove(const std::string& sender, const Message& move) const;

    std::string self_, host_;
    TableListener& listener_;
    HashChain chain_;
    Phase phase_ = Phase::Lobby;
    std::int64_t now_ = 0;

    // Lobby (host): the invitees not yet answered, the hellos in invitation order.
    RuleSet rules_ = RuleSet::American;
    bool opened_ = false;
    std::vector<std::string> invitees_;
    std::map<std::string, std::vector<SeatSpec>> hellos_;
    std::vector<std::string> resolved_;
    bool setupSent_ = false;
    bool hostStarts_ = false;
    std::set<std::string> lateRefused_;
    std::map<std::string, int> lobbyMessages_;  // per sender, before the setup
    int lobbyPosts_ = 0;
    std::optional<Lobby> lobby_;  // guest: the host's last

    std::vector<TableSeat> seats_;
    std::vector<Machine> machines_;  // in the order of their first seats

    GameState state_;
    QuietDisplay display_;
    RevealedDice dice_;
    struct StillClock final : Clock {
        std::int32_t MillisecondOfDayUtc() override { return 0; }
        std::string DateStamp() override { return "01-Jan-00"; }
    } clock_;
    std::unique_ptr<Game> game_;

    int throwCount_ = 0;    // throws opened so far
    int pendingThrow_ = 0;  // the open throw, 0 when none
    std::int64_t pendingSince_ = 0;
    std::map<std::string, Hash> reveals_;  // of the open throw
    int step_ = 0;
    std::vector<Hash> digests_;  // mine, per step (index step - 1)
    int inFlight_ = 0;           // own moves sent and not yet returned by the room
    std::set<int> sentWithheld_;
    std::set<std::string> sawEnd_;  // the machines whose digest of the last step matched

    // The bounds: the commit bound counts from the setup's arrival, the turn bound from the turn's
    // start; the machines that have waited the turn out, and whether this one has; when each
    // invitee came into the room (host).
    std::int64_t committingSince_ = 0;
    std::int64_t turnSince_ = 0;
    std::set<std::string> turnClaims_;
    bool turnClaimSent_ = false;
    std::map<std::string, std::int64_t> enteredAt_;

    // The move log: from the setup on, every message taken and every machine gone from the room.
    std::vector<LogEntry> log_;
    bool replaying_ = false;  // applying a log: nothing is sent, nothing is told
    bool retired_ = false;
    bool catchingUp_ = false;  // applying what came while the log was on its way
    bool replacing_ = false;
    std::int64_t rejoinSince_ = 0;
    int rejoinRequests_ = 0;
    std::vector<HashChain> earlierChains_;  // this machine's chains before the rejoin's
    // Rejoining: the room's messages since, and the log parts per sender, in order.
    std::vector<LogEntry> kept_;
    std::size_t keptBytes_ = 0;
    std::map<std::string, std::vector<LogPart>> parts_;
    bool othersInRoom_ = false;                   // rejoining: another machine was in the room
    bool otherRejoining_ = false;                 // rejoining: another machine asked for a log too
    std::optional<std::vector<LogPart>> ownLog_;  // the earlier table's log, held back meanwhile
    std::int64_t ownLogSince_ = 0;
    std::string rejoinLogSender_;                                // the machine that sends the log to the last rejoiner
    std::optional<std::pair<std::string, std::string>> badLog_;  // the sender and fault of the last bad log
    // The seat on turn when its owner came back, and the machine that played it until then:
    // a move of that machine still on its way is passed over, not held against it.
    struct HandedBack {
        int seat = 0;
        std::string from;
        int step = -1, throwCount = -1;
    } handedBack_;
    bool Superseded(const std::string& sender, int seat) const {
        return seat == handedBack_.seat && sender == handedBack_.from && sender != Controller(seat) &&
               step_ == handedBack_.step;
    }
};

}  // namespace velkaro::online
