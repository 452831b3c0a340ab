// velkaro-online: its command line, and the program itself run against a private prosody: a host
// and a guest process play a whole game; a standing computer player (serve) takes only the hosts
// it allows, up to its most tables, and signs in again after a restart of the server; a wrong
// password, an unverified certificate and bad arguments end with the documented status and one
// line on stderr.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "online/command_line.h"
#include "tests/prosody/prosody_server.h"
#include "tests/prosody/shared_server.h"

namespace velkaro::online {
namespace {

using velkaro::testing::ProsodyServer;

// One row of the refusal table. The name is only printed to tell which row failed; the message is
// searched for as a substring, so the wording around it may change without breaking the test.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // part of the message
};

// Each row of the table must make ParseOnlineCommand return its BadOnlineArguments alternative
// with the expected words. After the table, lines that must be accepted are parsed and their
// fields compared, so a parser that refuses everything fails too.
TEST(OnlineCommandLine, RefusesBadArgumentsWithOneLine) {
    const std::vector<std::string> base = {"--jid", "a@b.example", "--password-file", "pw"};
    // Puts a row's words after a valid address and password file, so that the complaint is about
    // the row's own mistake and not about a missing --jid. It works on a copy, so base stays the
    // same for the next row. Rows that test the base options themselves write their whole list.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // Several rows sit at the edge of a rule: seven seats are one over the most of 6, port 70000
    // is above 65535, --max-tables 0 is one below the least, and 9x must be refused rather than
    // read as 9. Options stand before the command in some rows and after it in others; both places
    // must work.
    const std::vector<BadCase> cases = {
        {"nothing", {}, "--jid is required"},
        {"no command", with({"--seats", "good"}), "a command is required"},
        {"unknown command", with({"play", "--seats", "good"}), "unknown command play"},
        {"no seats", with({"wait", "--from", "h@x.example"}), "--seats is required"},
        {"person seat", with({"wait", "--from", "h@x.example", "--seats", "person"}), "unknown seat kind person"},
        {"seven seats", with({"wait", "--from", "h@x", "--seats", "easy,easy,easy,easy,easy,easy,easy"}), "at most 6"},
        {"host without rules", with({"host", "--seats", "good", "--invite", "b@x"}), "one rule set"},
        {"unknown rules", with({"host", "poker", "--seats", "good", "--invite", "b@x"}), "unknown rule set poker"},
        {"host without invitees", with({"host", "american", "--seats", "good"}), "host needs --invite"},
        {"bad invitee", with({"host", "american", "--seats", "good", "--invite", "b@x,nobody"}), "not an address"},
        {"invitee with markup", with({"host", "american", "--seats", "good", "--invite", "b'@x"}), "not an address"},
        {"wait without from", with({"wait", "--seats", "good"}), "wait needs --from"},
        {"bad jid", {"--jid", "a/b@c", "--password-file", "pw", "wait", "--from", "h@x", "--seats", "good"}, "--jid"},
        {"bad server", with({"--server", "localhost", "wait", "--from", "h@x", "--seats", "good"}), "HOST:PORT"},
        {"bad port", with({"--server", "h:70000", "wait", "--from", "h@x", "--seats", "good"}), "bad port"},
        {"bad speed", with({"--speed", "warp", "wait", "--from", "h@x", "--seats", "good"}), "unknown speed warp"},
        {"unknown option", with({"--verbose", "wait", "--from", "h@x", "--seats", "good"}), "unknown option"},
        {"option without value", with({"wait", "--from"}), "--from needs"},
        {"rejoin without room", with({"rejoin", "--from", "h@x"}), "rejoin takes the table's room"},
        {"rejoin of no address", with({"rejoin", "room", "--from", "h@x"}), "rejoin takes the table's room"},
        {"rejoin without host", with({"rejoin", "t@conference.x"}), "rejoin needs --from"},
        {"rejoin with seats", with({"rejoin", "t@conference.x", "--from", "h@x", "--seats", "good"}), "--seats"},
        {"serve without allow", with({"serve", "--seats", "expert"}), "serve needs --allow"},
        {"serve with rules", with({"serve", "american", "--seats", "expert", "--allow", "h@x"}), "no rule set"},
        {"serve allowing no address", with({"serve", "--seats", "expert", "--allow", "h@x,all"}), "not an address"},
        {"serve with no tables", with({"serve", "--seats", "good", "--allow", "h@x", "--max-tables", "0"}), "1 to"},
        {"serve with a table count", with({"serve", "--seats", "good", "--allow", "h@x", "--max-tables", "9x"}),
         "1 to"},
        {"serve with from", with({"serve", "--seats", "good", "--allow", "h@x", "--from", "h@x"}), "--from"},
        {"allow in wait", with({"wait", "--from", "h@x", "--seats", "good", "--allow", "h@x"}), "--allow belongs"},
        {"max in host", with({"host", "american", "--seats", "good", "--invite", "b@x", "--max-tables", "2"}),
         "--max-tables belongs"},
    };
    for (const BadCase& c : cases) {
        const auto result = ParseOnlineCommand(c.args);
        // Fatal, because std::get on the next statement throws when the variant holds the other
        // alternative.
        ASSERT_TRUE(std::holds_alternative<BadOnlineArguments>(result)) << c.name;
        const std::string& message = std::get<BadOnlineArguments>(result).message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        // The program promises one line on stderr for an error, so the message itself may not hold
        // a line break.
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.name;
    }
    // An accepted line with options on both sides of the command. HOST:PORT is split into a string
    // and a number, and the comma lists keep the order in which they were written.
    const auto ok = ParseOnlineCommand(with({"--server", "127.0.0.1:5222", "--speed", "instant", "host", "triple",
                                             "--seats", "easy,expert", "--invite", "b@x.example,c@y.example"}));
    ASSERT_TRUE(std::holds_alternative<OnlineCommand>(ok));
    const OnlineCommand& c = std::get<OnlineCommand>(ok);
    EXPECT_TRUE(c.host);
    EXPECT_EQ(c.rules, RuleSet::Triple);
    EXPECT_EQ(c.server, "127.0.0.1");
    EXPECT_EQ(c.port, 5222);
    EXPECT_EQ(c.seats, (std::vector<SeatKind>{SeatKind::Easy, SeatKind::Expert}));
    EXPECT_EQ(c.invite, (std::vector<std::string>{"b@x.example", "c@y.example"}));
    EXPECT_EQ(c.speed, ComputerSpeed::Instant);
    const auto rejoin = ParseOnlineCommand(with({"rejoin", "t1@conference.x.example", "--from", "h@x.example"}));
    ASSERT_TRUE(std::holds_alternative<OnlineCommand>(rejoin));
    EXPECT_TRUE(std::get<OnlineCommand>(rejoin).rejoin);
    EXPECT_FALSE(std::get<OnlineCommand>(rejoin).host);
    EXPECT_EQ(std::get<OnlineCommand>(rejoin).room, "t1@conference.x.example");
    EXPECT_EQ(std::get<OnlineCommand>(rejoin).from, "h@x.example");
    // The seats come out in the order given, master before good, not sorted by strength.
    const auto master =
        ParseOnlineCommand(with({"host", "american", "--seats", "master,good", "--invite", "b@x.example"}));
    ASSERT_TRUE(std::holds_alternative<OnlineCommand>(master));
    EXPECT_EQ(std::get<OnlineCommand>(master).seats, (std::vector<SeatKind>{SeatKind::Master, SeatKind::Good}));
    const auto serve =
        ParseOnlineCommand(with({"serve", "--seats", "expert", "--allow", "Anna@X.example,bo@y.example"}));
    ASSERT_TRUE(std::holds_alternative<OnlineCommand>(serve));
    EXPECT_TRUE(std::get<OnlineCommand>(serve).serve);
    EXPECT_FALSE(std::get<OnlineCommand>(serve).host);
    EXPECT_EQ(std::get<OnlineCommand>(serve).allow, (std::vector<std::string>{"anna@x.example", "bo@y.example"}));
    EXPECT_EQ(std::get<OnlineCommand>(serve).maxTables, kDefaultMaxTables);
    // A count of 100 is accepted, while the table above has 0 and 9x refused.
    const auto most = ParseOnlineCommand(with({"serve", "--seats", "good", "--allow", "a@x", "--max-tables", "100"}));
    ASSERT_TRUE(std::holds_alternative<OnlineCommand>(most));
    EXPECT_EQ(std::get<OnlineCommand>(most).maxTables, 100);
}

// A velkaro-online process of `user` on `server`, its settings and cache in `home`.
std::unique_ptr<QProcess> StartOnline(const ProsodyServer& server, const QTemporaryDir& home, const QString& user,
                                      QStringList args, const QString& caFile = {},
                                      const QString& speed = QStringLiteral("instant")) {
    auto p = std::make_unique<QProcess>();
    // setProcessEnvironment replaces the whole environment, so it starts from the caller's and
    // only the two XDG folders are changed. That keeps the program away from the user's own
    // settings and cache.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    p->setProcessEnvironment(env);
    // An empty caFile means the certificate authority of the given server; a test passes another
    // file to make verification fail. The password file is found by the user's name in the
    // server's folder, so the account must exist on that server before this is called.
    QStringList all = {"--server",        QStringLiteral("127.0.0.1:%1").arg(server.Port()),
                       "--ca-file",       caFile.isEmpty() ? server.CaFile() : caFile,
                       "--jid",           user + "@" + server.Domain(),
                       "--password-file", server.Folder() + "/" + user + ".password",
                       "--speed",         speed};
    // The caller's words, beginning with the command, follow the common options.
    all += args;
    p->start(QStringLiteral(VELKARO_ONLINE_PROGRAM), all);
    // EXPECT and not ASSERT, as gtest's fatal checks work only in functions that return void.
    // After a failed start the caller still gets the process object, and its own waits then fail.
    EXPECT_TRUE(p->waitForStarted(60'000));
    return p;
}

// Gives each test the accounts, a server and a temporary home. The processes are locals of the
// test bodies, so they are destroyed, and killed if still running, before the fixture's own server
// and home go away.
class OnlineProgram : public ::testing::Test {
protected:
    // Both server helpers get this one list, so a test finds the same accounts whether it runs on
    // the shared server or on its own.
    static inline const QStringList kNames = {"host", "bea", "cid", "mallory", "robot"};
    // A fatal failure here makes gtest skip the test body, so the tests use the server pointer
    // without checking it.
    void SetUp() override { ASSERT_TRUE(velkaro::testing::UseSharedServer(server, kNames)); }
    // For a test that stops, restarts or pauses the server.
    void UseOwnServer() { ASSERT_TRUE(velkaro::testing::UseOwnServer(own, server, kNames)); }

    // A velkaro-online process with a settings and a cache folder of its own.
    std::unique_ptr<QProcess> Start(const QString& user, QStringList args, const QString& caFile = {},
                                    const QString& speed = QStringLiteral("instant")) {
        return StartOnline(*server, home, user, std::move(args), caFile, speed);
    }

    // Takes what is buffered on one channel out of the process, so a second call gives only what
    // came since: keep the result if it is needed twice. Empty lines are dropped, so the size of
    // the list counts lines with text.
    static QStringList Lines(QProcess& p, QProcess::ProcessChannel channel) {
        p.setReadChannel(channel);
        return QString::fromUtf8(p.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Reads `p`'s output into `out` until it holds `wanted` (a pattern, on a line of its own) or the
    // process ends; whether it came.
    static bool ReadUntil(QProcess& p, QByteArray& out, const QString& wanted, int times = 1,
                          qint64 deadlineMs = 600'000) {
        // With (?m) the marks ^ and $ match at every line break; without it they would match only
        // at the ends of the whole collected output.
        const QRegularExpression pattern(QStringLiteral("(?m)") + wanted);
        // Counts over all of out, not just the newest piece. A line that an earlier call already
        // read therefore counts, and the function then returns at once without reading. Use one
        // buffer per process through the whole test, since output once read cannot be fetched
        // again.
        auto enough = [&] {
            int n = 0;
            for (auto it = pattern.globalMatch(QString::fromUtf8(out)); it.hasNext(); it.next()) ++n;
            return n >= times;
        };
        QDeadlineTimer deadline(deadlineMs);
        while (!enough()) {
            if (deadline.hasExpired()) return false;
            // The process may have printed the wanted line just before it ended, so the rest of
            // its output is taken and counted before the answer is given. Without this a program
            // that prints and exits could be reported as silent.
            if (p.state() != QProcess::Running) {
                out += p.readAllStandardOutput();
                return enough();
            }
            // Waits a second at most, so that the deadline and the state of the process are looked
            // at again even when nothing is printed. Its result isn't needed: after a timeout the
            // read below just adds nothing.
            p.waitForReadyRead(1000);
            out += p.readAllStandardOutput();
        }
        return true;
    }
    // Works on output collected earlier and takes nothing from the process, so it can be called
    // repeatedly on the growing buffer.
    static QStringList Split(const QByteArray& out) {
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The host's final lines as one line of the standing player's end: "final 1 A 200; 2 B 180".
    static QString JoinedFinals(const QStringList& lines) {
        QStringList finals = lines.filter(QRegularExpression(QStringLiteral("^final ")));
        // Cuts the six characters of "final " from each line, so that the word stands once at the
        // front. "final 1 A 200" and "final 2 B 180" become "1 A 200" and "2 B 180", then "final 1
        // A 200; 2 B 180".
        for (QString& f : finals) f.remove(0, 6);
        return QStringLiteral("final ") + finals.join(QStringLiteral("; "));
    }

    // The tests reach their server through this pointer in either case: SetUp has the shared one
    // put here, and UseOwnServer hands it over together with own. A test that needs its own server
    // must switch before it starts any process, because Start reads the port and the files from
    // here.
    static inline ProsodyServer* server = nullptr;
    std::unique_ptr<ProsodyServer> own;
    // One folder for all processes a test starts, so a program started again for the same user
    // gets the same settings and cache folders as the one before it.
    QTemporaryDir home;
};

// The host brings one seat and the guest two, so three final lines are expected. The host's seat
// is number 1 and the guest's follow in the order of its --seats. The two lists are compared as
// whole lines, which covers names and points as well as their number.
TEST_F(OnlineProgram, AHostAndAGuestPlayAGameAndPrintTheSameFinalLines) {
    auto guest = Start(QStringLiteral("bea"), {"wait", "--from", "host@localhost", "--seats", "good,easy"});
    auto host = Start(QStringLiteral("host"), {"host", "american", "--seats", "expert", "--invite", "bea@localhost"});
    ASSERT_TRUE(host->waitForFinished(600'000));
    ASSERT_TRUE(guest->waitForFinished(600'000));
    const QStringList hostOut = Lines(*host, QProcess::StandardOutput);
    const QStringList guestOut = Lines(*guest, QProcess::StandardOutput);
    EXPECT_EQ(host->exitCode(), 0) << Lines(*host, QProcess::StandardError).join('\n').toStdString();
    EXPECT_EQ(guest->exitCode(), 0) << Lines(*guest, QProcess::StandardError).join('\n').toStdString();
    QStringList hostFinals = hostOut.filter(QRegularExpression(QStringLiteral("^final ")));
    QStringList guestFinals = guestOut.filter(QRegularExpression(QStringLiteral("^final ")));
    ASSERT_EQ(hostFinals.size(), 3) << hostOut.join('\n').toStdString();
    EXPECT_EQ(hostFinals, guestFinals);
    EXPECT_TRUE(hostFinals[0].startsWith(QStringLiteral("final 1 Computer (expert) "))) << hostFinals[0].toStdString();
    EXPECT_TRUE(hostFinals[1].startsWith(QStringLiteral("final 2 Computer (good) ")));
    EXPECT_TRUE(hostFinals[2].startsWith(QStringLiteral("final 3 Computer (easy) ")));
    EXPECT_TRUE(hostOut.contains(QStringLiteral("started american")));
    // Every machine has seen the end before the host goes: it takes the room away with it.
    const QString room = QRegularExpression(QStringLiteral("(?m)^table (\\S+)$")).match(hostOut.join('\n')).captured(1);
    ASSERT_FALSE(room.isEmpty());
    // The room's name comes from the host's "table" line. By now both programs have ended, and the
    // server must not keep the room.
    EXPECT_FALSE(server->RoomStored(room)) << room.toStdString() << " is still kept";
    // The password reaches the program through a file; no line that either program printed may
    // hold it.
    const QString password = server->PasswordOf(QStringLiteral("host"));
    for (const QString& line : hostOut + guestOut) EXPECT_EQ(line.indexOf(password), -1) << "the password is shown";
}

// Runs at fast speed rather than instant, so that the game is still going when the restart comes.
// The server is the test's own, since a restart would cut off other users of the shared one.
TEST_F(OnlineProgram, BothProgramsGoOnThroughARestartOfTheServer) {
    ASSERT_NO_FATAL_FAILURE(UseOwnServer());
    auto guest = Start(QStringLiteral("bea"), {"wait", "--from", "host@localhost", "--seats", "good"}, {},
                       QStringLiteral("fast"));
    auto host = Start(QStringLiteral("host"), {"host", "american", "--seats", "good", "--invite", "bea@localhost"}, {},
                      QStringLiteral("fast"));
    // Restarted once the game is under way: a few moves in, on the host's own output.
    QByteArray hostOut;
    QDeadlineTimer deadline(600'000);
    // The line break before "move" counts only lines that begin with the word. The loop also ends
    // when the time is up or the host has exited, so the count is checked again below before the
    // restart.
    while (hostOut.count("\nmove ") < 4 && !deadline.hasExpired() && host->state() == QProcess::Running) {
        host->waitForReadyRead(1000);
        hostOut += host->readAllStandardOutput();
    }
    ASSERT_GE(hostOut.count("\nmove "), 4) << hostOut.toStdString();
    // Restart returns a text that is empty on success.
    ASSERT_TRUE(server->Restart().isEmpty());
    ASSERT_TRUE(host->waitForFinished(600'000));
    ASSERT_TRUE(guest->waitForFinished(600'000));
    // The loop above already took the first part of the output. The rest is appended to the same
    // buffer before it is split, or the lines printed before the restart would be missing.
    hostOut += host->readAllStandardOutput();
    const QStringList hostLines = QString::fromUtf8(hostOut).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList guestLines = Lines(*guest, QProcess::StandardOutput);
    EXPECT_EQ(host->exitCode(), 0) << Lines(*host, QProcess::StandardError).join('\n').toStdString();
    EXPECT_EQ(guest->exitCode(), 0) << Lines(*guest, QProcess::StandardError).join('\n').toStdString();
    // Both sides must say that they lost the connection and that they came back. Equal results
    // alone would not show that the restart touched them.
    for (const QStringList* lines : {&hostLines, &guestLines}) {
        EXPECT_FALSE(lines->filter(QRegularExpression(QStringLiteral("^reconnecting attempt 1 in "))).isEmpty())
            << lines->join('\n').toStdString();
        EXPECT_FALSE(lines->filter(QRegularExpression(QStringLiteral("^rejoined "))).isEmpty());
    }
    const QRegularExpression finals(QStringLiteral("^final "));
    ASSERT_EQ(hostLines.filter(finals).size(), 2) << hostLines.join('\n').toStdString();
    // The points must agree too: a move lost or played twice around the restart could otherwise
    // end in two different games that both look finished.
    EXPECT_EQ(hostLines.filter(finals), guestLines.filter(finals))
        << "host:\n"
        << hostLines.join('\n').toStdString() << "\n"
        << Lines(*host, QProcess::StandardError).join('\n').toStdString() << "\nguest:\n"
        << guestLines.join('\n').toStdString() << "\n"
        << Lines(*guest, QProcess::StandardError).join('\n').toStdString();
}

// The guest's program is killed mid-game and a new one rejoins the table from its room's name:
// it takes its seat back through the move log and both play to the same end.
TEST_F(OnlineProgram, AKilledGuestRejoinsAsANewProcessAndBothEndAlike) {
    auto guest = Start(QStringLiteral("bea"), {"wait", "--from", "host@localhost", "--seats", "good"}, {},
                       QStringLiteral("fast"));
    auto host = Start(QStringLiteral("host"), {"host", "american", "--seats", "good", "--invite", "bea@localhost"}, {},
                      QStringLiteral("fast"));
    QByteArray guestOut, hostOut;
    // One deadline for both loops below: the time spent waiting for the moves is taken from the
    // time left to see the guest go.
    QDeadlineTimer deadline(600'000);
    // Six moves on the guest's own output, so that there is a log to replay when it comes back.
    // Fast speed leaves enough of the game to be played after the kill.
    while (guestOut.count("\nmove ") < 6 && !deadline.hasExpired() && guest->state() == QProcess::Running) {
        guest->waitForReadyRead(1000);
        guestOut += guest->readAllStandardOutput();
    }
    ASSERT_GE(guestOut.count("\nmove "), 6) << guestOut.toStdString();
    // The room's name is all that the new process needs from the old one, so it is read from the
    // guest's output before the kill.
    const QRegularExpressionMatch table =
        QRegularExpression(QStringLiteral("(?m)^table (\\S+)$")).match(QString::fromUtf8(guestOut));
    ASSERT_TRUE(table.hasMatch()) << guestOut.toStdString();
    guest->kill();  // SIGKILL: no leave, no goodbye
    ASSERT_TRUE(guest->waitForFinished(60'000));
    // The host sees it go and waits for it.
    while (!hostOut.contains("\naway bea@localhost") && !deadline.hasExpired() && host->state() == QProcess::Running) {
        host->waitForReadyRead(1000);
        hostOut += host->readAllStandardOutput();
    }
    // The new process starts only after the host has noticed the loss. Otherwise the test might
    // replace a guest that the host still counts as present.
    ASSERT_TRUE(hostOut.contains("\naway bea@localhost")) << hostOut.toStdString();
    // No --seats here: the parser refuses them with rejoin.
    auto again = Start(QStringLiteral("bea"), {"rejoin", table.captured(1), "--from", "host@localhost"}, {},
                       QStringLiteral("fast"));
    ASSERT_TRUE(again->waitForFinished(600'000));
    ASSERT_TRUE(host->waitForFinished(600'000));
    hostOut += host->readAllStandardOutput();
    const QStringList hostLines = QString::fromUtf8(hostOut).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList againLines = Lines(*again, QProcess::StandardOutput);
    EXPECT_EQ(host->exitCode(), 0) << Lines(*host, QProcess::StandardError).join('\n').toStdString();
    EXPECT_EQ(again->exitCode(), 0) << Lines(*again, QProcess::StandardError).join('\n').toStdString();
    // The two sides word it differently: the returning program reports the replay of the log, the
    // host that the guest is back.
    EXPECT_FALSE(
        againLines.filter(QRegularExpression(QStringLiteral("^rejoined bea@localhost: replayed the log"))).isEmpty())
        << againLines.join('\n').toStdString();
    EXPECT_FALSE(hostLines.filter(QRegularExpression(QStringLiteral("^rejoined bea@localhost: is back"))).isEmpty())
        << hostLines.join('\n').toStdString();
    // Away is a passing state. Had the host dropped the guest or taken it as having left, the game
    // could still end, but not with the guest in its seat.
    EXPECT_TRUE(hostLines.filter(QRegularExpression(QStringLiteral("^(dropped|left) "))).isEmpty())
        << hostLines.join('\n').toStdString();
    const QRegularExpression finals(QStringLiteral("^final "));
    ASSERT_EQ(hostLines.filter(finals).size(), 2) << hostLines.join('\n').toStdString();
    EXPECT_EQ(hostLines.filter(finals), againLines.filter(finals));
}

// A standing computer player allows host and cid, one table at a time: mallory is declined (and
// plays alone), cid is declined while host's game runs, host plays a whole game against it, and
// cid, invited again once that game is over, plays a whole game too.
TEST_F(OnlineProgram, AStandingPlayerTakesOnlyAllowedHostsUpToItsMostTables) {
    // CID is written in capitals on purpose: the address must still match cid@localhost. With one
    // table at most, a running game is enough to have the next host declined.
    auto robot = Start(QStringLiteral("robot"),
                       {"serve", "--seats", "expert", "--allow", "host@localhost,CID@localhost", "--max-tables", "1"});
    QByteArray robotOut;
    // Invitations are sent only after this line, when the player is signed in and can answer them.
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^serving robot@localhost for ")))
        << robotOut.toStdString() << Lines(*robot, QProcess::StandardError).join('\n').toStdString();

    auto mallory =
        Start(QStringLiteral("mallory"), {"host", "american", "--seats", "good", "--invite", "robot@localhost"});
    ASSERT_TRUE(mallory->waitForFinished(600'000));
    const QStringList malloryOut = Lines(*mallory, QProcess::StandardOutput);
    EXPECT_EQ(mallory->exitCode(), 0);
    EXPECT_TRUE(malloryOut.contains(QStringLiteral("declined robot@localhost"))) << malloryOut.join('\n').toStdString();
    // A single final line: mallory's own seat was the only one in the game. The refusal must not
    // keep the host from playing, so its exit status is 0 as well.
    EXPECT_EQ(malloryOut.filter(QRegularExpression(QStringLiteral("^final "))).size(), 1);
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^declined \\S+ from mallory@localhost: not allowed$")))
        << robotOut.toStdString();

    // Fast and not instant: this game has to last while cid, at instant speed, invites, is
    // declined and plays alone to the end.
    auto host = Start(QStringLiteral("host"), {"host", "american", "--seats", "good", "--invite", "robot@localhost"},
                      {}, QStringLiteral("fast"));
    // The only table must be taken before cid invites. Without this wait cid's invitation might
    // come first and be accepted.
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^start \\S+ from host@localhost$"), 1, 60'000))
        << robotOut.toStdString() << host->readAllStandardOutput().toStdString();
    auto cid = Start(QStringLiteral("cid"), {"host", "american", "--seats", "good", "--invite", "robot@localhost"});
    ASSERT_TRUE(cid->waitForFinished(600'000));
    const QStringList cidOut = Lines(*cid, QProcess::StandardOutput);
    EXPECT_TRUE(cidOut.contains(QStringLiteral("declined robot@localhost"))) << cidOut.join('\n').toStdString();
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^declined \\S+ from cid@localhost: at 1 table already")))
        << robotOut.toStdString();

    ASSERT_TRUE(host->waitForFinished(600'000));
    const QStringList hostOut = Lines(*host, QProcess::StandardOutput);
    EXPECT_EQ(host->exitCode(), 0) << Lines(*host, QProcess::StandardError).join('\n').toStdString();
    ASSERT_EQ(hostOut.filter(QRegularExpression(QStringLiteral("^final "))).size(), 2)
        << hostOut.join('\n').toStdString();
    // The pattern takes any digit for the seat, as only the presence of exactly one expert, the
    // standing player's, matters here.
    EXPECT_TRUE(hostOut.filter(QRegularExpression(QStringLiteral("^final \\d Computer \\(expert\\) "))).size() == 1);
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^end \\S+ from host@localhost: ")))
        << robotOut.toStdString();
    // Builds the complete line that is expected: the room from the "start" line, then the host's
    // final lines joined into one. This ties the end to the same table and the same points, where
    // the pattern above only shows that some game with this host ended.
    EXPECT_TRUE(Split(robotOut).contains(QStringLiteral("end ") +
                                         QRegularExpression(QStringLiteral("(?m)^start (\\S+) from host@localhost$"))
                                             .match(QString::fromUtf8(robotOut))
                                             .captured(1) +
                                         QStringLiteral(" from host@localhost: ") + JoinedFinals(hostOut)))
        << robotOut.toStdString() << "\n"
        << JoinedFinals(hostOut).toStdString();

    // The table is over: cid's next invitation is taken.
    auto again = Start(QStringLiteral("cid"), {"host", "american", "--seats", "good", "--invite", "robot@localhost"});
    ASSERT_TRUE(again->waitForFinished(600'000));
    const QStringList againOut = Lines(*again, QProcess::StandardOutput);
    EXPECT_EQ(again->exitCode(), 0);
    ASSERT_EQ(againOut.filter(QRegularExpression(QStringLiteral("^final "))).size(), 2)
        << againOut.join('\n').toStdString();
    // Only the second invitation can give this line: the first one was declined, so the buffer
    // holds no earlier "end" for cid.
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^end \\S+ from cid@localhost: final ")))
        << robotOut.toStdString();
    // Unlike host and wait, serve does not end with a game. It has played two by now and must
    // still be running.
    EXPECT_EQ(robot->state(), QProcess::Running) << "the standing player stays";
    const QString password = server->PasswordOf(QStringLiteral("robot"));
    for (const QString& line : Split(robotOut)) EXPECT_EQ(line.indexOf(password), -1) << "the password is shown";
    // The player has to be told to stop. On Unix this sends SIGTERM, and the process must be gone
    // within a minute.
    robot->terminate();
    ASSERT_TRUE(robot->waitForFinished(60'000));
}

// Through a restart of the server: the standing player signs in again by itself, and takes and
// plays the next invitation.
TEST_F(OnlineProgram, AStandingPlayerSignsInAgainAfterARestartOfTheServer) {
    // The ASSERT inside UseOwnServer only leaves that function. This macro carries the failure
    // over, so that the test does not go on and restart the shared server.
    ASSERT_NO_FATAL_FAILURE(UseOwnServer());
    auto robot = Start(QStringLiteral("robot"), {"serve", "--seats", "good", "--allow", "host@localhost"});
    QByteArray robotOut;
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^serving "))) << robotOut.toStdString();
    ASSERT_TRUE(server->Restart().isEmpty());
    // The host starts only after this line. An invitation sent while the player is still signed
    // out might not be answered, and the host would play alone.
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^reconnected robot@localhost$"))) << robotOut.toStdString();
    EXPECT_FALSE(Split(robotOut).filter(QRegularExpression(QStringLiteral("^reconnecting attempt 1 in "))).isEmpty());
    auto host = Start(QStringLiteral("host"), {"host", "american", "--seats", "good", "--invite", "robot@localhost"});
    ASSERT_TRUE(host->waitForFinished(600'000));
    const QStringList hostOut = Lines(*host, QProcess::StandardOutput);
    EXPECT_EQ(host->exitCode(), 0) << Lines(*host, QProcess::StandardError).join('\n').toStdString();
    ASSERT_EQ(hostOut.filter(QRegularExpression(QStringLiteral("^final "))).size(), 2)
        << hostOut.join('\n').toStdString();
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^end \\S+ from host@localhost: ")))
        << robotOut.toStdString();
    // ReadUntil has just seen an "end" line, so constFirst has an element, and only one game was
    // played. The room's name isn't checked here, so the line is compared from its end.
    EXPECT_TRUE(Split(robotOut)
                    .filter(QRegularExpression(QStringLiteral("^end ")))
                    .constFirst()
                    .endsWith(JoinedFinals(hostOut)))
        << robotOut.toStdString();
    robot->terminate();
    ASSERT_TRUE(robot->waitForFinished(60'000));
}

// A restart of the server in the middle of a game that the standing player plays: the table's
// connection comes back into its room and the game goes on to the same end at both programs;
// the standing player, signed in again, stays for the next invitation.
TEST_F(OnlineProgram, AStandingPlayerPlaysOnThroughARestartOfTheServerMidGame) {
    // The restart hits two connections of the standing player: the one that waits for invitations
    // and the one of the table. The test looks for the return of each, as their lines differ.
    ASSERT_NO_FATAL_FAILURE(UseOwnServer());
    auto robot = Start(QStringLiteral("robot"), {"serve", "--seats", "good", "--allow", "host@localhost"}, {},
                       QStringLiteral("fast"));
    QByteArray robotOut;
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^serving "))) << robotOut.toStdString();
    auto host = Start(QStringLiteral("host"), {"host", "american", "--seats", "good", "--invite", "robot@localhost"},
                      {}, QStringLiteral("fast"));
    // Restarted once the game is under way: a few moves in, on the host's own output.
    QByteArray hostOut;
    QDeadlineTimer deadline(600'000);
    while (hostOut.count("\nmove ") < 4 && !deadline.hasExpired() && host->state() == QProcess::Running) {
        host->waitForReadyRead(1000);
        hostOut += host->readAllStandardOutput();
    }
    ASSERT_GE(hostOut.count("\nmove "), 4) << hostOut.toStdString();
    ASSERT_TRUE(server->Restart().isEmpty());
    ASSERT_TRUE(host->waitForFinished(600'000));
    hostOut += host->readAllStandardOutput();
    const QStringList hostLines = Split(hostOut);
    EXPECT_EQ(host->exitCode(), 0) << Lines(*host, QProcess::StandardError).join('\n').toStdString();
    ASSERT_EQ(hostLines.filter(QRegularExpression(QStringLiteral("^final "))).size(), 2)
        << hostLines.join('\n').toStdString();
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^end \\S+ from host@localhost: ")))
        << robotOut.toStdString();
    // The name is needed to tell the table's lines from those of the player's own sign-in.
    const QString room = QRegularExpression(QStringLiteral("(?m)^start (\\S+) from host@localhost$"))
                             .match(QString::fromUtf8(robotOut))
                             .captured(1);
    ASSERT_FALSE(room.isEmpty()) << robotOut.toStdString();
    const QStringList robotLines = Split(robotOut);
    EXPECT_TRUE(robotLines.contains(QStringLiteral("end ") + room + QStringLiteral(" from host@localhost: ") +
                                    JoinedFinals(hostLines)))
        << "robot:\n"
        << robotOut.toStdString() << "\nhost:\n"
        << hostLines.join('\n').toStdString();
    // The table's line has the room between "reconnecting" and "attempt"; the player's own line
    // has none. The name is escaped because the dots in an address would otherwise match any
    // character.
    EXPECT_FALSE(robotLines
                     .filter(QRegularExpression(QStringLiteral("^reconnecting ") + QRegularExpression::escape(room) +
                                                QStringLiteral(" attempt 1 in ")))
                     .isEmpty())
        << robotOut.toStdString();
    EXPECT_FALSE(robotLines.filter(QRegularExpression(QStringLiteral("^rejoined ") + QRegularExpression::escape(room)))
                     .isEmpty())
        << robotOut.toStdString();
    // The host must not have given up the player's seat during the restart, even though the game
    // came to its end.
    EXPECT_TRUE(hostLines.filter(QRegularExpression(QStringLiteral("^(dropped|left) "))).isEmpty())
        << hostLines.join('\n').toStdString();
    // Waited for separately, because the player's own connection may come back later than the
    // table's, even after the game is over.
    ASSERT_TRUE(ReadUntil(*robot, robotOut, QStringLiteral("^reconnected robot@localhost$"))) << robotOut.toStdString();
    EXPECT_EQ(robot->state(), QProcess::Running) << "the standing player stays";
    robot->terminate();
    ASSERT_TRUE(robot->waitForFinished(60'000));
}

// Two servers for two domains, federated on 127.0.0.1: the host on one makes the table's room on
// its own conference service, and the guest on the other reaches it server to server; both play a
// whole game to the same end.
TEST(TwoServers, AHostAndAGuestOnTwoServersPlayAWholeGame) {
    // Not on the fixture: this test needs two servers with domains of their own, and it starts the
    // programs through StartOnline directly.
    ProsodyServer alpha(QStringLiteral("alpha.test")), beta(QStringLiteral("beta.test"));
    // Links the two before either is started; the accounts are added once both run.
    ProsodyServer::Federate(alpha, beta);
    for (ProsodyServer* s : {&alpha, &beta}) {
        const QString error = s->Start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    // The sense is the reverse of Start: there an empty text means success, here an empty result
    // means that no account was made.
    ASSERT_FALSE(alpha.AddUser(QStringLiteral("host")).isEmpty());
    ASSERT_FALSE(beta.AddUser(QStringLiteral("bea")).isEmpty());
    QTemporaryDir home;
    // Each program signs in at its own server, with that server's port and certificate authority.
    // The guest is never given alpha's port; it knows only the host's address.
    auto guest =
        StartOnline(beta, home, QStringLiteral("bea"), {"wait", "--from", "host@alpha.test", "--seats", "good"});
    auto host = StartOnline(alpha, home, QStringLiteral("host"),
                            {"host", "american", "--seats", "expert", "--invite", "bea@beta.test"});
    ASSERT_TRUE(host->waitForFinished(600'000));
    ASSERT_TRUE(guest->waitForFinished(600'000));
    const QStringList hostOut = QString::fromUtf8(host->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList guestOut = QString::fromUtf8(guest->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(host->exitCode(), 0) << host->readAllStandardError().toStdString();
    EXPECT_EQ(guest->exitCode(), 0) << guest->readAllStandardError().toStdString();
    const QRegularExpression finals(QStringLiteral("^final "));
    ASSERT_EQ(hostOut.filter(finals).size(), 2) << hostOut.join('\n').toStdString() << "\n"
                                                << guestOut.join('\n').toStdString();
    EXPECT_EQ(hostOut.filter(finals), guestOut.filter(finals));
    // The guest's own output must name a room on alpha's conference service. This shows that the
    // game went from one server to the other and was not played in a room on beta.
    EXPECT_FALSE(
        guestOut.filter(QRegularExpression(QStringLiteral("^table \\S+@conference\\.alpha\\.test$"))).isEmpty())
        << guestOut.join('\n').toStdString();
}

// Covers the two exit statuses: 1 when the server cannot be used, through a certificate or a
// refused login, and 2 when the command line is wrong.
TEST_F(OnlineProgram, FailuresEndWithStatusOneAndOneLine) {
    struct Case {
        const char* name;
        QString user;
        QString caFile;
        const char* message;
    };
    // bea's password file holds bea's password; "host" logging in as bea with it fails.
    const std::vector<Case> cases = {
        {"an unverified certificate", QStringLiteral("bea"), server->OtherCaFile(), "certificate does not verify"},
    };
    for (const Case& c : cases) {
        // The certificate authority's file is the only thing wrong in this case: address, account
        // and password file are bea's own.
        auto p = Start(c.user, {"wait", "--from", "host@localhost", "--seats", "good"}, c.caFile);
        ASSERT_TRUE(p->waitForFinished(120'000)) << c.name;
        EXPECT_EQ(p->exitCode(), 1) << c.name;
        const QStringList err = Lines(*p, QProcess::StandardError);
        // Exactly one line, checked before the text is read, since err[0] needs an element.
        ASSERT_EQ(err.size(), 1) << c.name << ": " << err.join('\n').toStdString();
        EXPECT_NE(err[0].indexOf(QLatin1String(c.message)), -1) << err[0].toStdString();
    }
    // A wrong password: another account's password file.
    auto p = std::make_unique<QProcess>();
    // Started without StartOnline, which always pairs a user with that user's own password file.
    // Here host signs in with bea's, so the server has to refuse it.
    p->start(QStringLiteral(VELKARO_ONLINE_PROGRAM),
             {"--server", QStringLiteral("127.0.0.1:%1").arg(server->Port()), "--ca-file", server->CaFile(), "--jid",
              "host@localhost", "--password-file", server->Folder() + "/bea.password", "wait", "--from", "x@localhost",
              "--seats", "good"});
    ASSERT_TRUE(p->waitForFinished(120'000));
    EXPECT_EQ(p->exitCode(), 1);
    const QStringList err = Lines(*p, QProcess::StandardError);
    ASSERT_EQ(err.size(), 1) << err.join('\n').toStdString();
    // Compared as a whole: the line names the account, and the next check makes sure that the
    // password tried is not in it.
    EXPECT_EQ(err[0].toStdString(), "velkaro-online: login refused for host@localhost");
    EXPECT_EQ(err[0].indexOf(server->PasswordOf(QStringLiteral("bea"))), -1);

    // Bad arguments: status 2.
    QProcess bad;
    // The word "dance" is no command, so the parser refuses the line. No server is named, as none
    // is needed for this answer.
    bad.start(QStringLiteral(VELKARO_ONLINE_PROGRAM), {"--jid", "a@b", "--password-file", "x", "dance"});
    ASSERT_TRUE(bad.waitForFinished(60'000));
    EXPECT_EQ(bad.exitCode(), 2);
}

}  // namespace
}  // namespace velkaro::online
