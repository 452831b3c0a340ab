// Hosting and joining a table through two main windows in one program, each with its own
// configuration and account, on a private prosody: the host's dialog, the guest's invitation note,
// the seats chosen at each machine, and the hand-over of the table to each window. Also what the
// lobby reads from outside: the invitation's text and the addresses typed.

#include "window/online_lobby.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "online/online_table.h"
#include "tests/prosody/prosody_server.h"
#include "tests/prosody/shared_server.h"
#include "tests/prosody/test_account.h"
#include "tests/window/manual_step_timer.h"
#include "window/online_connection.h"
#include "window/yatzy.h"

namespace velkaro {
namespace {

using online::SeatSpec;
using online::Table;
using testing::ProsodyServer;
using testing::WaitUntil;

// Each of the five rule sets has to survive the round trip: InvitationReason writes it into a text
// and InvitationRules must read the same value back out.
TEST(Invitation, OnlyAKnownRuleSetWordIsTakenFromItsText) {
    for (RuleSet rules : {RuleSet::Swedish, RuleSet::American, RuleSet::Kismet, RuleSet::Maxi, RuleSet::Triple})
        EXPECT_EQ(InvitationRules(InvitationReason(rules)), rules);
    // The match has to be exact. "Swedish" fails for its capital, "swedish " for the trailing
    // blank, "swedish<b>" for the markup after the word, and the word repeated four times although
    // it begins with a known one. A text that does not fit gives nullopt, not a default rule set.
    for (const char* text :
         {"", "A Velkaro table", "A Velkaro table of ", "A Velkaro table of chess", "A Velkaro table of Swedish",
          "A Velkaro table of swedish ", "A Velkaro table of swedish<b>", "<b>A Velkaro table of swedish</b>",
          "Come and play swedish", "A Velkaro table of swedishswedishswedishswedish"})
        EXPECT_EQ(InvitationRules(QString::fromUtf8(text)), std::nullopt) << text;
}

TEST(Invitation, AddressesAreBareAndTheNameIsTheLocalPart) {
    // A domain without a dot passes, which the fixture's own accounts at localhost need, and so
    // does an internationalised domain in its xn-- form.
    for (const char* good : {"anna@example.org", "bo@localhost", "a.b-c_d@xn--bcher-kva.example"})
        EXPECT_TRUE(IsBareAddress(QString::fromUtf8(good))) << good;
    for (const char* bad :
         {"", "anna", "@example.org", "anna@", "anna@example.org/phone", "an na@example.org", "anna@@example.org",
          "a@b@c", "anna@example.org.", "anna@.org", "<anna>@example.org", "an'na@example.org", "anna@exa\nmple.org"})
        EXPECT_FALSE(IsBareAddress(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(MachineName(QStringLiteral("anna@example.org")), QStringLiteral("anna"));
    // A long local part is cut: 40 characters in, 30 out.
    EXPECT_EQ(MachineName(QString(40, QLatin1Char('x')) + QStringLiteral("@example.org")).size(), 30);
}

// One main window over its own configuration, signed in to the fixture's server as `name`.
struct Player {
    Player(ProsodyServer& server, const QString& name) {
        EXPECT_TRUE(dir.isValid());
        window = std::make_unique<TForm1>(nullptr, dir.filePath(QStringLiteral("Velkaro.ini")), QString());
        window->SetComputerTimer(std::make_unique<testing::ManualStepTimer>());
        window->show();
        const online::XmppAccount account = testing::AccountOf(server, name);
        window->Lobby().SetHandOver([this](std::unique_ptr<online::OnlineTable> t) {
            phaseAtHandOver = t->table().CurrentPhase();
            table = std::move(t);
        });
        window->Online().SignIn(account);
        EXPECT_TRUE(WaitUntil([this] { return window->Online().CurrentState() == OnlineConnection::State::Online; }))
            << name.toStdString() << " did not sign in";
    }
    ~Player() {
        table.reset();
        // A table the lobby let go (deleteLater) goes now, while the connection it holds is still
        // there: the test's loop (processEvents) deletes nothing later, and its timer would outlive
        // the connection into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
    }
    OnlineLobby& Lobby() { return window->Lobby(); }
    QString NoteText() { return Lobby().Note() ? Lobby().Note()->Text->text() : QString(); }

    QTemporaryDir dir;
    std::unique_ptr<TForm1> window;
    std::unique_ptr<online::OnlineTable> table;  // as handed over
    // Starts at a phase other than the Committing that the tests expect, so a hand-over that never
    // ran cannot pass for a good one.
    Table::Phase phaseAtHandOver = Table::Phase::Lobby;
};

// Checked first, because a click on a hidden or disabled button does nothing and the test would
// fail only at some later wait. The ASSERT leaves this function only; the calling test goes on.
void Click(QWidget* widget) {
    ASSERT_TRUE(widget->isVisible() && widget->isEnabled()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The second column of the invitee's row: "invited", "joined", "declined" or "left" in these
// tests. A row that is not there gives an empty text, so this can be polled at any time.
QString Answer(HostDialog& dialog, int row) {
    QTreeWidgetItem* item = dialog.Invitees->topLevelItem(row);
    return item ? item->text(1) : QString();
}

class OnlineLobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            testing::UseSharedServer(server, {QStringLiteral("anna"), QStringLiteral("bo"), QStringLiteral("cy")}));
        host = std::make_unique<Player>(*server, QStringLiteral("anna"));
        guest = std::make_unique<Player>(*server, QStringLiteral("bo"));
    }
    void TearDown() override {
        guest.reset();
        host.reset();
    }

    // The host opens its dialog with `rules`, its players Anna and a good computer, and invites bo.
    HostDialog& HostInvites(RuleSet rules) {
        host->window->OnlinePlay();
        // No wait is needed: the host is already signed in, so the dialog is expected as soon as
        // OnlinePlay returns.
        HostDialog* dialog = host->Lobby().HostWindow();
        EXPECT_NE(dialog, nullptr);
        // Looked up by the rule set's value, so the order of the entries in the box does not
        // matter.
        dialog->Rules->setCurrentIndex(dialog->Rules->findData(static_cast<int>(rules)));
        dialog->Players->Count->setValue(2);
        dialog->Players->Names[0]->setText(QStringLiteral("Anna"));
        dialog->Players->Kinds[0]->setCurrentIndex(0);
        dialog->Players->Names[1]->clear();
        dialog->Players->Kinds[1]->setCurrentIndex(2);  // Computer (good)
        // The blanks make this no bare address. The refusal has to leave the list empty and say
        // something in the status line.
        QTest::keyClicks(dialog->Address, QStringLiteral("not an address"));
        Click(dialog->AddAddress);
        EXPECT_EQ(dialog->Invitees->topLevelItemCount(), 0) << "refused as typed";
        EXPECT_FALSE(dialog->Status->text().isEmpty());
        // keyClicks adds to what the field holds, so the refused text has to go first.
        dialog->Address->clear();
        // The capital is deliberate: the account is "bo", and the tests expect the invitation to
        // reach it and the seat to carry "bo@localhost".
        QTest::keyClicks(dialog->Address, QStringLiteral("Bo@localhost"));
        Click(dialog->AddAddress);
        EXPECT_EQ(dialog->Invitees->topLevelItemCount(), 1);
        Click(dialog->Invite);
        // EXPECT here as well, since a function that returns a reference cannot use ASSERT.
        EXPECT_TRUE(WaitUntil([&] { return Answer(*dialog, 0) == QStringLiteral("invited"); }));
        EXPECT_FALSE(dialog->Start->isEnabled()) << "nobody has joined yet";
        return *dialog;
    }

    static inline ProsodyServer* server = nullptr;
    std::unique_ptr<Player> host, guest;
};

TEST_F(OnlineLobbyTest, TheGuestJoinsTheHostArrangesTheSeatsAndBothWindowsTakeTheSameTable) {
    HostDialog& dialog = HostInvites(RuleSet::Swedish);

    ASSERT_TRUE(WaitUntil([&] { return !guest->NoteText().isEmpty(); }));
    EXPECT_EQ(guest->NoteText(), QStringLiteral("anna invites you to a game of Swedish"));
    CardNote* note = guest->Lobby().Note();
    EXPECT_EQ(note->First->text(), QStringLiteral("Join"));
    EXPECT_EQ(note->Second->text(), QStringLiteral("Decline"));
    Click(note->First);

    ASSERT_TRUE(WaitUntil([&] { return guest->Lobby().GuestWindow() != nullptr; }));
    GuestDialog* seats = guest->Lobby().GuestWindow();
    EXPECT_TRUE(seats->Table->text().startsWith(QStringLiteral("anna's table, a game of Swedish")))
        << seats->Table->text().toStdString();
    // The host's seats so far, as the host shows them to whoever enters.
    EXPECT_TRUE(WaitUntil([&] {
        return seats->Seats->text() == QStringLiteral("Seated so far:\nAnna (at anna)\nComputer (good) (at anna)");
    })) << seats->Seats->text().toStdString();
    seats->Players->Count->setValue(1);
    seats->Players->Names[0]->setText(QStringLiteral("Bo"));
    seats->Players->Kinds[0]->setCurrentIndex(0);
    EXPECT_FALSE(dialog.Start->isEnabled());
    Click(seats->Join);

    ASSERT_TRUE(WaitUntil([&] { return Answer(dialog, 0) == QStringLiteral("joined"); }));
    EXPECT_TRUE(dialog.Start->isEnabled());
    ASSERT_EQ(dialog.SeatOrder->count(), 3);
    EXPECT_EQ(dialog.SeatOrder->item(2)->text(), QStringLiteral("3. Bo (at bo)"));
    // Bo to the first seat, then the computer before Anna.
    dialog.SeatOrder->setCurrentRow(2);
    Click(dialog.Up);
    Click(dialog.Up);
    dialog.SeatOrder->setCurrentRow(2);
    Click(dialog.Up);
    EXPECT_EQ(dialog.SeatOrder->item(0)->text(), QStringLiteral("1. Bo (at bo)"));
    EXPECT_EQ(dialog.SeatOrder->item(1)->text(), QStringLiteral("2. Computer (good) (at anna)"));
    EXPECT_EQ(dialog.SeatOrder->item(2)->text(), QStringLiteral("3. Anna (at anna)"));
    Click(dialog.Start);

    ASSERT_TRUE(WaitUntil([&] { return host->table && guest->table; }));
    const std::vector<SeatSpec> expected = {{SeatKind::Person, "Bo", "bo@localhost"},
                                            {SeatKind::Good, "", "anna@localhost"},
                                            {SeatKind::Person, "Anna", "anna@localhost"}};
    for (Player* p : {host.get(), guest.get()}) {
        EXPECT_EQ(p->phaseAtHandOver, Table::Phase::Committing);
        std::vector<SeatSpec> seated;
        for (const auto& s : p->table->table().Seats()) seated.push_back(s.spec);
        EXPECT_EQ(seated, expected);
        EXPECT_EQ(p->table->table().State().ActiveRules, RuleSet::Swedish);
        EXPECT_EQ(p->Lobby().Note(), nullptr) << "no note is left";
    }
    EXPECT_TRUE(host->Lobby().HostWindow() == nullptr || !host->Lobby().HostWindow()->isVisible())
        << "the dialog is closed";
    // The game starts at both: every machine commits.
    EXPECT_TRUE(WaitUntil([&] {
        return host->table->table().CurrentPhase() == Table::Phase::Playing &&
               guest->table->table().CurrentPhase() == Table::Phase::Playing;
    }));
}

TEST_F(OnlineLobbyTest, AnInvitationInTheMiddleOfATurnIsANoteAndADeclineLeavesStartDisabled) {
    // The guest is in a turn of a local game.
    QPushButton* throwButton = guest->window->findChild<QPushButton*>(QStringLiteral("Throw"));
    ASSERT_NE(throwButton, nullptr);
    Click(throwButton);
    // Read after the first throw, so that the second one, made under the note, must lower it by
    // exactly one.
    const int left = guest->window->State().ThrowsLeft[guest->window->State().CurrentPlayer];

    HostDialog& dialog = HostInvites(RuleSet::Kismet);
    ASSERT_TRUE(WaitUntil([&] { return !guest->NoteText().isEmpty(); }));
    EXPECT_EQ(guest->NoteText(), QStringLiteral("anna invites you to a game of Kismet"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no modal box";
    // The turn goes on under the note.
    Click(throwButton);
    EXPECT_EQ(guest->window->State().ThrowsLeft[guest->window->State().CurrentPlayer], left - 1);

    // The guest's note goes at once, but the host learns of the answer through the server, hence
    // the wait that follows.
    Click(guest->Lobby().Note()->Second);
    EXPECT_EQ(guest->Lobby().Note(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Answer(dialog, 0) == QStringLiteral("declined"); }));
    EXPECT_FALSE(dialog.Start->isEnabled());
    EXPECT_EQ(host->table, nullptr);
    EXPECT_EQ(guest->table, nullptr);
}

// The guest, waiting for the start, leaves again: the host's list says so and Start is disabled;
// the guest's window is as before.
TEST_F(OnlineLobbyTest, AGuestThatLeavesBeforeTheStartIsShownAsGone) {
    const QSize before = guest->window->size();
    HostDialog& dialog = HostInvites(RuleSet::Maxi);
    ASSERT_TRUE(WaitUntil([&] { return !guest->NoteText().isEmpty(); }));
    Click(guest->Lobby().Note()->First);
    ASSERT_TRUE(WaitUntil([&] { return guest->Lobby().GuestWindow() != nullptr; }));
    Click(guest->Lobby().GuestWindow()->Join);
    ASSERT_TRUE(WaitUntil([&] { return Answer(dialog, 0) == QStringLiteral("joined"); }));
    EXPECT_TRUE(dialog.Start->isEnabled());
    EXPECT_EQ(guest->NoteText(), QStringLiteral("Waiting for anna to start the game."));
    CardNote* note = guest->Lobby().Note();
    EXPECT_EQ(note->First->text(), QStringLiteral("Leave"));
    EXPECT_FALSE(note->Second->isVisible());

    Click(note->First);
    EXPECT_EQ(guest->Lobby().Note(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return guest->window->size() == before; }));
    ASSERT_TRUE(WaitUntil([&] { return Answer(dialog, 0) == QStringLiteral("left"); }));
    EXPECT_FALSE(dialog.Start->isEnabled());
    EXPECT_EQ(dialog.SeatOrder->count(), 2) << "only the host's seats";
    EXPECT_EQ(guest->table, nullptr);
}

// The host closes its dialog before the guest answers: the table's room goes with it, and the
// guest's Join finds no table instead of an empty room.
TEST_F(OnlineLobbyTest, AnInvitationAnsweredAfterTheHostClosedFindsTheTableGone) {
    HostDialog& dialog = HostInvites(RuleSet::Triple);
    ASSERT_TRUE(WaitUntil([&] { return !guest->NoteText().isEmpty(); }));
    // `dialog` must not be used after this click: the next wait ends when the host's window no
    // longer exists.
    Click(dialog.Close);
    EXPECT_TRUE(WaitUntil([&] { return host->Lobby().HostWindow() == nullptr; }));
    Click(guest->Lobby().Note()->First);
    ASSERT_TRUE(WaitUntil([&] {
        return guest->NoteText() == QStringLiteral("anna's table is gone: anna has closed it.");
    })) << guest->NoteText().toStdString();
    // Had the Join reached the server before the room went, the seats' dialog closes with the room.
    EXPECT_TRUE(WaitUntil([&] { return guest->Lobby().GuestWindow() == nullptr; }));
    // The bad news comes as a note too, not as a modal box. The first button of this note only
    // dismisses it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Click(guest->Lobby().Note()->First);
    EXPECT_EQ(guest->Lobby().Note(), nullptr);
    EXPECT_EQ(guest->table, nullptr);
}

// An invitation not yet answered whose table dies: the note says so by itself, and Join goes.
TEST_F(OnlineLobbyTest, AnInvitationNoteSaysByItselfWhenItsTableDies) {
    for (bool hostGoes : {false, true}) {
        SCOPED_TRACE(hostGoes ? "the host's machine goes" : "the host closes its dialog");
        HostDialog& dialog = HostInvites(RuleSet::Swedish);
        ASSERT_TRUE(WaitUntil([&] { return !guest->NoteText().isEmpty(); }));
        ASSERT_NE(guest->Lobby().Note(), nullptr);
        if (hostGoes) {
            host->window->Online().Client().LeaveRoom();  // as a crash leaves the room
        } else {
            Click(dialog.Close);
        }
        // A room that its last occupant left may be kept, empty, or go with it.
        const QString gone = QStringLiteral("anna's table is gone: anna has closed it.");
        const QString left = QStringLiteral("anna has closed the table.");
        ASSERT_TRUE(
            WaitUntil([&] { return guest->NoteText() == gone || (hostGoes && guest->NoteText() == left); }, 60'000))
            << guest->NoteText().toStdString();
        EXPECT_EQ(guest->Lobby().Note()->First->text(), QStringLiteral("Close"));
        EXPECT_FALSE(guest->Lobby().Note()->Second->isVisible()) << "no Join, no Decline";
        Click(guest->Lobby().Note()->First);
        EXPECT_EQ(guest->Lobby().Note(), nullptr);
        if (hostGoes) Click(dialog.Close);
        ASSERT_TRUE(WaitUntil([&] { return host->Lobby().HostWindow() == nullptr; }));
    }
}

TEST_F(OnlineLobbyTest, ATableTheServerWillNotMakeIsSaidInTheDialog) {
    // The conference service as the sign-in stores it: here one that does not exist.
    host->window->Config().StoreOnlineSettings({"anna@localhost", "nowhere.invalid", "", "", ""});
    // The settings are changed after the sign-in and before this call, so the connection itself is
    // good and only the making of the room can fail.
    host->window->OnlinePlay();
    HostDialog* dialog = host->Lobby().HostWindow();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->Address, QStringLiteral("bo@localhost"));
    // AddAddress is not clicked: an address still in the field is enough for Invite to try to make
    // the table.
    Click(dialog->Invite);
    ASSERT_TRUE(WaitUntil([&] {
        // Only the beginning is compared; what follows it is left open.
        return dialog->Status->text().startsWith(QStringLiteral("The table could not be made on the server"));
    })) << dialog->Status->text().toStdString();
    EXPECT_FALSE(dialog->Start->isEnabled());
    EXPECT_EQ(guest->Lobby().Note(), nullptr) << "no invitation went out";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The host's dialog lists the account's contacts with who is online, and invites one with a
// click; a contact is added by its address; a request from another account is a note that the
// player answers, never accepted without it.
TEST_F(OnlineLobbyTest, TheHostInvitesAContactWithAClickAndContactsAreAddedOnlyByThePlayersAnswer) {
    host->window->OnlinePlay();
    HostDialog* dialog = host->Lobby().HostWindow();
    ASSERT_NE(dialog, nullptr);
    const auto contact = [&](const QString& address) -> QTreeWidgetItem* {
        for (int i = 0; i < dialog->Contacts->topLevelItemCount(); ++i)
            if (dialog->Contacts->topLevelItem(i)->data(0, Qt::UserRole).toString() == address)
                return dialog->Contacts->topLevelItem(i);
        return nullptr;
    };
    const auto state = [&](const QString& address) {
        QTreeWidgetItem* item = contact(address);
        return item ? item->text(1) : QString();
    };
    EXPECT_EQ(dialog->Contacts->topLevelItemCount(), 0) << "a new account has no contacts";
    QTest::keyClicks(dialog->ContactAddress, QStringLiteral("no address"));
    Click(dialog->AddContact);
    EXPECT_TRUE(dialog->Status->text().startsWith(QStringLiteral("\"no address\" is not an address")));
    dialog->ContactAddress->clear();
    QTest::keyClicks(dialog->ContactAddress, QStringLiteral("Bo@localhost"));
    Click(dialog->AddContact);
    ASSERT_TRUE(WaitUntil([&] { return state(QStringLiteral("bo@localhost")) == QStringLiteral("asked"); }))
        << state(QStringLiteral("bo@localhost")).toStdString();

    // Bo is asked by a note, and nothing is accepted until he answers.
    const QString asked = QStringLiteral("anna@localhost asks to be your contact and to see when you are online.");
    ASSERT_TRUE(WaitUntil([&] { return guest->NoteText() == asked; })) << guest->NoteText().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no modal box";
    EXPECT_EQ(state(QStringLiteral("bo@localhost")), QStringLiteral("asked"));
    EXPECT_EQ(guest->Lobby().Note()->First->text(), QStringLiteral("Accept"));
    EXPECT_EQ(guest->Lobby().Note()->Second->text(), QStringLiteral("Refuse"));
    Click(guest->Lobby().Note()->First);
    ASSERT_TRUE(WaitUntil([&] { return state(QStringLiteral("bo@localhost")) == QStringLiteral("online"); }));
    // Bo asks back: Anna's own note, answered by her.
    const QString back = QStringLiteral("bo@localhost asks to be your contact and to see when you are online.");
    ASSERT_TRUE(WaitUntil([&] { return host->NoteText() == back; })) << host->NoteText().toStdString();
    Click(host->Lobby().Note()->First);
    EXPECT_EQ(host->Lobby().Note(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return guest->NoteText().isEmpty(); })) << guest->NoteText().toStdString();

    // Cy asks Anna, who refuses: Cy stays out of her contacts' presence.
    {
        Player cy(*server, QStringLiteral("cy"));
        cy.window->Online().Client().AddContact(QStringLiteral("anna@localhost"));
        const QString cyAsks = QStringLiteral("cy@localhost asks to be your contact and to see when you are online.");
        ASSERT_TRUE(WaitUntil([&] { return host->NoteText() == cyAsks; })) << host->NoteText().toStdString();
        Click(host->Lobby().Note()->Second);
        EXPECT_TRUE(WaitUntil([&] {
            for (const auto& c : cy.window->Online().Client().Contacts())
                if (c.address == QStringLiteral("anna@localhost")) return !c.asked && !c.seen;
            return false;
        }));
    }
    EXPECT_NE(state(QStringLiteral("cy@localhost")), QStringLiteral("online"));

    // Bo signs out and in again: Anna's list follows.
    guest.reset();
    ASSERT_TRUE(WaitUntil([&] { return state(QStringLiteral("bo@localhost")) == QStringLiteral("offline"); }));
    guest = std::make_unique<Player>(*server, QStringLiteral("bo"));
    ASSERT_TRUE(WaitUntil([&] { return state(QStringLiteral("bo@localhost")) == QStringLiteral("online"); }));

    // A double click on Bo invites him.
    dialog->Players->Count->setValue(1);
    QTreeWidgetItem* bo = contact(QStringLiteral("bo@localhost"));
    ASSERT_NE(bo, nullptr);
    const QRect cell = dialog->Contacts->visualItemRect(bo);
    QTest::mouseClick(dialog->Contacts->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(dialog->Contacts->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(dialog->Invitees->topLevelItemCount(), 1);
    EXPECT_EQ(dialog->Invitees->topLevelItem(0)->text(0), QStringLiteral("bo@localhost"));
    ASSERT_TRUE(WaitUntil([&] {
        return guest->NoteText() == QStringLiteral("anna invites you to a game of Swedish") ||
               guest->NoteText().startsWith(QStringLiteral("anna invites you"));
    })) << guest->NoteText().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return Answer(*dialog, 0) == QStringLiteral("invited"); }));
}

// A decline leaves the dialog open for another address: the next one is invited from the same
// dialog, and the one who declined may be invited again.
TEST_F(OnlineLobbyTest, AfterADeclineTheHostInvitesAnotherAddressInTheSameDialog) {
    HostDialog& dialog = HostInvites(RuleSet::Swedish);
    ASSERT_TRUE(WaitUntil([&] { return !guest->NoteText().isEmpty(); }));
    Click(guest->Lobby().Note()->Second);
    ASSERT_TRUE(WaitUntil([&] { return Answer(dialog, 0) == QStringLiteral("declined"); }));

    // Cy, not signed in: invited from the same dialog, and waited for.
    QTest::keyClicks(dialog.Address, QStringLiteral("cy@localhost"));
    Click(dialog.Invite);
    ASSERT_EQ(dialog.Invitees->topLevelItemCount(), 2);
    ASSERT_TRUE(WaitUntil([&] { return Answer(dialog, 1) == QStringLiteral("invited"); }))
        << Answer(dialog, 1).toStdString();
    // Bo again: he is asked once more, and joins.
    QTest::keyClicks(dialog.Address, QStringLiteral("bo@localhost"));
    Click(dialog.Invite);
    EXPECT_EQ(dialog.Invitees->topLevelItemCount(), 2);
    ASSERT_TRUE(WaitUntil([&] { return Answer(dialog, 0) == QStringLiteral("invited"); }));
    ASSERT_TRUE(WaitUntil([&] { return guest->NoteText() == QStringLiteral("anna invites you to a game of Swedish"); }))
        << guest->NoteText().toStdString();
    Click(guest->Lobby().Note()->First);
    ASSERT_TRUE(WaitUntil([&] { return guest->Lobby().GuestWindow() != nullptr; }));
    guest->Lobby().GuestWindow()->Players->Count->setValue(1);
    guest->Lobby().GuestWindow()->Players->Names[0]->setText(QStringLiteral("Bo"));
    Click(guest->Lobby().GuestWindow()->Join);
    ASSERT_TRUE(WaitUntil([&] { return Answer(dialog, 0) == QStringLiteral("joined"); }));
    ASSERT_TRUE(dialog.Start->isEnabled());

    // Start with Cy still invited: who is left out is said first, and a second Start starts.
    Click(dialog.Start);
    EXPECT_EQ(dialog.Status->text(),
              QStringLiteral("Not joined yet, and left out if the game starts now: cy@localhost. Start again to play "
                             "without them."));
    EXPECT_EQ(dialog.Start->text(), QStringLiteral("&Start Without Them"));
    EXPECT_EQ(host->table, nullptr) << "nothing started yet";
    Click(dialog.Start);
    ASSERT_TRUE(WaitUntil([&] { return host->table && guest->table; }));
    EXPECT_EQ(host->table->table().Seats().size(), 3u);
}

// A table that the lobby lets go (the host closed its dialog) goes with the window at the latest,
// even when no event loop deletes it later: it never outlives the connection its timer uses.
TEST_F(OnlineLobbyTest, ATableLetGoIsGoneWithTheWindow) {
    HostDialog& dialog = HostInvites(RuleSet::Swedish);
    Click(dialog.Close);
    const auto tables = host->window->findChildren<online::OnlineTable*>();
    ASSERT_EQ(tables.size(), 1) << "kept by the lobby until it goes";
    bool gone = false;
    QObject::connect(tables.front(), &QObject::destroyed, [&gone] { gone = true; });
    host->window.reset();  // no DeferredDelete is delivered first
    EXPECT_TRUE(gone);
    host.reset();
}

}  // namespace
}  // namespace velkaro
