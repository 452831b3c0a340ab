// velkaro-online: computer seats at an online table, without a window (see command_line.h and
// the manual page velkaro-online(6)). One line per event on stdout; at the end one line per seat,
// "final SEAT NAME TOTAL". Exit status 0 at the game's end, 1 after one line on stderr for a
// connection, TLS, login or protocol failure, 2 for bad arguments.

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <memory>
#include <thread>

#include "config/configuration.h"
#include "config/ini_file.h"
#include "online/auto_player.h"
#include "online/command_line.h"
#include "online/online_table.h"
#include "online/standing_player.h"
#include "online/xmpp_client.h"
#include "strategy/command_line.h"
#include "strategy/names.h"
#include "strategy/quick_estimate.h"
#include "strategy/strategy.h"

using namespace velkaro;
using namespace velkaro::online;

namespace {

void Say(const std::string& line) { std::cout << line << std::endl; }

// Ends the process through std::exit, which does not unwind the stack: the Client in main is not
// destroyed, so a table computation still running is not waited for.
[[noreturn]] void Fail(const std::string& line) {
    std::cerr << "velkaro-online: " << line << std::endl;
    std::exit(1);
}

// The computer's pause: --speed, else the settings' ComputerSpeed (Normal when unset).
ComputerSpeed SpeedOf(const OnlineCommand& c) {
    if (c.speed) return *c.speed;
    // The 1 passed here is what an unset entry reads as, and it lies inside the range that the
    // next line checks.
    const int stored = IniFile(ConfigurationFilePath()).ReadInteger("Settings", "ComputerSpeed", 1);
    // The range is checked before the cast because the settings file can hold any integer: a
    // stored -1 gives Normal instead of an enumerator that does not exist.
    return stored >= 0 && stored < kComputerSpeedCount ? static_cast<ComputerSpeed>(stored) : ComputerSpeed::Normal;
}

// Plays one table, from login to the final scores. The signals of XmppClient and OnlineTable
// arrive on the Qt event loop, and each change of the table may start step_, whose timeout lets
// player_ act. The engine computes on preparing_, and its results come back as queued calls, so
// player_ and table_ are touched on the main thread alone.
class Client : public QObject {
public:
    // Attaches every handler before Connect is called. A failed login, a failed room or a lost
    // connection ends the process here, while a declined invitation is just printed.
    Client(const OnlineCommand& c, XmppAccount account)
        : command_(c),
          client_(loop_),
          pause_(static_cast<int>(StepPause(SpeedOf(c)).count())),
          engine_(strategy::DefaultCacheFolder()) {
        // One firing for each start: a step does not repeat by itself and needs a new call of
        // Schedule.
        step_.setSingleShot(true);
        connect(&step_, &QTimer::timeout, this, [this] { Step(); });
        connect(&client_, &XmppClient::failed, this, [](const QString& why) { Fail(why.toStdString()); });
        connect(&client_, &XmppClient::roomFailed, this, [](const QString& why) { Fail(why.toStdString()); });
        connect(&client_, &XmppClient::disconnected, this, [this] {
            if (!over_) Fail("the connection to the server was lost");
        });
        connect(&client_, &XmppClient::connected, this, [this] { Connected(); });
        connect(&client_, &XmppClient::declined, this,
                [](const QString& who) { Say("declined " + who.toStdString()); });
        client_.Connect(account);
    }
    // The thread uses engine_, command_ and this object, so it must end before the members are
    // destroyed. Destroying a std::thread that is still joinable would also terminate the process.
    ~Client() override {
        if (preparing_.joinable()) preparing_.join();
    }

private:
    // Gives one seat for each kind on the command line, in that order; a kind named twice gives
    // two seats.
    std::vector<SeatSpec> Seats() const {
        std::vector<SeatSpec> seats;
        for (SeatKind k : command_.seats) seats.push_back(SeatSpec{k, "", ""});
        return seats;
    }

    // Runs once per process, because XmppClient reports a later login as reconnected. The room
    // handlers attached in here are therefore not doubled. The three branches are hosting,
    // returning after a crash and waiting for an invitation.
    void Connected() {
        Say("connected " + client_.Self().toStdString());
        if (command_.host) {
            const QString host = client_.Self();
            // The table must exist before the room is asked for, since the roomJoined handler
            // below uses table_ without a test.
            MakeTable(host);
            QStringList invitees;
            for (const auto& who : command_.invite) invitees << QString::fromStdString(who);
            // An empty service is allowed: the connection then searches the account's own server
            // for one.
            const QString service =
                QString::fromStdString(IniFile(ConfigurationFilePath()).ReadText("Online", "ConferenceService", ""));
            // For a host this signal comes at the end of the whole chain, after the room is
            // configured, the members are entered and the invitations are sent. The "invited"
            // lines are therefore printed after the fact.
            connect(&client_, &XmppClient::roomJoined, this, [this, invitees](const QString& room) {
                Say("table " + room.toStdString());
                for (const QString& who : invitees) Say("invited " + who.toStdString());
                table_->Open(command_.rules, invitees, Seats());
            });
            // The rule set is known already, so the computation can use the time that making the
            // room takes.
            Prepare(command_.rules);
            client_.CreateRoom(service, invitees);
        } else if (command_.rejoin) {
            // Back at the table after a crash: the move log, from the machines still there,
            // gives this account its seats and the game as it stands.
            const QString room = QString::fromStdString(command_.room);
            Say("rejoining " + room.toStdString());
            // The rules are still unknown at this point; Prepare follows from the Rejoined event,
            // once the log has been replayed.
            MakeTable(QString::fromStdString(command_.from));
            connect(&client_, &XmppClient::roomJoined, this, [this](const QString& r) {
                Say("table " + r.toStdString());
                table_->Rejoin();
            });
            // Gone after the end is the host's close, which may come before this program's own.
            connect(&client_, &XmppClient::roomGone, this, [this] {
                if (!over_) Fail("the table is gone");
            });
            client_.JoinRoom(room);
        } else {
            Say("waiting for an invitation from " + command_.from);
            // A table that dies before its start: nobody is left to start it.
            connect(&client_, &XmppClient::roomGone, this, [this] {
                if (!over_) Fail("the table is gone: " + command_.from + " has closed it");
            });
            connect(&client_, &XmppClient::occupantLeft, this, [this](const QString& who) {
                // Before the invitation there is no table_, and once the lobby is over a departing
                // host no longer ends the program here. The comparison ignores case because the
                // room's addresses arrive in lower case while the argument stands as it was typed.
                if (table_ && table_->table().CurrentPhase() == Table::Phase::Lobby &&
                    who.compare(QString::fromStdString(command_.from), Qt::CaseInsensitive) == 0)
                    Fail(command_.from + " left the table before the start");
            });
            connect(&client_, &XmppClient::invited, this, [this](const QString& room, const QString& from) {
                // The first matching invitation wins: with table_ set, a repeated one is ignored,
                // so the roomJoined handler below is attached once. The argument is lowered
                // because the inviter's address comes in lower case.
                if (table_ || from != QString::fromStdString(command_.from).toLower()) return;
                Say("invited to " + room.toStdString() + " by " + from.toStdString());
                MakeTable(from);
                connect(&client_, &XmppClient::roomJoined, this, [this](const QString& r) {
                    Say("table " + r.toStdString());
                    table_->Join(Seats());
                });
                client_.JoinRoom(room);
            });
        }
    }

    // Joins the table to this object: happened is printed by Event, and changed may start the next
    // step. It is called before the room is entered, so that nothing the table reports goes
    // unheard.
    void MakeTable(const QString& host) {
        table_ = std::make_unique<OnlineTable>(client_, host);
        connect(table_.get(), &OnlineTable::happened, this, [this](const TableEvent& e) { Event(e); });
        connect(table_.get(), &OnlineTable::changed, this, [this] { Schedule(); });
    }

    // The engine's table for the rule set, computed (or loaded) on a thread of its own so that
    // the connection and the reveals go on meanwhile. Until it is ready the quick estimate plays,
    // made first: a turn at the table has a bound, which a first computation could outlast.
    void Prepare(RuleSet rules) {
        // The thread stays joinable until the destructor joins it, even after its work is done. So
        // the first rule set wins, and a later call, such as the one from a host's own seat list,
        // does nothing.
        if (preparing_.joinable()) return;
        rules_ = rules;
        Say("preparing the computer's tables for " + std::string(strategy::RuleSetName(rules)));
        preparing_ = std::thread([this, rules] {
            if (!engine_.Ready(rules)) {
                auto made = strategy::QuickEstimate::Make(rules);
                if (made) {
                    // Shared, because the advice function below has to be copyable and must keep
                    // the estimate alive for as long as the player uses it.
                    auto estimate = std::make_shared<const strategy::QuickEstimate>(std::move(*made));
                    QMetaObject::invokeMethod(
                        this,
                        [this, estimate] {
                            // The estimate fills an empty place and does not replace a player that
                            // is already there.
                            if (player_) return;
                            player_ = std::make_unique<AutoPlayer>(
                                [estimate](const strategy::Position& p) { return estimate->Advise(p); }, 1);
                            // The turn may have come while there was no player, when Schedule
                            // returned without starting the timer; nothing else need call it
                            // again.
                            Schedule();
                        },
                        Qt::QueuedConnection);
                }
            }
            // A master seat plays to win: the chance is prepared beside the table.
            const bool master =
                std::find(command_.seats.begin(), command_.seats.end(), SeatKind::Master) != command_.seats.end();
            if (master)
                engine_.PrepareChance(rules);
            else
                engine_.Prepare(rules);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Takes the place of the estimate's player without a test. This runs on the
                    // same thread as Step, so a player is not exchanged in the middle of its step.
                    player_ =
                        std::make_unique<AutoPlayer>(players::AdviceOf(engine_), players::ToWinAdviceOf(engine_), 1);
                    Schedule();
                },
                Qt::QueuedConnection);
        });
    }

    void Event(const TableEvent& e) {
        using K = TableEvent::Kind;
        switch (e.kind) {
            case K::SeatList: {
                const Table& t = table_->table();
                std::string line = "seats " + e.text;
                // Seats are printed counting from 1, so index 0 appears as seat 1.
                for (std::size_t i = 0; i < t.Seats().size(); ++i) {
                    const SeatSpec& s = t.Seats()[i].spec;
                    line += "; " + std::to_string(i + 1) + " " + SeatLabel(s.name, s.kind) + " of " + s.owner;
                }
                Say(line);
                // This is where a waiting machine learns the rules. A name that RuleSetNamed does
                // not know starts no computation.
                if (auto rules = strategy::RuleSetNamed(e.text)) Prepare(*rules);
                break;
            }
            case K::Started:
                Say("started " + e.text);
                break;
            case K::Move:
                Say("move " + e.text);
                break;
            case K::Dice:
                Say("dice " + e.text);
                break;
            case K::Left:
                Say("left " + e.machine + ": " + e.text);
                break;
            case K::Away:
                Say("away " + e.machine + ": " + e.text);
                break;
            case K::Dropped:
                Say("dropped " + e.machine + ": " + e.text);
                break;
            case K::Refused:
                // The phase tells the two cases apart: if this table itself stands refused the
                // program ends with status 1, otherwise the refusal is an event line like the
                // others.
                if (table_->table().CurrentPhase() == Table::Phase::Refused) Fail(e.text);
                Say("refused " + e.machine + ": " + e.text);
                break;
            case K::Reconnecting:
                Say("reconnecting " + e.text);
                break;
            case K::Chat:  // one line: a chat line carries no control characters
                Say("chat " + e.machine + ": " + e.text);
                break;
            case K::Rejoined:
                Say("rejoined " + e.machine + ": " + e.text);
                // A new process learns the rule set from the log it replayed.
                if (e.machine == client_.Self().toStdString()) Prepare(table_->table().State().ActiveRules);
                break;
            case K::LogRefused:
                Fail("log refused from " + e.machine + ": " + e.text);
                break;
            case K::GameOver:
                // Set before Close, because closing can make the room vanish or the connection
                // drop, and those handlers treat either as a failure while over_ is false.
                over_ = true;
                for (const FinalLine& f : table_->table().Finals())
                    Say("final " + std::to_string(f.seat) + " " + f.name + " " + std::to_string(f.total));
                // A host stays until the others have seen the end, and takes the room away.
                connect(table_.get(), &OnlineTable::closed, this,
                        [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); });
                // Called last, after the scores are printed and closed has its handler. That
                // handler exits through a zero timer, so the signal has returned before the event
                // loop is told to stop.
                table_->Close();
                break;
        }
    }

    // Can be called at any time and as often as wished. While a step is waiting it does nothing,
    // so a run of changes cannot keep pushing the step back.
    void Schedule() {
        if (!player_ || !table_ || step_.isActive() || !table_->table().ReadyToMove()) return;
        step_.start(pause_);
    }

    void Step() {
        // Tested again because the timer fires a pause later than the checks in Schedule.
        if (player_ && table_) player_->Step(table_->table());
    }

    OnlineCommand command_;
    // Declared before client_, which holds a reference to it: members are destroyed in reverse
    // order, and the client's destructor still needs a running loop.
    XmppLoop loop_;
    XmppClient client_;
    // Milliseconds between the moment the table is ready for a move and the step that makes it.
    int pause_;
    strategy::Engine engine_;
    std::thread preparing_;
    RuleSet rules_ = RuleSet::American;
    bool over_ = false;
    std::unique_ptr<AutoPlayer> player_;
    // Declared after client_, so it goes first and does not outlive the client it was built on.
    std::unique_ptr<OnlineTable> table_;
    QTimer step_;
};

}  // namespace

// Arguments are parsed before Qt starts, so a bad command line costs no more than the usage text.
// The password file is read next, and then either the standing player or a single Client runs in
// the event loop.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = ParseOnlineCommand(args);
    if (const auto* bad = std::get_if<BadOnlineArguments>(&parsed)) {
        std::cerr << "velkaro-online: " << bad->message << "\n"
                  << "usage: velkaro-online [--server HOST:PORT] [--ca-file FILE] [--speed slow|normal|fast|instant]\n"
                     "         --jid ADDRESS --password-file FILE COMMAND\n"
                     "  host RULES --seats KIND[,KIND...] --invite ADDRESS[,ADDRESS...]\n"
                     "  wait --from ADDRESS --seats KIND[,KIND...]\n"
                     "  rejoin ROOM --from ADDRESS\n"
                     "  serve --seats KIND[,KIND...] --allow ADDRESS[,ADDRESS...] [--max-tables N]\n";
        return 2;
    }
    const OnlineCommand& command = std::get<OnlineCommand>(parsed);
    QCoreApplication app(argc, argv);
    QFile file(QString::fromStdString(command.passwordFile));
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "velkaro-online: cannot read the password file: " << file.errorString().toStdString() << "\n";
        return 2;
    }
    // Takes the first line, from at most 1024 bytes, and drops one carriage return at its end:
    // "abc\r\nnote" gives "abc". A file without a newline is used as it stands.
    QByteArray secret = file.read(1024);
    const qsizetype end = secret.indexOf('\n');
    if (end >= 0) secret.truncate(end);
    if (secret.endsWith('\r')) secret.chop(1);
    XmppAccount account;
    account.jid = QString::fromStdString(command.jid);
    account.password = QString::fromUtf8(secret);
    // account.password holds its own converted text by now, so overwriting these bytes does not
    // alter it.
    secret.fill('\0');
    account.host = QString::fromStdString(command.server);
    account.port = static_cast<quint16>(command.port);
    account.caFile = QString::fromStdString(command.caFile);
    // The standing player gets the same Say and Fail as the single client, so its output and exit
    // status follow the same form.
    if (command.serve) {
        StandingPlayer standing(command, account, static_cast<int>(StepPause(SpeedOf(command)).count()), &Say,
                                [](const std::string& why) { Fail(why); });
        account.password.fill(QLatin1Char('\0'));
        return app.exec();
    }
    // Lives on main's stack and is declared after app, so it is destroyed while the application
    // object still exists.
    Client client(command, account);
    account.password.fill(QLatin1Char('\0'));
    return app.exec();
}
