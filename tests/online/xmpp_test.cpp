// Tables through a real XMPP server: a private prosody on 127.0.0.1 (tests/prosody), machines
// in this process, each with its own connection, playing whole games; logins and certificates
// that must fail; an invitation declined; a non-member kept out; the host leaving.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "online/auto_player.h"
#include "online/online_table.h"
#include "online/protocol.h"
#include "online/xmpp_client.h"
#include "strategy/names.h"
#include "tests/online/advice.h"
#include "tests/prosody/prosody_server.h"
#include "tests/prosody/shared_server.h"
#include "tests/prosody/test_account.h"
#include "tests/window/tcp_proxy.h"

namespace velkaro::online {
namespace {

using testing::AdviceFor;
using velkaro::testing::ProsodyServer;

using velkaro::testing::WaitUntil;

class Server : public ::testing::Test {
protected:
    static inline const QStringList kNames = {"host", "bea", "cid", "mallory"};
    void SetUp() override { ASSERT_TRUE(velkaro::testing::UseSharedServer(server, kNames)); }
    // For a test that stops, restarts or pauses the server.
    void UseOwnServer() { ASSERT_TRUE(velkaro::testing::UseOwnServer(own, server, kNames)); }

    static XmppAccount Account(const QString& name) { return velkaro::testing::AccountOf(*server, name); }

    // bea as a velkaro-online process that waits for host's invitation with one good seat, its
    // settings and cache in `home`.
    static void StartGuest(QProcess& guest, const QTemporaryDir& home, const char* speed) {
        // The process keeps the ordinary environment and only the two folders are replaced, so
        // that a run neither reads nor changes the settings of whoever runs the tests. This has to
        // be set before start(), because a running process no longer picks it up.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        guest.setProcessEnvironment(env);
        // start() returns before the program runs, so callers use waitForStarted() and then watch
        // its output. The password goes in by file, which must already be in the server's folder.
        guest.start(QStringLiteral(VELKARO_ONLINE_PROGRAM),
                    {"--server", QStringLiteral("127.0.0.1:%1").arg(server->Port()), "--ca-file", server->CaFile(),
                     "--jid", "bea@localhost", "--password-file", server->Folder() + "/bea.password", "--speed",
                     QString::fromLatin1(speed), "wait", "--from", "host@localhost", "--seats", "good"});
    }

    static inline ProsodyServer* server = nullptr;
    std::unique_ptr<ProsodyServer> own;  // goes after the loop and the test's clients
    // A test's players are locals of its body and hold on to this loop. As a member of the fixture
    // it outlives them.
    XmppLoop loop;
};

// One machine: its connection, its table once in the room, the computer that plays its seats.
struct Player {
    // All handlers are attached before Connect(), so no outcome can be missed. They capture this,
    // so a Player has to stay at one address: tests keep it as a local or behind a unique_ptr. The
    // seed drives the computer's play, and tests give each machine its own.
    Player(XmppLoop& loop, const XmppAccount& account, players::Advice advice, std::vector<SeatSpec> seats,
           std::uint32_t seed)
        : client(loop), player(std::move(advice), seed), seats(std::move(seats)) {
        QObject::connect(&client, &XmppClient::connected, [this] { connected = true; });
        QObject::connect(&client, &XmppClient::failed, [this](const QString& why) { failure = why; });
        QObject::connect(&client, &XmppClient::failedBecause, [this](const SignInFailure& why) { kind = why; });
        QObject::connect(&client, &XmppClient::roomFailed, [this](const QString& why) { roomFailure = why; });
        QObject::connect(&client, &XmppClient::invited, [this](const QString& room, const QString& from) {
            // Every invitation is recorded, even when no handler is set or the handler declines
            // it, so a test can still read the room's name afterwards.
            invitations.push_back(room);
            if (auto handler = onInvite) handler(room, from);  // a copy: the handler may clear onInvite
        });
        client.Connect(account);
    }

    // Host: makes the table, then the room; opens the table when in it.
    void Host(RuleSet rules, const QStringList& invitees, const QString& service) {
        // The table must exist before the room is asked for, since the roomJoined handler uses it.
        // That handler runs after Host() may have returned, so it holds its own copies of the
        // rules and the invitees.
        MakeTable(client.Self());
        QObject::connect(&client, &XmppClient::roomJoined, [this, rules, invitees](const QString& joined) {
            inRoom = true;
            room = joined;
            table->Open(rules, invitees, seats);
        });
        client.CreateRoom(service, invitees);
    }
    // Guest: joins the first invitation from `host`, or declines it.
    void Accept(const QString& host, bool decline = false) {
        onInvite = [this, host, decline](const QString& room, const QString& from) {
            // An invitation from anyone else leaves the handler in place, still waiting for the
            // right host.
            if (from != host) return;
            // The host may invite again. With the handler gone, a second invitation is only
            // recorded and cannot replace the table or join the room twice.
            onInvite = {};
            if (decline) {
                client.Decline(room, host);
                return;
            }
            // As in Host(), the table comes before the request to join. A guest that declines
            // never gets here, so its table stays null.
            MakeTable(host);
            QObject::connect(&client, &XmppClient::roomJoined, [this] {
                inRoom = true;
                table->Join(seats);
            });
            client.JoinRoom(room);
        };
    }
    // `host` is the address of the machine that leads the table: the player's own for the host,
    // the inviter's for a guest. Calling it again would destroy the earlier table with its state.
    void MakeTable(const QString& host) {
        table = std::make_unique<OnlineTable>(client, host);
        QObject::connect(table.get(), &OnlineTable::happened, [this](const TableEvent& e) { events.push_back(e); });
        // The computer moves from the event loop, not inside the signal. A move changes the table,
        // so stepping at once would re-enter the table while it is still reporting the last
        // change. With the table as the timer's context, a step still queued when the table is
        // destroyed is dropped.
        QObject::connect(table.get(), &OnlineTable::changed,
                         [this] { QTimer::singleShot(0, table.get(), [this] { player.Step(table->table()); }); });
    }
    // False while there is no table, so it can be polled from the start of a test.
    bool Over() const { return table && table->table().CurrentPhase() == Table::Phase::Over; }
    // The events of one kind in the order they came, each as machine and text, such as
    // "host@localhost: left the table". An empty result means that nothing of the kind was
    // reported.
    std::vector<std::string> Told(TableEvent::Kind kind) const {
        std::vector<std::string> lines;
        for (const auto& e : events)
            if (e.kind == kind) lines.push_back(e.machine + ": " + e.text);
        return lines;
    }

    // Members are destroyed in reverse order, so the table goes before the player and the client
    // it works with. Keep the client and the player declared ahead of it.
    XmppClient client;
    AutoPlayer player;
    std::vector<SeatSpec> seats;
    std::unique_ptr<OnlineTable> table;
    std::vector<TableEvent> events;
    std::vector<QString> invitations;
    std::function<void(const QString&, const QString&)> onInvite;
    // Both are set once and never cleared: after a lost connection they still say true. They tell
    // that a state was reached, not that it still holds.
    bool connected = false, inRoom = false;
    QString failure, roomFailure, room;
    // The structured reason beside the text in `failure`; empty until a sign-in fails, so tests
    // check it before they look inside.
    std::optional<SignInFailure> kind;
};

// Where each machine stands, for a failure's message.
std::string Describe(const std::vector<std::unique_ptr<Player>>& players) {
    std::string text;
    for (const auto& p : players) {
        text += "\n" + p->client.Self().toStdString() + (p->inRoom ? " in the room" : " outside") + " invitations " +
                std::to_string(p->invitations.size());
        // A machine without a table prints only its first part. The phase appears as the number of
        // its enum value.
        if (p->table)
            text += " phase " + std::to_string(static_cast<int>(p->table->table().CurrentPhase())) + " step " +
                    std::to_string(p->table->table().Step()) + " events " + std::to_string(p->events.size());
        if (!p->roomFailure.isEmpty()) text += " room: " + p->roomFailure.toStdString();
    }
    return text;
}

std::vector<SeatSpec> OneSeat(SeatKind kind) { return {SeatSpec{kind, "", ""}}; }

// Plays a whole game of `rules` with the host and `guests`; every machine must end with the
// same game.
void PlayThrough(XmppLoop& loop, const ProsodyServer& server, const std::function<XmppAccount(const QString&)>& account,
                 RuleSet rules, const QStringList& guests, const QString& service) {
    const players::Advice advice = AdviceFor(rules);
    const SeatKind kind = testing::Strength(rules);
    std::vector<std::unique_ptr<Player>> players;
    players.push_back(std::make_unique<Player>(loop, account("host"), advice, OneSeat(kind), 1));
    QStringList invitees;
    for (const QString& g : guests) {
        // The size is read before the new player is added: the first guest gets seed 2 + 1 = 3 and
        // the second 2 + 2 = 4, beside the host's 1. The host stays at index 0, which the rest of
        // the function counts on.
        players.push_back(std::make_unique<Player>(loop, account(g), advice, OneSeat(kind), 2 + players.size()));
        invitees << g + QStringLiteral("@localhost");
    }
    ASSERT_TRUE(WaitUntil([&] {
        for (auto& p : players)
            if (!p->connected) return false;
        return true;
    })) << players[0]->failure.toStdString();
    // The guests are ready to answer before the host creates the room, or the first invitation
    // could pass unanswered.
    for (std::size_t i = 1; i < players.size(); ++i) players[i]->Accept(QStringLiteral("host@localhost"));
    players[0]->Host(rules, invitees, service);
    bool storedDuringGame = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const Player& host = *players[0];
            // The room exists only for a while, so it is looked for inside the wait, on each poll
            // during play. Once it has been found the || stops asking the server.
            if (host.table && host.table->table().CurrentPhase() == Table::Phase::Playing)
                storedDuringGame = storedDuringGame || server.RoomStored(host.room);
            for (auto& p : players)
                if (!p->Over()) return false;
            return true;
        },
        60000))
        << "the game does not end; host step " << (players[0]->table ? players[0]->table->table().Step() : -1)
        << players[0]->roomFailure.toStdString() << Describe(players);
    const Table& host = players[0]->table->table();
    for (auto& p : players) {
        ASSERT_TRUE(p->table) << "no table";
        const Table& t = p->table->table();
        // Everything is measured against the host, so the guests agree with one another too. The
        // digest compares the state itself, the step count the way there: two machines with equal
        // states but a different number of steps would still fail.
        EXPECT_EQ(StateDigest(t.State()), StateDigest(host.State())) << t.Self();
        EXPECT_EQ(t.Step(), host.Step());
        EXPECT_TRUE(p->Told(TableEvent::Kind::Dropped).empty()) << t.Self();
        // Each machine brought one seat, so there are as many final lines as machines.
        EXPECT_EQ(t.Finals().size(), players.size());
    }
    // Once every machine has seen the end, the host destroys the room: the server keeps it no more.
    EXPECT_TRUE(storedDuringGame) << "the room is kept while the game runs";
    // Over() can be true on all machines before the room is gone, so the removal gets a wait of
    // its own.
    EXPECT_TRUE(WaitUntil([&] { return !server.RoomStored(players[0]->room); }))
        << players[0]->room.toStdString() << " is still kept";
}

// Runs the fixture's server once for all its rule sets: the games follow one another on it, with
// the same accounts, each in a new room.
class WholeGames : public Server, public ::testing::WithParamInterface<RuleSet> {};

TEST_P(WholeGames, TwoMachinesAgreeToTheEnd) {
    PlayThrough(loop, *server, Account, GetParam(), {QStringLiteral("bea")}, server->Conference());
}

// The last argument names each case after its rule set. GoogleTest accepts only unique names made
// of letters, digits and underscores, so RuleSetName has to keep to that.
INSTANTIATE_TEST_SUITE_P(RuleSets, WholeGames,
                         ::testing::Values(RuleSet::Swedish, RuleSet::American, RuleSet::Kismet, RuleSet::Maxi,
                                           RuleSet::Triple),
                         [](const auto& info) { return std::string(strategy::RuleSetName(info.param)); });

TEST_F(Server, ThreeMachinesFindTheConferenceServiceAndAgreeToTheEnd) {
    PlayThrough(loop, *server, Account, RuleSet::American, {QStringLiteral("bea"), QStringLiteral("cid")}, QString());
}

// Many machines connecting at once (the load benchmark's 300 clients on one thread) while the
// server is too busy to take them: every connection must wait in the server's queue, since
// libstrophe gives up on a connection that is not established within five seconds.
TEST_F(Server, ABurstOfConnectionsWaitsInTheQueueOfABusyServer) {
    ASSERT_NO_FATAL_FAILURE(UseOwnServer());
    constexpr int kBurst = 300;
    server->Pause();
    std::vector<int> sockets;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server->Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < kBurst; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockets.push_back(fd);
        const int r = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ASSERT_TRUE(r == 0 || errno == EINPROGRESS) << strerror(errno);
    }
    auto established = [&] {
        int n = 0;
        for (const int fd : sockets) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            if (poll(&p, 1, 0) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) ++n;
        }
        return n;
    };
    const bool all = WaitUntil([&] { return established() == kBurst; }, 60'000);
    const int n = established();
    server->Resume();
    for (const int fd : sockets) close(fd);
    EXPECT_TRUE(all) << n << " of " << kBurst << " connections established while the server was busy";
}

TEST_F(Server, AWrongPasswordIsRefused) {
    XmppAccount a = Account(QStringLiteral("bea"));
    a.password = QStringLiteral("not-the-password");
    Player p(loop, a, AdviceFor(RuleSet::American), OneSeat(SeatKind::Good), 1);
    // Waiting for either outcome lets a login that wrongly succeeds fail the test at once instead
    // of after the time limit.
    ASSERT_TRUE(WaitUntil([&] { return !p.failure.isEmpty() || p.connected; }));
    EXPECT_FALSE(p.connected);
    EXPECT_EQ(p.failure.toStdString(), "login refused for bea@localhost");
    ASSERT_TRUE(p.kind);
    EXPECT_EQ(p.kind->kind, SignInFailure::Kind::PasswordRefused);
    EXPECT_EQ(p.kind->detail, p.failure);
}

// The XMPP thread sleeps until a socket, posted work or a tick wants it; a loop that polled on a
// short time-out would wake hundreds of times in the same three seconds.
TEST_F(Server, ASignedInClientWithNothingToDoSleeps) {
    Player p(loop, Account(QStringLiteral("cid")), AdviceFor(RuleSet::American), OneSeat(SeatKind::Good), 1);
    ASSERT_TRUE(WaitUntil([&] { return !p.failure.isEmpty() || p.connected; }));
    ASSERT_TRUE(p.connected) << p.failure.toStdString();
    const long before = loop.Sleeps();
    WaitUntil([] { return false; }, 3'000);
    EXPECT_LE(loop.Sleeps() - before, 10);
}

TEST_F(Server, AClosedPortIsUnreachable) {
    XmppAccount a = Account(QStringLiteral("bea"));
    a.port = 1;  // a privileged port no service of a test machine listens on: refused at once
    Player p(loop, a, AdviceFor(RuleSet::American), OneSeat(SeatKind::Good), 1);
    ASSERT_TRUE(WaitUntil([&] { return p.kind || p.connected; }));
    EXPECT_FALSE(p.connected);
    EXPECT_EQ(p.kind->kind, SignInFailure::Kind::Unreachable);
    // Here the server is named by the address that was dialled; an untrusted certificate is
    // reported under the domain, localhost.
    EXPECT_EQ(p.kind->server, QStringLiteral("127.0.0.1"));
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(p.failure.toStdString().rfind("cannot connect to 127.0.0.1", 0), 0u) << p.failure.toStdString();
}

// One account goes through four logins, changing one thing at a time. Each Player lives in its own
// block, so its connection is gone before the same user signs in again.
TEST_F(Server, ACertificateThatDoesNotVerifyIsRefusedUnlessTrustedByItsFingerprint) {
    XmppAccount a = Account(QStringLiteral("bea"));
    // A certificate authority that did not sign the server's certificate, so verification must
    // fail while everything else in the login is right.
    a.caFile = server->OtherCaFile();
    {
        Player p(loop, a, AdviceFor(RuleSet::American), OneSeat(SeatKind::Good), 1);
        ASSERT_TRUE(WaitUntil([&] { return !p.failure.isEmpty() || p.connected; }));
        EXPECT_FALSE(p.connected);
        EXPECT_EQ(p.failure.toStdString().rfind("the server's certificate does not verify", 0), 0u)
            << p.failure.toStdString();
        ASSERT_TRUE(p.kind);
        EXPECT_EQ(p.kind->kind, SignInFailure::Kind::Untrusted);
        EXPECT_EQ(p.kind->server, QStringLiteral("localhost"));
        EXPECT_EQ(p.kind->fingerprint, server->Fingerprint());
    }
    {
        // An exception for another server does not cover this one.
        a.trustedServer = QStringLiteral("example.org");
        a.trustedFingerprint = server->Fingerprint();
        Player p(loop, a, AdviceFor(RuleSet::American), OneSeat(SeatKind::Good), 1);
        ASSERT_TRUE(WaitUntil([&] { return !p.failure.isEmpty() || p.connected; }));
        EXPECT_FALSE(p.connected);
    }
    {
        // The fingerprint is still the right one from the block above. Only the name changes,
        // which shows that the name was what failed there. It is the domain of the jid, not
        // 127.0.0.1.
        a.trustedServer = QStringLiteral("localhost");
        Player p(loop, a, AdviceFor(RuleSet::American), OneSeat(SeatKind::Good), 1);
        ASSERT_TRUE(WaitUntil([&] { return !p.failure.isEmpty() || p.connected; }));
        EXPECT_TRUE(p.connected) << p.failure.toStdString();
    }
    {
        // The exception was this connection's own: the next one without it is refused again.
        a.trustedServer.clear();
        a.trustedFingerprint.clear();
        Player p(loop, a, AdviceFor(RuleSet::American), OneSeat(SeatKind::Good), 1);
        ASSERT_TRUE(WaitUntil([&] { return !p.failure.isEmpty() || p.connected; }));
        EXPECT_FALSE(p.connected);
    }
}

TEST_F(Server, ADeclinedInvitationLeavesTheOthersToPlay) {
    const players::Advice advice = AdviceFor(RuleSet::American);
    Player host(loop, Account(QStringLiteral("host")), advice, OneSeat(SeatKind::Good), 1);
    Player bea(loop, Account(QStringLiteral("bea")), advice, OneSeat(SeatKind::Good), 2);
    Player cid(loop, Account(QStringLiteral("cid")), advice, OneSeat(SeatKind::Good), 3);
    // Online like the others but neither invited nor given a handler, so it has no claim to the
    // room.
    Player mallory(loop, Account(QStringLiteral("mallory")), advice, OneSeat(SeatKind::Good), 4);
    ASSERT_TRUE(WaitUntil([&] { return host.connected && bea.connected && cid.connected && mallory.connected; }));
    bea.Accept(QStringLiteral("host@localhost"));
    cid.Accept(QStringLiteral("host@localhost"), /*decline=*/true);
    host.Host(RuleSet::American, {QStringLiteral("bea@localhost"), QStringLiteral("cid@localhost")},
              server->Conference());
    ASSERT_TRUE(WaitUntil([&] { return host.table && host.table->table().CurrentPhase() == Table::Phase::Playing; }));
    // A non-member cannot enter the room at all.
    mallory.client.JoinRoom(cid.invitations.at(0));
    ASSERT_TRUE(WaitUntil([&] { return !mallory.roomFailure.isEmpty(); }));
    // The standard XMPP error for entering a members-only room without being a member.
    EXPECT_NE(mallory.roomFailure.indexOf(QStringLiteral("registration-required")), -1)
        << mallory.roomFailure.toStdString();
    ASSERT_TRUE(WaitUntil([&] { return host.Over() && bea.Over(); }, 600'000));
    // Host and bea only: a declined invitation must not leave an empty seat behind.
    EXPECT_EQ(host.table->table().Seats().size(), 2u);
    EXPECT_EQ(StateDigest(host.table->table().State()), StateDigest(bea.table->table().State()));
    EXPECT_FALSE(cid.table);
}

TEST_F(Server, AnInviteeOnlineOnlyAfterTheInvitationIsInvitedAgain) {
    const players::Advice advice = AdviceFor(RuleSet::American);
    Player host(loop, Account(QStringLiteral("host")), advice, OneSeat(SeatKind::Good), 1);
    ASSERT_TRUE(WaitUntil([&] { return host.connected; }));
    host.Host(RuleSet::American, {QStringLiteral("bea@localhost")}, server->Conference());
    // Once the host is in the room the invitation has gone out with bea still offline. Creating
    // bea earlier would let the first invitation reach it and the test would show nothing.
    ASSERT_TRUE(WaitUntil([&] { return host.inRoom; }));
    // The first invitation went to an address with no one online; the server keeps no messages.
    Player bea(loop, Account(QStringLiteral("bea")), advice, OneSeat(SeatKind::Good), 2);
    bea.Accept(QStringLiteral("host@localhost"));
    ASSERT_TRUE(WaitUntil([&] { return host.Over() && bea.Over(); }, 600'000));
    EXPECT_EQ(StateDigest(host.table->table().State()), StateDigest(bea.table->table().State()));
}

// A velkaro-online that waits at a table whose host goes before the start, or closes the table,
// says so and ends at once, with status 1.
TEST_F(Server, AWaitingGuestIsToldAtOnceWhenTheTableDiesBeforeItsStart) {
    struct Case {
        bool destroy;
        const char* line;
    };
    for (const Case& c : {Case{false, "velkaro-online: host@localhost left the table before the start"},
                          Case{true, "velkaro-online: the table is gone: host@localhost has closed it"}}) {
        SCOPED_TRACE(c.line);
        const players::Advice advice = AdviceFor(RuleSet::American);
        Player host(loop, Account(QStringLiteral("host")), advice, OneSeat(SeatKind::Good), 1);
        ASSERT_TRUE(WaitUntil([&] { return host.connected; }));
        QTemporaryDir home;
        QProcess guest;
        StartGuest(guest, home, "instant");
        ASSERT_TRUE(guest.waitForStarted(60'000));
        QByteArray out;
        ASSERT_TRUE(WaitUntil([&] {
            out += guest.readAllStandardOutput();
            return out.contains("waiting for an invitation");
        }));
        // Cid never answers: the host waits for it, and the game does not start.
        host.Host(RuleSet::American, {QStringLiteral("bea@localhost"), QStringLiteral("cid@localhost")},
                  server->Conference());
        ASSERT_TRUE(WaitUntil([&] { return host.table && host.table->table().Hellos().count("bea@localhost"); }));
        if (c.destroy)
            host.client.DestroyRoom();
        else
            host.client.LeaveRoom();
        ASSERT_TRUE(guest.waitForFinished(60'000)) << "the guest waits on";
        EXPECT_EQ(guest.exitCode(), 1);
        EXPECT_EQ(guest.readAllStandardError().trimmed().toStdString(), c.line);
        if (!c.destroy) host.client.DestroyRoom();
    }
}

// The host closes at the end and makes another room on the same connection at once, before the
// last digests are in (as a rematch does): the finished room goes, and the new one, never touched
// by the closing table however long it would have waited, plays a whole game.
TEST_F(Server, AnotherRoomRightAfterTheEndTakesTheFinishedRoomAwayButNeverTheNext) {
    const players::Advice advice = AdviceFor(RuleSet::Swedish);
    const QString beaAddress = QStringLiteral("bea@localhost");
    Player host(loop, Account(QStringLiteral("host")), advice, OneSeat(SeatKind::Good), 1);
    auto bea = std::make_unique<Player>(loop, Account(QStringLiteral("bea")), advice, OneSeat(SeatKind::Good), 2);
    ASSERT_TRUE(WaitUntil([&] { return host.connected && bea->connected; }));
    bea->Accept(QStringLiteral("host@localhost"));
    host.Host(RuleSet::Swedish, {beaAddress}, server->Conference());
    ASSERT_TRUE(WaitUntil([&] { return host.table != nullptr; }));
    qint64 now = 0;  // the finished table's clock, driven here
    host.table->SetClock([&] { return now; });
    QString first, second;
    bool closed = false;
    QObject::connect(host.table.get(), &OnlineTable::closed, [&] { closed = true; });
    QObject::connect(host.table.get(), &OnlineTable::happened, [&](const TableEvent& e) {
        if (e.kind != TableEvent::Kind::GameOver) return;
        first = host.room;
        host.table->Close();
        QObject::disconnect(&host.client, &XmppClient::roomJoined, nullptr, nullptr);
        QObject::connect(&host.client, &XmppClient::roomJoined, [&](const QString& joined) { second = joined; });
        host.client.CreateRoom(server->Conference(), {beaAddress});
    });
    ASSERT_TRUE(WaitUntil([&] { return host.Over() && bea->Over() && !second.isEmpty(); }))
        << "host step " << host.table->table().Step() << Describe({});
    // The guest saw the whole game to its end.
    EXPECT_EQ(StateDigest(bea->table->table().State()), StateDigest(host.table->table().State()));
    EXPECT_TRUE(bea->roomFailure.isEmpty()) << bea->roomFailure.toStdString();
    ASSERT_NE(first, second);
    EXPECT_TRUE(WaitUntil([&] { return !server->RoomStored(first); })) << first.toStdString() << " is still kept";
    // However long the finished table would have waited, it is done with its room.
    now += OnlineTable::kCloseWaitMs + 1;
    ASSERT_TRUE(WaitUntil([&] { return closed; }));
    EXPECT_EQ(host.client.Room(), second);

    // A whole game in the new room, with a new connection of bea's.
    std::unique_ptr<OnlineTable> finished = std::move(host.table);
    bea = std::make_unique<Player>(loop, Account(QStringLiteral("bea")), advice, OneSeat(SeatKind::Good), 3);
    ASSERT_TRUE(WaitUntil([&] { return bea->connected; }));
    bea->Accept(QStringLiteral("host@localhost"));
    host.room = second;
    host.MakeTable(host.client.Self());
    host.table->Open(RuleSet::Swedish, {beaAddress}, host.seats);
    ASSERT_TRUE(WaitUntil([&] { return host.Over() && bea->Over(); }))
        << "host step " << host.table->table().Step() << " phase "
        << static_cast<int>(host.table->table().CurrentPhase()) << Describe({});
    EXPECT_EQ(StateDigest(bea->table->table().State()), StateDigest(host.table->table().State()));
    EXPECT_TRUE(host.Told(TableEvent::Kind::Dropped).empty());
    EXPECT_TRUE(WaitUntil([&] { return !server->RoomStored(second); })) << second.toStdString() << " is still kept";
}

TEST_F(Server, TheHostLeavingHandsItsSeatToTheComputer) {
    const players::Advice advice = AdviceFor(RuleSet::Swedish);
    // A person's seat, so the change of hands can be seen: it has to end as SeatKind::Good.
    Player host(loop, Account(QStringLiteral("host")), advice, OneSeat(SeatKind::Person), 1);
    Player bea(loop, Account(QStringLiteral("bea")), advice, OneSeat(SeatKind::Good), 2);
    ASSERT_TRUE(WaitUntil([&] { return host.connected && bea.connected; }));
    bea.Accept(QStringLiteral("host@localhost"));
    host.Host(RuleSet::Swedish, {QStringLiteral("bea@localhost")}, server->Conference());
    ASSERT_TRUE(WaitUntil([&] { return host.table && host.table->table().ReadyToMove(); }));
    // The table is left before the room, because the word of leaving travels through the room.
    // From here the host takes no part, so only bea's game is waited for.
    host.table->table().Leave();
    host.client.LeaveRoom();
    ASSERT_TRUE(WaitUntil([&] { return bea.Over(); }, 60'000))
        << "bea: step " << bea.table->table().Step() << " pending " << bea.table->table().PendingThrow() << " ready "
        << bea.table->table().ReadyToMove() << " controller " << bea.table->table().Controller(1) << " current "
        << bea.table->table().State().CurrentPlayer << " left " << bea.Told(TableEvent::Kind::Left).size();
    EXPECT_EQ(bea.Told(TableEvent::Kind::Left), std::vector<std::string>{"host@localhost: left the table"});
    // Players count from 1 here: the host is 1 and bea is 2.
    EXPECT_EQ(bea.table->table().State().Seats[1], SeatKind::Good);
    EXPECT_EQ(bea.table->table().Finals()[0].name, "Computer (good)");
}

TEST_F(Server, AClientKilledMidGameIsWaitedForThenItsSeatIsPlayedByTheComputer) {
    const players::Advice advice = AdviceFor(RuleSet::American);
    Player host(loop, Account(QStringLiteral("host")), advice, OneSeat(SeatKind::Good), 1);
    ASSERT_TRUE(WaitUntil([&] { return host.connected; }));
    // The guest is a velkaro-online process, killed with SIGKILL once its seat has thrown.
    QTemporaryDir home;
    QProcess guest;
    StartGuest(guest, home, "instant");
    ASSERT_TRUE(guest.waitForStarted(60'000));
    // The host must not invite before the guest listens, so the guest's own output is the signal
    // to go on.
    ASSERT_TRUE(WaitUntil([&] { return guest.readAllStandardOutput().contains("waiting for an invitation"); }));
    host.Host(RuleSet::American, {QStringLiteral("bea@localhost")}, server->Conference());
    qint64 now = 0;  // the host's clock, driven here
    ASSERT_TRUE(WaitUntil([&] { return host.table != nullptr; }));
    // With the clock held at 0 no limit can run out because the machine is slow; time passes only
    // where the test adds to `now`.
    host.table->SetClock([&] { return now; });
    ASSERT_TRUE(WaitUntil([&] {
        const Table& t = host.table->table();
        return t.Step() >= 3 && t.State().CurrentPlayer == 2 && t.State().Thrown;
    }));
    guest.kill();
    ASSERT_TRUE(guest.waitForFinished(60'000));
    const std::string bea = "bea@localhost";
    ASSERT_TRUE(WaitUntil([&] { return host.table->table().WaitLeft(bea).has_value(); }))
        << "the room tells the host that the guest is gone";
    // The clock has not moved since the guest vanished, so the whole wait is left, to the
    // millisecond.
    EXPECT_EQ(*host.table->table().WaitLeft(bea), kRejoinWaitMs);
    EXPECT_FALSE(host.Over());
    now += kRejoinWaitMs;  // the wait runs out on the host's clock
    ASSERT_TRUE(WaitUntil([&] { return host.Over(); }, 600'000));
    EXPECT_EQ(host.Told(TableEvent::Kind::Left),
              std::vector<std::string>{bea + ": did not come back in time; the computer plays its seats"});
    // The seat keeps its place in the game, but its moves are now made by the host's machine.
    EXPECT_EQ(host.table->table().Controller(2), "host@localhost");
    EXPECT_TRUE(host.Told(TableEvent::Kind::Dropped).empty());
}

TEST_F(Server, AClientKilledMidTurnRejoinsWithinTheWaitAndTheGameEndsAgreed) {
    const players::Advice advice = AdviceFor(RuleSet::American);
    Player host(loop, Account(QStringLiteral("host")), advice, OneSeat(SeatKind::Good), 1);
    ASSERT_TRUE(WaitUntil([&] { return host.connected; }));
    // The guest is a velkaro-online process, killed with SIGKILL in its own turn.
    QTemporaryDir home;
    QProcess guest;
    StartGuest(guest, home, "slow");
    ASSERT_TRUE(guest.waitForStarted(60'000));
    ASSERT_TRUE(WaitUntil([&] { return guest.readAllStandardOutput().contains("waiting for an invitation"); }));
    host.Host(RuleSet::American, {QStringLiteral("bea@localhost")}, server->Conference());
    qint64 now = 0;  // the host's clock, driven here
    ASSERT_TRUE(WaitUntil([&] { return host.table != nullptr; }));
    host.table->SetClock([&] { return now; });
    ASSERT_TRUE(WaitUntil([&] {
        const Table& t = host.table->table();
        return t.Step() >= 3 && t.State().CurrentPlayer == 2 && t.State().Thrown && t.PendingThrow() == 0;
    }));
    guest.kill();
    ASSERT_TRUE(guest.waitForFinished(60'000));
    const std::string bea = "bea@localhost";
    ASSERT_TRUE(WaitUntil([&] { return host.table->table().WaitLeft(bea).has_value(); }));
    now += kRejoinWaitMs / 2;  // well within the wait
    // The host's table reads its clock once a second: it has taken the new time before bea is
    // back, else a throw opened just after the rejoin would count its reveal limit from the old
    // time, and the next reading would find that limit long past.
    ASSERT_TRUE(WaitUntil([&] { return host.table->table().WaitLeft(bea) == kRejoinWaitMs - kRejoinWaitMs / 2; }));

    // A new client of the same account comes back to the room and rejoins.
    Player back(loop, Account(QStringLiteral("bea")), advice, OneSeat(SeatKind::Good), 7);
    ASSERT_TRUE(WaitUntil([&] { return back.connected; })) << back.failure.toStdString();
    back.MakeTable(QStringLiteral("host@localhost"));
    QObject::connect(&back.client, &XmppClient::roomJoined, [&] {
        back.inRoom = true;
        back.table->Rejoin();
    });
    back.client.JoinRoom(host.room);
    ASSERT_TRUE(WaitUntil([&] { return host.Over() && back.Over(); }, 600'000))
        << "host step " << host.table->table().Step() << Describe({});
    EXPECT_EQ(StateDigest(back.table->table().State()), StateDigest(host.table->table().State()));
    EXPECT_EQ(back.table->table().Step(), host.table->table().Step());
    EXPECT_EQ(host.Told(TableEvent::Kind::Rejoined),
              std::vector<std::string>{bea + ": is back; its seats are its own again"});
    EXPECT_TRUE(host.Told(TableEvent::Kind::Left).empty()) << "no computer played its seat";
    EXPECT_TRUE(host.Told(TableEvent::Kind::Dropped).empty())
        << ::testing::PrintToString(host.Told(TableEvent::Kind::Dropped));
    ASSERT_EQ(back.Told(TableEvent::Kind::Rejoined).size(), 1u);
    EXPECT_TRUE(back.Told(TableEvent::Kind::LogRefused).empty());
    EXPECT_EQ(host.table->table().Controller(2), bea);
}

// What libstrophe hands on, as the payload's parser reads it: a line break, TAB or carriage
// return in an attribute value is the character itself, never a space, so that a chat line with
// one is malformed; text between tags is kept as it stands.
TEST(PayloadText, ControlCharactersInAnAttributeReachTheParserAsTheyWere) {
    for (const char* control : {"\n", "\t", "\r"}) {
        SCOPED_TRACE(static_cast<int>(*control));
        const std::string serialised = "<table xmlns=\"urn:x-velkaro:table\" v=\"" + std::to_string(kProtocolVersion) +
                                       "\"><say text=\"x" + control + "final 1 Forged 999\"/></table>";
        const QByteArray kept = KeepingControlCharacters(serialised.data(), serialised.size());
        const ParseResult parsed = Parse(std::string_view(kept.constData(), static_cast<std::size_t>(kept.size())));
        const auto* error = std::get_if<ParseError>(&parsed);
        ASSERT_NE(error, nullptr) << "taken as a chat line";
        EXPECT_EQ(error->detail, "say: bad chat line");
    }
    const std::string quoted = "<a b='1\n2' c=\"'\t'\">3\n4</a>";
    EXPECT_EQ(KeepingControlCharacters(quoted.data(), quoted.size()),
              QByteArray("<a b='1&#10;2' c=\"'&#9;'\">3\n4</a>"));
}

// A line break or TAB that a machine writes into a chat line as a character reference: the server
// passes it on as the character itself, which the receiver's XML reads as a space (XML's
// attribute-value normalisation). Either way the line is never shown as two.
TEST_F(Server, AChatLineWithALineBreakOrTabIsNeverShownAsTwoLines) {
    const players::Advice advice = AdviceFor(RuleSet::Swedish);
    for (const char* reference : {"&#10;", "&#9;"}) {
        SCOPED_TRACE(reference);
        // The host's person never moves: the table stands still while bea talks.
        Player host(loop, Account(QStringLiteral("host")), advice, OneSeat(SeatKind::Person), 1);
        Player bea(loop, Account(QStringLiteral("bea")), advice, OneSeat(SeatKind::Good), 2);
        ASSERT_TRUE(WaitUntil([&] { return host.connected && bea.connected; }));
        bea.Accept(QStringLiteral("host@localhost"));
        host.Host(RuleSet::Swedish, {QStringLiteral("bea@localhost")}, server->Conference());
        ASSERT_TRUE(WaitUntil([&] { return host.table && host.table->table().ReadyToMove(); }));
        bea.client.SendToRoom(QByteArray("<table xmlns='urn:x-velkaro:table' v='") +
                              QByteArray::number(kProtocolVersion) + "'><say text='x" + reference +
                              "final 1 Forged 999'/></table>");
        ASSERT_TRUE(WaitUntil([&] {
            return !host.Told(TableEvent::Kind::Dropped).empty() || !host.Told(TableEvent::Kind::Chat).empty();
        }));
        for (const std::string& line : host.Told(TableEvent::Kind::Chat))
            EXPECT_EQ(line.find_first_of("\n\t\r"), std::string::npos) << line;
        host.client.DestroyRoom();
        host.client.LeaveRoom();
        bea.client.LeaveRoom();
    }
}

// A machine that takes another nick in the room has not gone: nobody marks it away, it plays its
// seat on, and the game ends agreed.
TEST_F(Server, ANickChangeIsNoDeparture) {
    const players::Advice advice = AdviceFor(RuleSet::American);
    Player host(loop, Account(QStringLiteral("host")), advice, OneSeat(SeatKind::Good), 1);
    Player bea(loop, Account(QStringLiteral("bea")), advice, OneSeat(SeatKind::Good), 2);
    ASSERT_TRUE(WaitUntil([&] { return host.connected && bea.connected; }));
    bea.Accept(QStringLiteral("host@localhost"));
    host.Host(RuleSet::American, {QStringLiteral("bea@localhost")}, server->Conference());
    ASSERT_TRUE(WaitUntil([&] { return host.table && bea.table && host.table->table().Step() >= 2; }));
    bea.client.ChangeNick(QStringLiteral("bea-again"));
    ASSERT_TRUE(WaitUntil([&] { return host.Over() && bea.Over(); }, 600'000))
        << "host step " << host.table->table().Step() << " bea step " << bea.table->table().Step();
    EXPECT_TRUE(host.Told(TableEvent::Kind::Away).empty()) << host.Told(TableEvent::Kind::Away).front();
    EXPECT_TRUE(host.Told(TableEvent::Kind::Dropped).empty());
    EXPECT_EQ(StateDigest(bea.table->table().State()), StateDigest(host.table->table().State()));
    EXPECT_EQ(host.table->table().Controller(2), "bea@localhost");
}

// Back in the room after its own connection was lost (the server and the others stayed), a
// machine finds the others listed again: none of them has come in anew. A table would count an
// entry of a machine it counts present as that machine gone without a word, and the throws from
// then on would no longer await its reveals on this machine alone.
TEST_F(Server, BackInTheRoomAfterItsOwnLostConnectionAMachineHearsNoEntryOfThoseWhoStayed) {
    velkaro::testing::TcpProxy proxy(server->Port());
    ASSERT_NE(proxy.Port(), 0);
    XmppClient host(loop), bea(loop);
    bool connected[2] = {false, false}, hostIn = false, beaIn = false, beaBack = false, beaLost = false;
    std::vector<QString> beaHeard;
    QObject::connect(&host, &XmppClient::connected, [&] { connected[0] = true; });
    QObject::connect(&bea, &XmppClient::connected, [&] { connected[1] = true; });
    QObject::connect(&host, &XmppClient::roomJoined, [&] { hostIn = true; });
    QObject::connect(&bea, &XmppClient::invited, [&](const QString& room) { bea.JoinRoom(room); });
    QObject::connect(&bea, &XmppClient::roomJoined, [&] { beaIn = true; });
    QObject::connect(&bea, &XmppClient::reconnecting, [&] { beaLost = true; });
    QObject::connect(&bea, &XmppClient::roomRejoined, [&] { beaBack = true; });
    QObject::connect(&bea, &XmppClient::occupantJoined, [&](const QString& who) { beaHeard.push_back(who); });
    host.Connect(Account(QStringLiteral("host")));
    bea.Connect(velkaro::testing::AccountOf(*server, QStringLiteral("bea"), proxy.Port()));
    ASSERT_TRUE(WaitUntil([&] { return connected[0] && connected[1]; }));
    host.CreateRoom(server->Conference(), {QStringLiteral("bea@localhost")});
    ASSERT_TRUE(WaitUntil([&] { return hostIn && beaIn; }));
    EXPECT_EQ(beaHeard, std::vector<QString>{QStringLiteral("host@localhost")}) << "the host was there first";
    beaHeard.clear();
    proxy.Cut();
    ASSERT_TRUE(WaitUntil([&] { return beaLost; }));
    ASSERT_TRUE(proxy.Open());
    ASSERT_TRUE(WaitUntil([&] { return beaBack; }));
    EXPECT_TRUE(beaHeard.empty()) << beaHeard.front().toStdString() << " came in anew";
}

TEST_F(Server, ARestartOfTheServerMidGameIsSurvivedAndTheGameEndsAgreed) {
    ASSERT_NO_FATAL_FAILURE(UseOwnServer());
    const players::Advice advice = AdviceFor(RuleSet::American);
    Player host(loop, Account(QStringLiteral("host")), advice, OneSeat(SeatKind::Good), 1);
    Player bea(loop, Account(QStringLiteral("bea")), advice, OneSeat(SeatKind::Good), 2);
    ASSERT_TRUE(WaitUntil([&] { return host.connected && bea.connected; }));
    int reconnecting = 0;
    for (Player* p : {&host, &bea}) QObject::connect(&p->client, &XmppClient::reconnecting, [&] { ++reconnecting; });
    bea.Accept(QStringLiteral("host@localhost"));
    host.Host(RuleSet::American, {QStringLiteral("bea@localhost")}, server->Conference());
    ASSERT_TRUE(WaitUntil([&] { return host.table && bea.table; }));
    // The limits' clocks stand still: only the restart may disturb the game.
    for (Player* p : {&host, &bea}) p->table->SetClock([] { return qint64{0}; });
    ASSERT_TRUE(WaitUntil([&] { return host.table->table().Step() >= 4; }));
    ASSERT_TRUE(server->Restart().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return host.Over() && bea.Over(); }, 600'000))
        << "host step " << host.table->table().Step() << " bea step " << bea.table->table().Step() << " phases "
        << static_cast<int>(host.table->table().CurrentPhase()) << "/"
        << static_cast<int>(bea.table->table().CurrentPhase());
    EXPECT_GE(reconnecting, 2) << "both machines lost the connection and tried again";
    EXPECT_EQ(StateDigest(bea.table->table().State()), StateDigest(host.table->table().State()));
    EXPECT_EQ(bea.table->table().Step(), host.table->table().Step());
    for (Player* p : {&host, &bea}) {
        EXPECT_TRUE(p->Told(TableEvent::Kind::Dropped).empty()) << p->client.Self().toStdString();
        EXPECT_TRUE(p->Told(TableEvent::Kind::LogRefused).empty());
        EXPECT_FALSE(p->Told(TableEvent::Kind::Rejoined).empty());
        for (const FinalLine& f : p->table->table().Finals()) EXPECT_GT(f.total, 0);
    }
}

}  // namespace
}  // namespace velkaro::online
