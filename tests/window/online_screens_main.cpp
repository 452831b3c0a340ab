// Two windows at a table on a private prosody, on the display of the environment (Xvfb), for
// looking at a table's game as a player sees it: a remote player's turn shown step by step, and
// the note of a guest whose connection was cut. Each moment is saved as a picture of the host's
// window in the folder given as the one argument. Not a test: it decides nothing.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>
#include <memory>

#include "game/rules.h"
#include "online/online_table.h"
#include "tests/prosody/prosody_server.h"
#include "tests/prosody/test_account.h"
#include "tests/window/tcp_proxy.h"
#include "window/card_widgets.h"
#include "window/online_connection.h"
#include "window/online_game.h"
#include "window/yatzy.h"

using namespace velkaro;
using velkaro::testing::WaitUntil;

namespace {

// Members go in reverse order: the pending table first, then the window whose client it was built
// on, then the folder holding that window's configuration.
struct Seat {
    QTemporaryDir dir;
    std::unique_ptr<TForm1> window;
    // Set from the making of the table until HandOver moves it into the window, and null again
    // from then on.
    std::unique_ptr<online::OnlineTable> pending;
};

// Call this only once pending is set, since the connection is made on that table. The lambda keeps
// a reference to the seat, so the seat must stay in place; with the window as context, the
// connection ends when the window does.
void HandOver(Seat& s) {
    QObject::connect(s.pending.get(), &online::OnlineTable::happened, s.window.get(),
                     [&s](const online::TableEvent& e) {
                         // A later seat list finds pending already moved away; without the second
                         // check the window would be given a null table.
                         if (e.kind == online::TableEvent::Kind::SeatList && s.pending)
                             s.window->PlayOnline(std::move(s.pending));
                     });
}

// The widget must exist: findChild gives null for a name it does not find, and rect() is called on
// it at once.
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// The screen as it stands (both windows, the players' windows and the notes).
bool Save(QWidget* window, const QString& path) {
    // Window id 0 grabs the whole screen, so the window passed in only chooses which screen.
    const bool ok = window->screen()->grabWindow(0).save(path);
    std::cout << (ok ? "saved " : "could not save ") << path.toStdString() << std::endl;
    return ok;
}

[[noreturn]] void Fail(const char* what) {
    std::cerr << "online_screens: " << what << std::endl;
    std::exit(1);
}

}  // namespace

// There is no app.exec() here: the program relies on the loop inside WaitUntil to serve the
// network and the windows. Each step waits for the state the next one needs, and a wait that runs
// out ends the program with status 1.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    if (argc != 2) Fail("usage: online_screens FOLDER");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    velkaro::testing::ProsodyServer server;
    // Start returns an empty string on success. The temporary byte array lives until the call to
    // Fail is over, so the pointer into it stays valid.
    if (const QString error = server.Start(); !error.isEmpty()) Fail(error.toUtf8().constData());
    server.AddUser(QStringLiteral("anna"));
    server.AddUser(QStringLiteral("bo"));
    // Needs the port of the started server. Declared before the seats, the proxy and the server
    // outlive both windows.
    velkaro::testing::TcpProxy proxy(server.Port());

    Seat anna, bo;
    for (Seat* s : {&anna, &bo}) {
        s->window = std::make_unique<TForm1>(nullptr, s->dir.filePath(QStringLiteral("Velkaro.ini")), QString());
        s->window->show();
    }
    bo.window->move(640, 0);
    anna.window->move(0, 0);
    anna.window->Online().SignIn(velkaro::testing::AccountOf(server, QStringLiteral("anna")));
    // Only Bo goes through the proxy, so cutting it later leaves Anna connected to show the note.
    bo.window->Online().SignIn(velkaro::testing::AccountOf(server, QStringLiteral("bo"), proxy.Port()));
    if (!WaitUntil([&] {
            return anna.window->Online().CurrentState() == OnlineConnection::State::Online &&
                   bo.window->Online().CurrentState() == OnlineConnection::State::Online;
        }))
        Fail("no sign-in");
    online::XmppClient& bc = bo.window->Online().Client();
    // Connected before Anna creates the room, so that the invitation finds a listener.
    QObject::connect(&bc, &online::XmppClient::invited, [&](const QString& room, const QString& from) {
        // Another invitation must not replace a table that is waiting or being played.
        if (bo.pending || bo.window->AtTable()) return;
        bo.pending = std::make_unique<online::OnlineTable>(bc, from);
        HandOver(bo);
        online::OnlineTable* t = bo.pending.get();
        // The raw pointer stays good after the hand-over, because moving the unique_ptr changes
        // the owner and not the object. As context it also ends this connection with the table.
        QObject::connect(&bc, &online::XmppClient::roomJoined, t, [t] {
            t->Join({online::SeatSpec{SeatKind::Person, "Bo", ""}});
        });
        bc.JoinRoom(room);
    });
    online::XmppClient& ac = anna.window->Online().Client();
    anna.pending = std::make_unique<online::OnlineTable>(ac, ac.Self());
    HandOver(anna);
    online::OnlineTable* host = anna.pending.get();
    // Connected before CreateRoom, as Open has to wait until the room is entered.
    QObject::connect(&ac, &online::XmppClient::roomJoined, host, [host] {
        host->Open(RuleSet::Swedish, {QStringLiteral("bo@localhost")},
                   {online::SeatSpec{SeatKind::Person, "Anna", ""}});
    });
    ac.CreateRoom(server.Conference(), {QStringLiteral("bo@localhost")});
    // AtTable is asked first, so TableGame is used only once the window has taken its table.
    const auto playing = [](Seat& s) {
        return s.window->AtTable() && s.window->TableGame()->Table().CurrentPhase() == online::Table::Phase::Playing;
    };
    if (!WaitUntil([&] { return playing(anna) && playing(bo); })) Fail("the game does not start");

    // Anna's turn: a throw and Chance.
    Click(anna.window->findChild<QPushButton*>(QStringLiteral("Throw")));
    if (!WaitUntil([&] { return anna.window->State().Thrown && bo.window->State().Thrown; })) Fail("no throw");
    Click(anna.window->findChild<ScoreCell*>(QStringLiteral("PoangChans")));
    // Players count from 1: with Anna seated first and Bo second, 2 means that the booking has
    // passed the turn to Bo at both windows.
    if (!WaitUntil([&] { return anna.window->State().CurrentPlayer == 2 && bo.window->State().CurrentPlayer == 2; }))
        Fail("no booking");
    auto* line = bo.window->findChild<QLineEdit*>(QStringLiteral("ChatLine"));
    QTest::keyClicks(line, QStringLiteral("My turn, <b>watch</b> this"));
    QTest::keyClick(line, Qt::Key_Return);
    // Bo's turn, seen on Anna's window: a throw, two dice held.
    Click(bo.window->findChild<QPushButton*>(QStringLiteral("Throw")));
    if (!WaitUntil([&] { return anna.window->State().Thrown && bo.window->State().Thrown; })) Fail("no throw of Bo's");
    Click(bo.window->findChild<DieImage*>(QStringLiteral("DiceImage1")));
    Click(bo.window->findChild<DieImage*>(QStringLiteral("DiceImage2")));
    // The dice were clicked in Bo's window but are looked for in Anna's, which shows that the
    // holds have crossed the table.
    if (!WaitUntil([&] { return anna.window->State().Held[1] && anna.window->State().Held[2]; })) Fail("no holds");
    // The condition is never true, so this runs for its full limit while events are handled; the
    // result is of no interest.
    WaitUntil([] { return false; }, 500);  // the last frame drawn
    Save(anna.window.get(), folder + QStringLiteral("/online-remote-turn.png"));

    // Bo's connection cut: Anna's note counts down.
    proxy.Cut();
    // The prefix matches while the countdown shows 4:59 down to 4:00, so a note still at 5:00 is
    // waited past.
    if (!WaitUntil([&] {
            return anna.window->TableGame()->NoteText().startsWith(
                QStringLiteral("Bo lost the connection; waiting 4:"));
        }))
        Fail("no note of the lost connection");
    WaitUntil([] { return false; }, 500);
    Save(anna.window.get(), folder + QStringLiteral("/online-reconnect.png"));
    proxy.Open();
    // Nothing signs Bo in again here: his window has to come back by itself once the proxy is
    // open, and Anna's note going empty is taken as the sign of it.
    if (!WaitUntil([&] { return anna.window->TableGame()->NoteText().isEmpty(); })) Fail("no rejoin");
    std::cout << "rejoined" << std::endl;
    return 0;
}
