// The host's dialog with the account's contacts, on the display of the environment (Xvfb), for
// looking at it as a player sees it: contacts online and offline, one asked; a request to be a
// contact as a note under the card; a decline and another address invited; Start naming who is
// left out. Each moment is saved as a picture of the screen in the folder given as the one
// argument. Not a test: it decides nothing.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <iostream>
#include <memory>

#include "game/rules.h"
#include "online/online_table.h"
#include "tests/prosody/prosody_server.h"
#include "window/card_widgets.h"
#include "window/online_connection.h"
#include "window/online_game.h"
#include "window/online_lobby.h"
#include "window/yatzy.h"

using namespace velkaro;
using velkaro::testing::WaitUntil;

namespace {

online::XmppAccount Account(const velkaro::testing::ProsodyServer& server, const QString& name) {
    online::XmppAccount a;
    a.jid = name + QStringLiteral("@localhost");
    a.password = server.PasswordOf(name);
    a.host = QStringLiteral("127.0.0.1");
    a.port = server.Port();
    a.caFile = server.CaFile();
    return a;
}

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// Grabs window 0, the whole screen, so other windows in view are in the picture too; the window
// passed only selects the screen. A failed save is printed and returned, and does not end the run.
bool Save(QWidget* window, const QString& path) {
    // The condition never holds, so this waits out the whole limit.
    WaitUntil([] { return false; }, 500);  // the last frame drawn
    const bool ok = window->screen()->grabWindow(0).save(path);
    std::cout << (ok ? "saved " : "could not save ") << path.toStdString() << std::endl;
    return ok;
}

[[noreturn]] void Fail(const char* what) {
    std::cerr << "host_dialog_screens: " << what << std::endl;
    std::exit(1);
}

// One player's program: a main window with a settings folder of its own, so several can run in one
// process. The constructor returns only once the account is online; otherwise the run ends.
struct Machine {
    Machine(velkaro::testing::ProsodyServer& server, const QString& name) {
        window = std::make_unique<TForm1>(nullptr, dir.filePath(QStringLiteral("Velkaro.ini")), QString());
        window->show();
        window->Online().SignIn(Account(server, name));
        if (!WaitUntil([&] { return window->Online().CurrentState() == OnlineConnection::State::Online; }))
            Fail("no sign-in");
    }
    // Empty when no note is up, which lets the waits below test for one without a null check.
    QString Note() { return window->Lobby().Note() ? window->Lobby().Note()->Text->text() : QString(); }
    // Declared before the window, so the folder exists when the window is given its settings path
    // and is removed only after the window is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<TForm1> window;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    // Checked after QApplication has taken Qt's own options, such as -platform, out of argc and
    // argv.
    if (argc != 2) Fail("usage: host_dialog_screens FOLDER");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    velkaro::testing::ProsodyServer server;
    if (const QString error = server.Start(); !error.isEmpty()) Fail(error.toUtf8().constData());
    // Dag gets an account but never a Machine, so the request to him stays unanswered.
    for (const char* name : {"anna", "bo", "cy", "dag"}) server.AddUser(QString::fromLatin1(name));

    // Declared after the server, so both windows are destroyed before it.
    Machine anna(server, QStringLiteral("anna")), bo(server, QStringLiteral("bo"));
    anna.window->move(0, 0);
    bo.window->move(700, 0);
    // Cy accepts Anna and goes; Dag is asked and has not answered.
    {
        // Cy lives only in this block: his window goes at its end, which leaves Anna an accepted
        // contact who is offline. Acceptance takes two steps, Cy's click and then Anna's on the
        // request that comes back.
        Machine cy(server, QStringLiteral("cy"));
        anna.window->Online().Client().AddContact(QStringLiteral("cy@localhost"));
        if (!WaitUntil([&] { return !cy.Note().isEmpty(); })) Fail("no request at cy");
        Click(cy.window->Lobby().Note()->First);
        if (!WaitUntil([&] { return !anna.Note().isEmpty(); })) Fail("no request back at anna");
        Click(anna.window->Lobby().Note()->First);
    }
    anna.window->OnlinePlay();
    HostDialog* dialog = anna.window->Lobby().HostWindow();
    if (!dialog) Fail("no host's dialog");
    dialog->move(0, 0);
    QTest::keyClicks(dialog->ContactAddress, QStringLiteral("bo@localhost"));
    Click(dialog->AddContact);
    // Typed keys are added to what the field holds, so this relies on the click on AddContact
    // having emptied it.
    QTest::keyClicks(dialog->ContactAddress, QStringLiteral("dag@localhost"));
    Click(dialog->AddContact);
    if (!WaitUntil([&] { return !bo.Note().isEmpty(); })) Fail("no request at bo");
    Save(bo.window.get(), folder + QStringLiteral("/contact-request.png"));
    Click(bo.window->Lobby().Note()->First);
    if (!WaitUntil([&] { return !anna.Note().isEmpty(); })) Fail("no request back at anna");
    Click(anna.window->Lobby().Note()->First);
    // Three rows are Bo, Cy and Dag. Only Bo still has a window running, so an online first row is
    // his, and the selection of row 0 below picks him.
    if (!WaitUntil([&] {
            return dialog->Contacts->topLevelItemCount() == 3 &&
                   dialog->Contacts->topLevelItem(0)->text(1) == QStringLiteral("online");
        }))
        Fail("no contacts");
    dialog->Players->Count->setValue(2);
    dialog->Players->Names[0]->setText(QStringLiteral("Anna"));
    dialog->Contacts->setCurrentItem(dialog->Contacts->topLevelItem(0));
    Save(dialog, folder + QStringLiteral("/host-contacts.png"));

    // Bo invited by a click, declines; Cy invited from the same dialog, Bo again, who joins.
    Click(dialog->InviteContact);
    if (!WaitUntil([&] { return bo.Note().contains(QStringLiteral("invites you")); })) Fail("no invitation");
    Click(bo.window->Lobby().Note()->Second);
    // The first invitation is settled before Bo is invited again, since the wait for the second
    // looks for the same words in his note.
    if (!WaitUntil([&] { return dialog->Invitees->topLevelItem(0)->text(1) == QStringLiteral("declined"); }))
        Fail("no decline");
    // Cy's window is gone, so this invitation stays open and gives Start somebody to name as left
    // out.
    QTest::keyClicks(dialog->Address, QStringLiteral("cy@localhost"));
    Click(dialog->Invite);
    QTest::keyClicks(dialog->Address, QStringLiteral("bo@localhost"));
    Click(dialog->Invite);
    if (!WaitUntil([&] { return bo.Note().contains(QStringLiteral("invites you")); })) Fail("no second invitation");
    Click(bo.window->Lobby().Note()->First);
    if (!WaitUntil([&] { return bo.window->Lobby().GuestWindow() != nullptr; })) Fail("no guest's dialog");
    bo.window->Lobby().GuestWindow()->Players->Count->setValue(1);
    bo.window->Lobby().GuestWindow()->Players->Names[0]->setText(QStringLiteral("Bo"));
    Click(bo.window->Lobby().GuestWindow()->Join);
    // Start becoming enabled is the sign that Bo's join has reached the host.
    if (!WaitUntil([&] { return dialog->Start->isEnabled(); })) Fail("no join");
    Click(dialog->Start);
    Save(dialog, folder + QStringLiteral("/host-left-out.png"));
    // The first click brought up the notice just saved; this one starts the game without Cy.
    Click(dialog->Start);

    // The game played to its end by clicks, the end's dialogs accepted: the host's standings.
    const auto playing = [](Machine& m) {
        // AtTable comes first so that TableGame is not used by a window without a table.
        return m.window->AtTable() && m.window->TableGame()->Table().CurrentPhase() == online::Table::Phase::Playing;
    };
    if (!WaitUntil([&] { return playing(anna) && playing(bo); })) Fail("the game does not start");
    QTimer closer;
    // A modal dialog holds up the clicks until it is closed. The timer also fires inside a
    // dialog's own event loop, and the cast gives null when no modal dialog is open.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->accept();
    });
    closer.start(50);
    // Each pass plays one turn in whichever window has it: one throw, then one booking. Both
    // windows must see the end, as one may learn of it later than the other.
    while (!anna.window->State().GameOver || !bo.window->State().GameOver) {
        Machine* mover = nullptr;
        if (!WaitUntil([&] {
                for (Machine* m : {&anna, &bo})
                    if (m->window->TableGame()->LocalTurn()) mover = m;
                // Ends the wait either with a mover or with the game over in both windows; the
                // second case leaves mover null and breaks the loop.
                return mover != nullptr || (anna.window->State().GameOver && bo.window->State().GameOver);
            }))
            Fail("nobody's turn");
        if (!mover) break;
        TForm1& w = *mover->window;
        // Kept from before the throw to recognise the booking by. The host has two seats, so the
        // turn can pass within one window, where only the player number changes.
        const int player = w.State().CurrentPlayer;
        Click(w.findChild<QPushButton*>(QStringLiteral("Throw")));
        if (!WaitUntil([&] { return w.State().Thrown; })) Fail("no throw");
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto category = static_cast<Category>(c);
            // Takes the first category in enum order that is on the card and still free in column
            // 1, whatever it scores: once category 0 is filled, the player's next turn moves on to
            // the next free one.
            if (!OnCard(w.State().ActiveRules, category) || !w.State().CellFree(category, 1, player)) continue;
            const auto& cell = InfoOf(category).cell;
            Click(w.findChild<ScoreCell*>(QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()))));
            break;
        }
        // GameOver is tested as well because the last booking need not hand the turn to another
        // player.
        if (!WaitUntil([&] { return w.State().CurrentPlayer != player || w.State().GameOver; })) Fail("no booking");
    }
    QWidget* standings = nullptr;
    if (!WaitUntil([&] {
            // Matched by class name and by parent, so that a standings window belonging to Bo is
            // not taken for the host's.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("velkaro::StandingsWindow") && w->parent() == anna.window.get() && w->isVisible())
                    standings = w;
            return standings != nullptr;
        }))
        Fail("no standings");
    Save(standings, folder + QStringLiteral("/host-standings.png"));
    Click(standings->findChild<QPushButton*>(QStringLiteral("StandingsPlayAgain")));
    if (!WaitUntil([&] { return bo.Note().contains(QStringLiteral("rematch")); })) Fail("no rematch");
    Save(bo.window.get(), folder + QStringLiteral("/rematch-note.png"));
    return 0;
}
