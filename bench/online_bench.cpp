// Online tables through a private prosody on 127.0.0.1 (figures printed, nothing asserted):
//   latency  a move on one machine until it is in another machine's game, median and 99th
//            percentile, for holds and bookings (one trip through the room) and for throws (the
//            throw, then every machine's reveal);
//   floor    the server's own floor on the same run: one room message from one client to
//            another, each sent after the last arrived, beside which the moves' latency is put;
//   idle     how often a signed-in client with nothing to do wakes, from /proc;
//   load     many tables of three machines at once on one prosody, every client on one XMPP
//            thread: games finished, desyncs, time per game, prosody's CPU time, the clients'
//            memory;
//   serve    as many tables at once against one standing computer player (velkaro-online serve)
//            on one machine: games finished, time per game, the serve process's CPU time and
//            memory.
// Usage: online_bench [TABLES [MINUTES]]  (default 100 tables, at most 20 minutes).

#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "online/auto_player.h"
#include "online/online_table.h"
#include "online/xmpp_client.h"
#include "strategy/strategy.h"
#include "tests/prosody/prosody_server.h"

using namespace velkaro;
using namespace velkaro::online;
using Steady = std::chrono::steady_clock;

namespace {

using velkaro::testing::WaitUntil;

// Resident memory of this process in kB, or 0 when the file cannot be opened or has no such line.
// The load part takes it before the clients exist and again after the games, and reports the
// difference.
long RssKilobytes() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // A line such as "VmRSS:   20480 kB" loses its first six characters and the padding, which
    // leaves "20480 kB"; the part before the space becomes 20480.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// VmRSS of process `pid`, in kB.
long ResidentOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    // A process that has already ended has no file here, so it reads as 0 kB and not as an error.
    // A caller that takes a maximum is not disturbed by that.
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// CPU time (user + system) that process `pid` has used so far, in milliseconds.
qint64 CpuOf(qint64 pid) {
    // The kernel counts this time in clock ticks, so two readings are needed to get the use over a
    // span. A process that is gone gives 0.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QString text = QString::fromLatin1(stat.readAll());
    // The second field is the program's name in parentheses, and the name may itself hold spaces
    // or parentheses. Splitting starts two characters after the last closing one, so the list
    // begins at the third field of the line. User time, field 14, is then at index 11, and system
    // time, field 15, at index 12.
    const QStringList fields = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    if (fields.size() < 13) return 0;
    // Multiplying before dividing keeps the part below a second: 250 ticks at 100 ticks a second
    // give 250000 / 100 = 2500 ms, where dividing first would give 2000.
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

// Context switches of every thread of this process so far: each is a wake-up of a thread that
// slept, or one that was made to wait.
long ContextSwitches() {
    // Sums over the threads alive at this moment. A thread that ends between two calls takes its
    // count with it, so the difference of two calls is meaningful while the set of threads stays
    // the same.
    long total = 0;
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task) + QStringLiteral("/status"));
        // A thread can end after the folder was listed; its file then fails to open and it is left
        // out of the sum.
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    }
    return total;
}

// Takes the value at the nearest rank, with p from 0 to 1, from a sorted copy, so the caller's
// order is kept. With 300 values, p = 0.99 gives 296.01 + 0.5, cut to index 296, and p = 0.5 gives
// index 150. The min keeps the index inside the list, and an empty list gives 0, so a part without
// results still prints.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// One machine of a table.
struct Machine {
    // Signs one client in and prepares its computer seats; the table itself comes later, through
    // Host or Await. The handlers capture this, so a Machine must stay at one address as long as
    // it lives, which is why the lists of machines hold pointers.
    Machine(XmppLoop& loop, const XmppAccount& account, const players::Advice& advice, std::uint32_t seed, int seats)
        : client(loop), player(advice, seed) {
        // The parameter hides the member of the same name, so the member needs this-> here.
        for (int i = 0; i < seats; ++i) this->seats.push_back(SeatSpec{SeatKind::Good, "", ""});
        QObject::connect(&client, &XmppClient::connected, [this] { connected = true; });
        // Sign-in errors and room errors share one text, and a later one replaces an earlier one.
        // A non-empty failure therefore does not by itself mean that the client is not connected.
        QObject::connect(&client, &XmppClient::failed, [this](const QString& why) { failure = why; });
        QObject::connect(&client, &XmppClient::roomFailed, [this](const QString& why) { failure = why; });
        QObject::connect(&client, &XmppClient::roomMessage, [this](const QString&, const QByteArray&) {
            lastMessage = Steady::now();
            ++received;
        });
        QObject::connect(&client, &XmppClient::reconnecting, [this](int, int) { ++reconnects; });
        // Connecting comes last, when every handler above is in place, so no early signal is
        // missed.
        client.Connect(account);
    }
    // Starts this machine as the host. The table is made first, because the roomJoined handler
    // uses it; Open then waits for the room. Rules and invitees are captured by value, since the
    // handler runs after this call has returned.
    void Host(RuleSet rules, const QStringList& invitees, const QString& service) {
        Make(client.Self());
        QObject::connect(&client, &XmppClient::roomJoined,
                         [this, rules, invitees] { table->Open(rules, invitees, seats); });
        client.CreateRoom(service, invitees);
    }
    // Starts this machine as a guest that waits for one given host. It has to be called before
    // that host creates its room, so that the invitation finds a handler.
    void Await(const QString& host) {
        QObject::connect(&client, &XmppClient::invited, [this, host](const QString& room, const QString& from) {
            // Once a table exists, further invitations are ignored, so the table is not replaced
            // in mid-game and the roomJoined handler below is connected once. Invitations from
            // other hosts are ignored too.
            if (table || from != host) return;
            Make(host);
            QObject::connect(&client, &XmppClient::roomJoined, [this] { table->Join(seats); });
            client.JoinRoom(room);
        });
    }
    // Creates the table and connects it to the two things that drive a run: its events set the
    // times and counts, and its changes schedule the computer player's next step.
    void Make(const QString& host) {
        table = std::make_unique<OnlineTable>(client, host);
        QObject::connect(table.get(), &OnlineTable::happened, [this](const TableEvent& e) {
            if (e.kind == TableEvent::Kind::Started) started = Steady::now();
            if (e.kind == TableEvent::Kind::GameOver) ended = Steady::now();
            if (e.kind == TableEvent::Kind::Dropped) ++dropped;
            // Runs after the times are set, so a hook that looks at started or ended sees the
            // values of this same event.
            if (onEvent) onEvent(e);
        });
        QObject::connect(table.get(), &OnlineTable::changed, [this] { Schedule(); });
    }
    // Asks for one step of the computer player on a later pass of the event loop. Several changes
    // in a row lead to one step, and the step does not run inside the signal that asked for it.
    // With the table as the timer's context object, a step still waiting is dropped when the table
    // is destroyed.
    void Schedule() {
        if (pending) return;
        pending = true;
        QTimer::singleShot(0, table.get(), [this] {
            // Cleared before the step, because the step can itself change the table; that change
            // must be able to schedule the next step. Cleared afterwards, the request would be
            // lost and the game could stand still.
            pending = false;
            if (player.Step(table->table()) && onStep) onStep();
        });
    }
    // False also while there is no table yet, so a wait on Over covers invitation, joining and
    // play alike.
    bool Over() const { return table && table->table().CurrentPhase() == Table::Phase::Over; }

    // Members are destroyed in reverse order, so the table, which was given this client, goes
    // before it. Keep client declared ahead of table.
    XmppClient client;
    AutoPlayer player;
    std::vector<SeatSpec> seats;
    std::unique_ptr<OnlineTable> table;
    bool connected = false, pending = false;
    QString failure;
    int dropped = 0;
    // Both are taken on this machine when its own table reports the event; their difference is the
    // time per game.
    Steady::time_point started{}, ended{};
    Steady::time_point lastMessage{};  // of the room's last message taken
    int received = 0, reconnects = 0;
    // Optional hooks, empty unless a part sets them; the latency part uses them to pair a move
    // with its arrival.
    std::function<void(const TableEvent&)> onEvent;
    std::function<void()> onStep;
};

}  // namespace

// Runs the parts one after the other on one server: idle, floor, latency, load, serve. The
// accounts, the engine and its advice are made once and shared. A part that cannot be set up, or a
// latency game that does not end, stops the program with 1; a load or serve run that hits the time
// limit still prints what it has.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is known
    // Text that is not a number reads as 0 and is raised to 1, so later divisions by the number of
    // tables are sound.
    const int tables = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int minutes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;

    testing::ProsodyServer server;
    if (const QString e = server.Start(); !e.isEmpty()) {
        std::fprintf(stderr, "online_bench: %s\n", qPrintable(e));
        return 1;
    }
    // Three accounts for each table, u0 upwards. The idle, floor and latency parts borrow the
    // first ones, and the serve part uses the first again for its hosts.
    const int accounts = std::max(3, 3 * tables);
    if (server.AddUser(QStringLiteral("robot")).isEmpty()) {
        std::fprintf(stderr, "online_bench: cannot add accounts\n");
        return 1;
    }
    const auto made = Steady::now();
    for (int i = 0; i < accounts; ++i)
        if (server.AddUser(QStringLiteral("u%1").arg(i)).isEmpty()) {
            std::fprintf(stderr, "online_bench: cannot add accounts\n");
            return 1;
        }
    std::printf("online: %d accounts made in %.1f s\n", accounts,
                std::chrono::duration<double>(Steady::now() - made).count());
    auto account = [&](int i) {
        XmppAccount a;
        a.jid = QStringLiteral("u%1@localhost").arg(i);
        a.password = server.PasswordOf(QStringLiteral("u%1").arg(i));
        a.host = QStringLiteral("127.0.0.1");
        a.port = server.Port();
        a.caFile = server.CaFile();
        return a;
    };
    // The standing player's settings and cache: the engine's table made here is kept there, so
    // that it loads it rather than computing it during its games.
    QTemporaryDir home;
    // The folder is the cache home handed to the serve process further down, plus velkaro.
    strategy::Engine engine(home.filePath(QStringLiteral("cache/velkaro")).toStdString());
    engine.Prepare(RuleSet::American);
    const players::Advice advice = players::AdviceOf(engine);

    // Idle: a client signed in, with nothing to do, for ten seconds.
    {
        // A loop of its own, so that the count of sleeps belongs to this one client. It ends with
        // the block, before the next part starts.
        XmppLoop loop;
        XmppClient client(loop);
        bool connected = false;
        QObject::connect(&client, &XmppClient::connected, [&] { connected = true; });
        client.Connect(account(0));
        if (!WaitUntil([&] { return connected; }, 60'000)) {
            std::fprintf(stderr, "online_bench: the idle client does not connect\n");
            return 1;
        }
        // The condition is never true, so this simply waits out its one second.
        WaitUntil([] { return false; }, 1'000);  // what the sign-in set going has settled
        const long switches = ContextSwitches(), sleeps = loop.Sleeps();
        const auto from = Steady::now();
        // Blocks the main thread outright instead of running its event loop, so the main thread
        // adds next to no switches of its own to the count for the whole process.
        QThread::sleep(10);
        // The rates are divided by the measured time, since a sleep may last longer than asked.
        const double seconds = std::chrono::duration<double>(Steady::now() - from).count();
        std::printf(
            "online idle: a signed-in client with nothing to do: the XMPP thread wakes %.2f times a second; "
            "the whole process %.2f (from /proc, over %.0f s)\n",
            static_cast<double>(loop.Sleeps() - sleeps) / seconds,
            static_cast<double>(ContextSwitches() - switches) / seconds, seconds);
    }

    // Floor: one room message from one client to another, each sent once the last has arrived.
    double floorMedian = 0;
    {
        XmppLoop loop;
        XmppClient a(loop), b(loop);
        bool aIn = false, bIn = false, bSeen = false;
        int arrived = 0;
        Steady::time_point at{};
        QObject::connect(&a, &XmppClient::connected, [&] { a.CreateRoom(server.Conference(), {b.Self()}); });
        QObject::connect(&a, &XmppClient::roomJoined, [&] { aIn = true; });
        // The sender must have seen the other client in the room before the first message goes
        // out. The |= keeps the flag once set, whoever else joins later.
        QObject::connect(&a, &XmppClient::occupantJoined, [&](const QString& who) { bSeen |= who == b.Self(); });
        QObject::connect(&b, &XmppClient::invited, [&](const QString& room) { b.JoinRoom(room); });
        QObject::connect(&b, &XmppClient::roomJoined, [&] { bIn = true; });
        QObject::connect(&b, &XmppClient::roomMessage, [&](const QString&, const QByteArray&) {
            // The time is taken in the handler, so the delay until the waiting code notices the
            // arrival is not part of the trip.
            at = Steady::now();
            ++arrived;
        });
        b.Connect(account(1));
        a.Connect(account(0));
        if (!WaitUntil([&] { return aIn && bIn && bSeen; }, 60'000)) {
            std::fprintf(stderr, "online_bench: the floor's room is not made\n");
            return 1;
        }
        std::vector<double> trips;
        for (int i = 0; i < 300; ++i) {
            const auto sent = Steady::now();
            a.SendToRoom(QByteArrayLiteral("<table xmlns='urn:x-velkaro:table'>floor</table>"));
            // Message i has arrived once the count exceeds i: the first, i = 0, needs a count of
            // 1. If one takes longer than ten seconds the loop ends, and the figures come from the
            // trips made so far.
            if (!WaitUntil([&] { return arrived > i; }, 10'000)) break;
            trips.push_back(std::chrono::duration<double, std::milli>(at - sent).count());
        }
        floorMedian = Percentile(trips, 0.5);
        std::printf(
            "online floor (the same prosody): one room message from one client to another, median %.2f ms, "
            "p99 %.2f ms (%zu messages)\n",
            floorMedian, Percentile(trips, 0.99), trips.size());
    }

    // Latency: the host's three seats move; the guest notes each move's arrival.
    {
        XmppLoop loop;
        Machine host(loop, account(0), advice, 1, 3), guest(loop, account(1), advice, 2, 1);
        if (!WaitUntil([&] { return host.connected && guest.connected; }, 60'000)) {
            std::fprintf(stderr, "online_bench: %s\n", qPrintable(host.failure + guest.failure));
            return 1;
        }
        // Start times of the host's steps, oldest first. The guest's handler takes one from the
        // front for each matching event, so the pairing rests on moves arriving in the order they
        // were made.
        std::deque<Steady::time_point> sent;
        std::vector<double> single, throws;
        host.onStep = [&] {
            // Steps are noted while the seat on turn belongs to the host; the guest's own seat
            // would otherwise leave times in the queue that no host event takes out.
            if (host.table->table().Controller(host.table->table().State().CurrentPlayer) ==
                host.client.Self().toStdString())
                sent.push_back(Steady::now());
        };
        guest.onEvent = [&](const TableEvent& e) {
            if (e.machine != host.client.Self().toStdString() || sent.empty()) return;
            // Other kinds of event leave the queue alone. Taking a time out for them would shift
            // every later pair by one.
            if (e.kind != TableEvent::Kind::Move && e.kind != TableEvent::Kind::Dice) return;
            // Both machines live in this process and read the same steady clock, so the two times
            // can be subtracted directly.
            const double ms = std::chrono::duration<double, std::milli>(Steady::now() - sent.front()).count();
            sent.pop_front();
            (e.kind == TableEvent::Kind::Dice ? throws : single).push_back(ms);
        };
        guest.Await(host.client.Self());
        host.Host(RuleSet::American, {guest.client.Self()}, server.Conference());
        if (!WaitUntil([&] { return host.Over() && guest.Over(); }, 600'000)) {
            std::fprintf(stderr, "online_bench: the latency game does not end\n");
            return 1;
        }
        std::printf(
            "online latency (loopback, one prosody): hold or booking median %.2f ms, p99 %.2f ms (%zu moves); "
            "throw with all reveals median %.2f ms, p99 %.2f ms (%zu throws)\n",
            Percentile(single, 0.5), Percentile(single, 0.99), single.size(), Percentile(throws, 0.5),
            Percentile(throws, 0.99), throws.size());
        // The floor is 0 when no trip was completed; the comparison is then left out instead of
        // dividing by zero.
        if (floorMedian > 0)
            std::printf("online latency beside the floor: hold or booking %.1f x, throw with all reveals %.1f x\n",
                        Percentile(single, 0.5) / floorMedian, Percentile(throws, 0.5) / floorMedian);
    }

    // Load: every table at once, all clients on one XMPP thread.
    XmppLoop loop;
    // Read before any client of this part exists, so the later difference is the growth during the
    // load run and not the whole process.
    const long rssBefore = RssKilobytes();
    std::vector<std::unique_ptr<Machine>> machines;
    // Table t owns machines 3t, 3t + 1 and 3t + 2, the first being its host: table 2 has 6, 7 and
    // 8. The index also serves as the seed and the account number.
    for (int i = 0; i < 3 * tables; ++i)
        machines.push_back(std::make_unique<Machine>(loop, account(i), advice, static_cast<std::uint32_t>(i), 1));
    if (!WaitUntil(
            [&] {
                // A failure ends the wait for that client as well, so one bad sign-in is reported
                // at once and not after five minutes.
                return std::all_of(machines.begin(), machines.end(),
                                   [](const auto& m) { return m->connected || !m->failure.isEmpty(); });
            },
            300'000)) {
        std::fprintf(stderr, "online_bench: the clients do not connect\n");
        return 1;
    }
    // A table with a machine that could not connect never ends: say so now rather than wait for it.
    if (const auto failed =
            std::count_if(machines.begin(), machines.end(), [](const auto& m) { return !m->connected; });
        failed > 0) {
        const auto first = std::find_if(machines.begin(), machines.end(), [](const auto& m) { return !m->connected; });
        std::fprintf(stderr, "online_bench: %td of %d clients could not connect; the first, %s: %s\n", failed,
                     3 * tables, qPrintable((*first)->client.Self()), qPrintable((*first)->failure));
        return 1;
    }
    // Taken after every client has signed in, so the sign-ins are not charged to the games.
    const qint64 cpuBefore = server.CpuMilliseconds();
    const auto start = Steady::now();
    for (int t = 0; t < tables; ++t) {
        Machine& host = *machines[static_cast<std::size_t>(3 * t)];
        // Both guests listen before their host creates the room and sends the invitations.
        for (int g = 1; g <= 2; ++g) machines[static_cast<std::size_t>(3 * t + g)]->Await(host.client.Self());
        host.Host(RuleSet::American,
                  {machines[static_cast<std::size_t>(3 * t + 1)]->client.Self(),
                   machines[static_cast<std::size_t>(3 * t + 2)]->client.Self()},
                  server.Conference());
    }
    // Reaching the limit is not an error here; finished and unfinished tables are sorted out
    // below. The minutes are widened before multiplying, as an int would overflow from 35,792
    // minutes on.
    const bool allOver = WaitUntil(
        [&] { return std::all_of(machines.begin(), machines.end(), [](const auto& m) { return m->Over(); }); },
        static_cast<qint64>(minutes) * 60'000);
    const double wall = std::chrono::duration<double>(Steady::now() - start).count();
    const qint64 cpu = server.CpuMilliseconds() - cpuBefore;
    const long rss = RssKilobytes();
    int finished = 0, desyncs = 0, drops = 0, unfinished = 0;
    long sentPerMachine = 0, receivedPerMachine = 0;
    std::vector<double> perGame;
    for (int t = 0; t < tables; ++t) {
        Machine* m[3] = {machines[static_cast<std::size_t>(3 * t)].get(),
                         machines[static_cast<std::size_t>(3 * t + 1)].get(),
                         machines[static_cast<std::size_t>(3 * t + 2)].get()};
        if (!(m[0]->Over() && m[1]->Over() && m[2]->Over())) {
            // The count goes up for every unfinished table, but the details are printed for five
            // at most.
            if (++unfinished <= 5) {  // what an unfinished table was doing, for the first few
                std::printf("online load: table %d unfinished:\n", t);
                for (Machine* x : m) {
                    std::printf("  %s %s", qPrintable(x->client.Self()), x->connected ? "connected" : "not connected");
                    if (!x->failure.isEmpty()) std::printf(" (%s)", qPrintable(x->failure));
                    if (x->table) {
                        const Table& table = x->table->table();
                        std::printf(", phase %d, step %d, throw %d waiting for reveals, seat %d on turn by %s%s",
                                    static_cast<int>(table.CurrentPhase()), table.Step(), table.PendingThrow(),
                                    table.State().CurrentPlayer, table.Controller(table.State().CurrentPlayer).c_str(),
                                    table.ReadyToMove() ? " (ready to move)" : "");
                    } else {
                        std::printf(", no table");
                    }
                    // A machine that has received nothing has no last time, so 0 is printed for
                    // it.
                    std::printf(
                        ", %d room messages, the last %.0f s ago, %d reconnections\n", x->received,
                        x->received ? std::chrono::duration<double>(Steady::now() - x->lastMessage).count() : 0.0,
                        x->reconnects);
                }
            }
            // Unfinished tables stay out of the desyncs, drops, message totals and game times, so
            // all of these refer to finished games.
            continue;
        }
        ++finished;
        const Hash d = StateDigest(m[0]->table->table().State());
        // The three final states are compared through their digests, with the host's as the
        // reference. A table counts once, whether one guest differs or both.
        if (StateDigest(m[1]->table->table().State()) != d || StateDigest(m[2]->table->table().State()) != d) ++desyncs;
        drops += m[0]->dropped + m[1]->dropped + m[2]->dropped;
        for (Machine* x : m) {
            // Despite the name this is a total over all machines of the finished tables; it is
            // divided by 3 x finished when printed, by 300 for 100 games.
            sentPerMachine += x->client.Sent();
            receivedPerMachine += x->received;
        }
        perGame.push_back(std::chrono::duration<double>(m[0]->ended - m[0]->started).count());
    }
    std::printf("online load: %d tables x 3 machines (%d clients on one XMPP thread), American, good seats, no pause\n",
                tables, 3 * tables);
    std::printf("online load: %d of %d games finished%s in %.1f s; desyncs %d; drops %d\n", finished, tables,
                allOver ? "" : " (time limit reached)", wall, desyncs, drops);
    std::printf("online load: time per game median %.1f s, p99 %.1f s (all games at once)\n", Percentile(perGame, 0.5),
                Percentile(perGame, 0.99));
    // CPU seconds over elapsed seconds: 30 s used in a run of 60 s is 50 %.
    std::printf("online load: prosody CPU %.1f s (%.0f%% of one core over the run)\n", static_cast<double>(cpu) / 1000,
                100.0 * static_cast<double>(cpu) / 1000 / wall);
    if (finished > 0) {
        std::printf(
            "online load: per machine and game, %.0f room messages sent and %.0f received (3 machines, "
            "3 seats)\n",
            static_cast<double>(sentPerMachine) / (3 * finished),
            static_cast<double>(receivedPerMachine) / (3 * finished));
        std::printf("online load: prosody CPU per game %.0f ms\n", static_cast<double>(cpu) / finished);
    }
    // Growth of the process shared out over the clients: 30,720 kB more with 300 clients prints as
    // 30.0 MB and 102 kB each.
    std::printf("online load: clients' memory %.1f MB resident for %d clients (%.0f kB each)\n",
                static_cast<double>(rss - rssBefore) / 1024, 3 * tables,
                static_cast<double>(rss - rssBefore) / (3 * tables));
    // The hosts of the next part sign in with the same accounts, so these clients have to be gone
    // first.
    machines.clear();

    // Serve: every table's host in this process, the standing player one process of its own.
    {
        QProcess robot;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the child process at the temporary folder, so it uses neither the settings nor
        // the cache of the user who runs the benchmark.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        robot.setProcessEnvironment(env);
        // The child's error output goes straight through to this program's; its standard output
        // stays readable here, where its lines are counted.
        robot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QString allowed;
        // Builds a list with commas between the entries and none in front: two tables give
        // "u0@localhost,u1@localhost".
        for (int t = 0; t < tables; ++t) allowed += (t ? QStringLiteral(",") : QString()) + account(t).jid;
        robot.start(
            QStringLiteral(VELKARO_ONLINE_PROGRAM),
            {"--server", QStringLiteral("127.0.0.1:%1").arg(server.Port()), "--ca-file", server.CaFile(), "--jid",
             "robot@localhost", "--password-file", server.Folder() + "/robot.password", "--speed", "instant", "serve",
             "--seats", "good", "--allow", allowed, "--max-tables", QString::number(std::min(tables, 1000))});
        robot.waitForStarted(60'000);
        // Everything the child has printed so far. Each read returns just the new bytes, and a
        // line may come in pieces, so the lines are counted afresh over the whole text each time.
        QByteArray out;
        auto lines = [&](const char* start) {
            out += robot.readAllStandardOutput();
            int n = 0;
            for (const QByteArray& line : out.split('\n')) n += line.startsWith(start);
            return n;
        };
        // The wait also ends when the process stops, which covers a program that could not be
        // started. The second test then tells that case from a player that is ready.
        if (!WaitUntil([&] { return lines("serving ") > 0 || robot.state() != QProcess::Running; }, 60'000) ||
            robot.state() != QProcess::Running) {
            std::fprintf(stderr, "online_bench: the standing player does not start\n");
            return 1;
        }
        const qint64 pid = robot.processId();
        // Read after the "serving" line has appeared and before any table is opened: the base for
        // the memory per table.
        const long idleRss = ResidentOf(pid);
        const qint64 cpuServe = CpuOf(pid), cpuServer = server.CpuMilliseconds();
        std::vector<std::unique_ptr<Machine>> hosts;
        for (int t = 0; t < tables; ++t)
            hosts.push_back(std::make_unique<Machine>(loop, account(t), advice, static_cast<std::uint32_t>(t), 1));
        if (!WaitUntil(
                [&] { return std::all_of(hosts.begin(), hosts.end(), [](const auto& m) { return m->connected; }); },
                300'000)) {
            std::fprintf(stderr, "online_bench: the hosts do not connect\n");
            return 1;
        }
        const auto from = Steady::now();
        for (auto& h : hosts) h->Host(RuleSet::American, {QStringLiteral("robot@localhost")}, server.Conference());
        long rssMost = 0;
        QTimer sample;
        // The peak is the highest of samples taken every 200 ms, so a shorter rise between two
        // samples can go unseen.
        QObject::connect(&sample, &QTimer::timeout, [&] { rssMost = std::max(rssMost, ResidentOf(pid)); });
        sample.start(200);
        const bool over = WaitUntil(
            [&] {
                // A host's game can be over before the child has reported it, so the wait also
                // asks for one "end " line per table. That call reads the child's output too,
                // which the count of finals below relies on.
                return std::all_of(hosts.begin(), hosts.end(), [](const auto& m) { return m->Over(); }) &&
                       lines("end ") >= tables;
            },
            static_cast<qint64>(minutes) * 60'000);
        sample.stop();
        const double seconds = std::chrono::duration<double>(Steady::now() - from).count();
        // Differences from the readings taken before the hosts signed in, so the child's own start
        // is left out, while the hosts' sign-ins count towards prosody.
        const qint64 cpu = CpuOf(pid) - cpuServe, cpuProsody = server.CpuMilliseconds() - cpuServer;
        const long rss = ResidentOf(pid);
        int finished = 0, withFinals = 0;
        std::vector<double> perGame;
        for (auto& h : hosts)
            if (h->Over()) {
                ++finished;
                perGame.push_back(std::chrono::duration<double>(h->ended - h->started).count());
            }
        // Counts the end lines that also carry final totals; a table that ended without them shows
        // up as a gap between this number and the games finished.
        for (const QByteArray& line : out.split('\n'))
            withFinals += line.startsWith("end ") && line.contains(": final ");
        std::printf(
            "online serve: %d tables at once against one velkaro-online serve (good seat, instant) and a host "
            "each in this process, American\n",
            tables);
        std::printf(
            "online serve: %d of %d games finished%s in %.1f s, %d end lines with the finals; time per game "
            "median %.1f s, p99 %.1f s\n",
            finished, tables, over ? "" : " (time limit reached)", seconds, withFinals, Percentile(perGame, 0.5),
            Percentile(perGame, 0.99));
        std::printf(
            "online serve: the serve process used %.1f s of CPU (%.0f%% of one core over the run, %.0f ms a game); "
            "prosody %.1f s\n",
            static_cast<double>(cpu) / 1000, 100.0 * static_cast<double>(cpu) / 1000 / seconds,
            static_cast<double>(cpu) / std::max(1, finished), static_cast<double>(cpuProsody) / 1000);
        std::printf(
            "online serve: the serve process's memory %.1f MB resident signed in and idle, %.1f MB at the most "
            "during the run (%.0f kB a table), %.1f MB once every table is over\n",
            static_cast<double>(idleRss) / 1024, static_cast<double>(rssMost) / 1024,
            static_cast<double>(rssMost - idleRss) / std::max(1, tables), static_cast<double>(rss) / 1024);
        // The hosts leave while the standing player is still running; then it is asked to stop and
        // given up to a minute, before its temporary folder is removed at the end of main.
        hosts.clear();
        robot.terminate();
        robot.waitForFinished(60'000);
    }
    return 0;
}
