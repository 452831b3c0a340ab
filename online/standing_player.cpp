/*
 * Serves many tables at once from one account, with one listening connection and a Served record
 * for each accepted invitation. Signals of a table's client and OnlineTable lead to Event, End or
 * Schedule; a table's moves come from its AutoPlayer, one step per timeout of its timer. A player
 * exists only once the rule set is known and some advice for it is ready, so GivePlayer is tried
 * both when the rules arrive and when a preparation finishes. Preparation threads hand their
 * results back through queued calls, so tables_ and preparations_ are touched only on the object's
 * own thread.
 */
#include "online/standing_player.h"

#include <QMetaObject>
#include <algorithm>

#include "strategy/command_line.h"
#include "strategy/names.h"
#include "strategy/quick_estimate.h"

namespace velkaro::online {

// The address is checked before the number of tables, so a stranger hears "not allowed" even when
// every place is taken. The comparison is exact, case included.
std::string DeclineReason(const std::string& from, const std::vector<std::string>& allowed, int tables, int maxTables) {
    if (std::find(allowed.begin(), allowed.end(), from) == allowed.end()) return "not allowed";
    if (tables >= maxTables)
        return "at " + std::to_string(tables) + (tables == 1 ? " table" : " tables") + " already, the most";
    return {};
}

// One table: its own connection of the account, the table in its room, the computer at its seats.
struct StandingPlayer::Served {
    long id = 0;
    QString room, host;
    // Declared before the table, which is built on a reference to it: members are destroyed in
    // reverse order, so the table goes first.
    std::unique_ptr<XmppClient> client;
    std::unique_ptr<OnlineTable> table;
    std::unique_ptr<AutoPlayer> player;
    bool engineAdvice = false;  // the player plays by the engine's table (not the quick estimate)
    // Empty until the seat list or this machine's own rejoin names the rules; GivePlayer does
    // nothing before that.
    std::optional<RuleSet> rules;
    QTimer step;
    bool ended = false;
};

StandingPlayer::StandingPlayer(const OnlineCommand& command, XmppAccount account, int pauseMs, Say say, Fail fail)
    : command_(command),
      account_(std::move(account)),
      say_(std::move(say)),
      fail_(std::move(fail)),
      pause_(pauseMs),
      listener_(loop_),
      engine_(strategy::DefaultCacheFolder()),
      master_(std::find(command.seats.begin(), command.seats.end(), SeatKind::Master) != command.seats.end()) {
    // A lost connection is made again, waiting longer each time; a first connection that fails
    // (a wrong password, a certificate that does not verify) ends the program.
    auto again = [this](const QString& why) {
        const int attempt = ++listenerAttempts_;
        // The wait doubles with each attempt up to the longest delay: attempt 1 shifts by 0,
        // attempt 4 by 3 (eight times the first delay). From attempt 11 on the shift stays at 10,
        // so a long outage cannot overflow it.
        const int delay = std::min(kReconnectFirstDelayMs << std::min(attempt - 1, 10), kReconnectLongestDelayMs);
        say_("reconnecting attempt " + std::to_string(attempt) + " in " + std::to_string(delay) + " ms" +
             (why.isEmpty() ? std::string() : ": " + why.toStdString()));
        QTimer::singleShot(delay, this, [this] { Listen(); });
    };
    connect(&listener_, &XmppClient::connected, this, [this] {
        listenerAttempts_ = 0;
        // exchange returns the old value: false on the first connection, which prints the
        // "serving" line, and true on each later one.
        if (std::exchange(everConnected_, true)) {
            say_("reconnected " + listener_.Self().toStdString());
            return;
        }
        std::string allowed;
        for (const auto& who : command_.allow) allowed += (allowed.empty() ? "" : ",") + who;
        say_("serving " + listener_.Self().toStdString() + " for " + allowed + ", at most " +
             std::to_string(command_.maxTables) + (command_.maxTables == 1 ? " table" : " tables"));
    });
    connect(&listener_, &XmppClient::failed, this, [this, again](const QString& why) {
        if (!everConnected_)
            fail_(why.toStdString());
        else
            again(why);
    });
    connect(&listener_, &XmppClient::disconnected, this, [again] { again({}); });
    connect(&listener_, &XmppClient::invited, this,
            [this](const QString& room, const QString& from) { Invited(room, from); });
    Listen();
}

StandingPlayer::~StandingPlayer() {
    // The threads use engine_ and this object, and destroying a joinable std::thread terminates
    // the program, so each is joined here. The join lasts until a running computation ends; the
    // tables go before that wait.
    tables_.clear();
    for (Preparation& p : preparations_)
        if (p.thread.joinable()) p.thread.join();
}

void StandingPlayer::Listen() { listener_.Connect(account_); }

void StandingPlayer::Invited(const QString& room, const QString& from) {
    // A host invites again while it has had no answer: the table is taken already, or declined.
    for (const auto& [id, t] : tables_)
        if (t->room == room) return;
    // Tables() also counts a table that has ended but is not erased yet, so its place is free only
    // after the erase.
    const std::string why = DeclineReason(from.toStdString(), command_.allow, Tables(), command_.maxTables);
    if (!why.empty()) {
        listener_.Decline(room, from);
        // Each repeated invitation is declined again, but only the first for a room is logged. The
        // set is emptied once it passes 1000 rooms, after which a repeat may be logged once more.
        if (declined_.insert(room).second)
            say_("declined " + room.toStdString() + " from " + from.toStdString() + ": " + why);
        if (declined_.size() > 1000) declined_.clear();
        return;
    }
    // Forgotten once accepted, so that a later decline for the same room is logged again.
    declined_.erase(room);
    auto made = std::make_unique<Served>();
    Served& t = *made;
    t.id = ++nextId_;
    t.room = room;
    t.host = from;
    // The map holds a pointer, so the reference t, which the handlers below capture, stays valid
    // until End's erase. Ids are never reused.
    tables_.emplace(t.id, std::move(made));
    say_("start " + room.toStdString() + " from " + from.toStdString());

    t.client = std::make_unique<XmppClient>(loop_);
    XmppClient& client = *t.client;
    connect(&client, &XmppClient::connected, this, [&t] { t.client->JoinRoom(t.room); });
    connect(&client, &XmppClient::failed, this,
            [this, &t](const QString& why) { End(t, "cannot connect: " + why.toStdString()); });
    connect(&client, &XmppClient::roomFailed, this, [this, &t](const QString& why) { End(t, why.toStdString()); });
    connect(&client, &XmppClient::roomGone, this, [this, &t] { End(t, "the table is gone"); });
    connect(&client, &XmppClient::disconnected, this, [this, &t] { End(t, "the connection to the server was lost"); });
    connect(&client, &XmppClient::occupantLeft, this, [this, &t](const QString& who) {
        // Only in the lobby does the host's departure end the table; once the game is on, Table
        // itself handles absent machines.
        if (t.table->table().CurrentPhase() == Table::Phase::Lobby && who.compare(t.host, Qt::CaseInsensitive) == 0)
            End(t, t.host.toStdString() + " left the table before the start");
    });
    connect(&client, &XmppClient::roomJoined, this, [this, &t] {
        std::vector<SeatSpec> seats;
        for (SeatKind k : command_.seats) seats.push_back(SeatSpec{k, "", ""});
        t.table->Join(std::move(seats));
    });
    client.Connect(account_);  // first: the table takes this machine's address from the client
    t.table = std::make_unique<OnlineTable>(client, from);
    connect(t.table.get(), &OnlineTable::happened, this, [this, &t](const TableEvent& e) { Event(t, e); });
    connect(t.table.get(), &OnlineTable::changed, this, [this, &t] { Schedule(t); });
    t.step.setSingleShot(true);
    connect(&t.step, &QTimer::timeout, this, [&t] {
        if (t.player && !t.ended) t.player->Step(t.table->table());
    });
}

void StandingPlayer::Event(Served& t, const TableEvent& e) {
    if (t.ended) return;
    using K = TableEvent::Kind;
    const std::string room = t.room.toStdString();
    switch (e.kind) {
        case K::SeatList:
            // The seat list event carries the rule set's name as its text.
            if (auto rules = strategy::RuleSetNamed(e.text)) {
                t.rules = *rules;
                Prepare(*rules);
                GivePlayer(t);
            }
            break;
        case K::Rejoined:
            // Other machines' returns raise this event too. For this machine's own, the text is no
            // rule name, so the rules are read from the replayed game.
            if (e.machine == listener_.Self().toStdString()) {
                t.rules = t.table->table().State().ActiveRules;
                Prepare(*t.rules);
                GivePlayer(t);
            }
            say_("rejoined " + room + " " + e.machine + ": " + e.text);
            break;
        case K::Reconnecting:
            say_("reconnecting " + room + " " + e.text);
            break;
        case K::Dropped:
            say_("dropped " + room + " " + e.machine + ": " + e.text);
            break;
        case K::Refused:
            if (t.table->table().CurrentPhase() == Table::Phase::Refused) End(t, "refused: " + e.text);
            break;
        case K::LogRefused:
            End(t, "log refused from " + e.machine + ": " + e.text);
            break;
        case K::GameOver: {
            std::string finals;
            // Gives one line such as "final 1 Ann 250; 2 Computer (good) 231": seat, label and
            // total.
            for (const FinalLine& f : t.table->table().Finals())
                finals += (finals.empty() ? "final " : "; ") + std::to_string(f.seat) + " " + f.name + " " +
                          std::to_string(f.total);
            End(t, finals, true);
            break;
        }
        default:
            break;
    }
}

void StandingPlayer::End(Served& t, const std::string& why, bool over) {
    // Closing a table can raise further signals that lead here; the flag keeps it to one end line
    // and one erase.
    if (t.ended) return;
    t.ended = true;
    t.step.stop();
    say_("end " + t.room.toStdString() + " from " + t.host.toStdString() + ": " + why);
    // Not from inside the signal of the table's own objects.
    auto erase = [this, id = t.id] { QTimer::singleShot(0, this, [this, id] { tables_.erase(id); }); };
    // After a finished game the table closes itself, and the erase waits for its closed signal;
    // otherwise the room is left at once. Erasing by id is harmless if the entry is already gone.
    if (over) {
        connect(t.table.get(), &OnlineTable::closed, this, erase);
        t.table->Close();
        return;
    }
    t.client->LeaveRoom();
    erase();
}

void StandingPlayer::Schedule(Served& t) {
    // A running timer is left alone, so a burst of changes does not keep pushing the step back.
    if (!t.player || t.ended || t.step.isActive() || !t.table->table().ReadyToMove()) return;
    t.step.start(pause_);
}

// The engine's table for the rule set, computed (or loaded) on a thread of its own, once for every
// table of those rules; the quick estimate plays until it is ready, as in `wait`.
void StandingPlayer::Prepare(RuleSet rules) {
    Preparation& p = preparations_[static_cast<std::size_t>(rules)];
    // The thread stays joinable until the destructor, so this starts at most one preparation per
    // rule set.
    if (p.thread.joinable() || p.ready) return;
    p.thread = std::thread([this, rules] {
        if (!engine_.Ready(rules)) {
            if (auto made = strategy::QuickEstimate::Make(rules)) {
                // Shared because the advice is a std::function, which must be copyable: every
                // player's copy uses the one estimate.
                auto estimate = std::make_shared<const strategy::QuickEstimate>(std::move(*made));
                QMetaObject::invokeMethod(
                    this,
                    [this, rules, estimate] {
                        preparations_[static_cast<std::size_t>(rules)].estimate =
                            [estimate](const strategy::Position& position) { return estimate->Advise(position); };
                        Ready(rules);
                    },
                    Qt::QueuedConnection);
            }
        }
        // One master seat in the command selects this preparation for every table.
        if (master_)
            engine_.PrepareChance(rules);
        else
            engine_.Prepare(rules);
        QMetaObject::invokeMethod(
            this,
            [this, rules] {
                preparations_[static_cast<std::size_t>(rules)].ready = true;
                Ready(rules);
            },
            Qt::QueuedConnection);
    });
}

void StandingPlayer::Ready(RuleSet rules) {
    for (auto& [id, t] : tables_)
        if (t->rules == rules) GivePlayer(*t);
}

void StandingPlayer::GivePlayer(Served& t) {
    if (!t.rules || t.engineAdvice || t.ended) return;
    const Preparation& p = preparations_[static_cast<std::size_t>(*t.rules)];
    // The seed is the table's id, so tables served together get different seeds.
    const auto seed = static_cast<std::uint32_t>(t.id);
    // The engine's player replaces one playing by the estimate, even in mid-game, and engineAdvice
    // then prevents another replacement. With neither advice ready the table stays without a
    // player until Ready calls again.
    if (p.ready) {
        t.player = std::make_unique<AutoPlayer>(players::AdviceOf(engine_), players::ToWinAdviceOf(engine_), seed);
        t.engineAdvice = true;
    } else if (p.estimate && !t.player) {
        t.player = std::make_unique<AutoPlayer>(p.estimate, seed);
    }
    // The turn may have come while there was no player, and no further change need follow to start
    // the timer.
    Schedule(t);
}

}  // namespace velkaro::online
