#pragma once
// velkaro-online serve: a standing computer player. One connection of the account waits for
// invitations and answers each: one from an address not allowed, or one that would take it past
// its most tables at once, is declined; any other gets a connection of its own (the same
// account, another resource), which enters the table's room and plays the seats given as `wait`
// does, through lost connections and back into the room as the table's rejoin does, and goes at
// the table's end. The connection that waits for invitations is made again whenever it is lost.
// One line per event on the output: the tables' start and end, the invitations declined, the
// reconnections.

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "online/auto_player.h"
#include "online/command_line.h"
#include "online/online_table.h"
#include "online/xmpp_client.h"
#include "strategy/strategy.h"

namespace velkaro::online {

// Why an invitation from `from` is declined (empty: it is taken). `from` and `allowed` are bare
// addresses, `allowed` in lower case; `tables` the tables played now.
std::string DeclineReason(const std::string& from, const std::vector<std::string>& allowed, int tables, int maxTables);

class StandingPlayer : public QObject {
public:
    using Say = std::function<void(const std::string&)>;
    using Fail = std::function<void(const std::string&)>;
    // `command.serve` holds; `pauseMs` is the computer's pause before each step; `say` prints one
    // line of the log, `fail` one line of a failure that ends the program (a login or
    // certificate refused before the first connection was made).
    StandingPlayer(const OnlineCommand& command, XmppAccount account, int pauseMs, Say say, Fail fail);
    ~StandingPlayer() override;

    int Tables() const { return static_cast<int>(tables_.size()); }

private:
    struct Served;

    void Listen();
    void Invited(const QString& room, const QString& from);
    void Event(Served& t, const TableEvent& e);
    // The table is over for this machine: one end line, and its connection goes.
    void End(Served& t, const std::string& why, bool over = false);
    void Schedule(Served& t);
    void Prepare(RuleSet rules);
    void Ready(RuleSet rules);
    void GivePlayer(Served& t);

    OnlineCommand command_;
    XmppAccount account_;  // the password kept in memory only, for each table's connection
    Say say_;
    Fail fail_;
    int pause_ = 0;
    XmppLoop loop_;
    XmppClient listener_;
    bool everConnected_ = false;
    int listenerAttempts_ = 0;
    strategy::Engine engine_;
    bool master_ = false;
    // Per rule set: the preparation of the engine's table, the quick estimate meanwhile, and
    // whether the engine's table is ready.
    struct Preparation {
        std::thread thread;
        players::Advice estimate;  // empty until made
        bool ready = false;
    };
    std::array<Preparation, kRuleSetCount> preparations_;
    long nextId_ = 0;
    std::map<long, std::unique_ptr<Served>> tables_;
    std::set<QString> declined_;  // rooms declined, so that a repeated invitation is told once
};

}  // namespace velkaro::online
