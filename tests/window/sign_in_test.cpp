// "Play Online..." through the real sign-in dialog against a private prosody (tests/prosody): the
// failures in the player's words, the certificate trusted by its fingerprint, the [Online]
// section, the connection's label, and the keyring's box where no Secret Service answers.

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QStatusBar>

#include "tests/window/sign_in_fixture.h"
#include "window/keyring.h"
#include "window/online_lobby.h"
#include "window/yatzy.h"

namespace velkaro {
namespace {

using testing::SignInFixture;
using testing::WaitUntil;

// Adds only a suite-wide environment to the fixture. The server, the window and the sign-in
// helpers are inherited, and each test calls Start itself with the ini text its case needs.
class SignInTest : public SignInFixture {
protected:
    // Runs once, before the first window of the suite exists, so whatever looks for the session
    // bus already sees this address. The variable is not put back afterwards.
    static void SetUpTestSuite() {
        // No session bus: the keyring never answers, as on a desktop without a Secret Service.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velkaro-test-bus");
    }
};

TEST_F(SignInTest, AWrongPasswordIsSaidToBeWrongAndTheDialogStaysOpen) {
    // The server's fingerprint is in the file from the start, so the certificate is accepted and
    // the password is the only thing left to refuse.
    Start("[Online]\n" + Trusted());
    SignInDialog* dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    SignIn(dialog, QStringLiteral("not-annas-password"));
    EXPECT_EQ(Outcome(dialog),
              QStringLiteral("The password is wrong: localhost did not accept it for anna@localhost."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(In<QPushButton>(dialog, "SignIn")->isEnabled());
    // The trust button belongs to a refused certificate; seeing it here would mean that a wrong
    // password had been taken for one.
    EXPECT_FALSE(In<QPushButton>(dialog, "TrustCertificate")->isVisible());
    EXPECT_EQ(window_->Online().CurrentState(), OnlineConnection::State::Offline);
    // The right one then signs in.
    Type(dialog, "Password", server->PasswordOf(QStringLiteral("anna")));
    // Only the password was typed again. The address and the server still stand in their fields
    // from the first try, so this also checks that a failed attempt leaves the dialog usable.
    Click(In<QPushButton>(dialog, "SignIn"));
    EXPECT_TRUE(WaitUntil([&] { return SignedIn(); }));
}

TEST_F(SignInTest, AClosedPortIsSaidToBeUnreachable) {
    Start();
    SignInDialog* dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    // The password is the right one, so the connection itself has to fail: nothing is expected to
    // listen on port 1 of the loopback address.
    SignIn(dialog, server->PasswordOf(QStringLiteral("anna")), QStringLiteral("127.0.0.1:1"));
    // rfind with position 0 can match only at the very start, so 0 means "begins with this
    // sentence". What follows the sentence is left open.
    EXPECT_EQ(Outcome(dialog).toStdString().rfind("The server 127.0.0.1 cannot be reached.", 0), 0u)
        << Outcome(dialog).toStdString();
    // Ini() gives an empty string for a file that cannot be opened as well as for an empty one, so
    // either counts as nothing written.
    EXPECT_EQ(Ini(), QString());  // nothing written for a sign-in that failed
}

TEST_F(SignInTest, AServerThatCannotBeReadIsAskedForAgain) {
    Start();
    SignInDialog* dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    // In order: a colon with no port, port 0, one above the largest port 65535, two colons without
    // brackets, and a port that is not all digits. The same dialog takes them all, as Type clears
    // a field before filling it.
    for (const char* bad : {"127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "a:b:c", "host:5x"}) {
        SignIn(dialog, QStringLiteral("secret"), QString::fromLatin1(bad));
        // Read directly instead of through Outcome: the text is refused before any connection is
        // tried, so the message is expected as soon as the click has been handled.
        EXPECT_EQ(
            In<QLabel>(dialog, "Message")->text(),
            QStringLiteral("Write the server as host:port, for example xmpp.example.org:5222, or leave it empty."))
            << bad;
        EXPECT_EQ(window_->Online().CurrentState(), OnlineConnection::State::Offline) << bad;
    }
}

TEST_F(SignInTest, AnUntrustedCertificateShowsItsFingerprintAndOnceTrustedIsRemembered) {
    // Has a comment line and two sections but no [Online], so the sign-in has to create that
    // section, and no fingerprint is trusted yet. The exact text is compared again below.
    const QByteArray before = "; mine\n[Settings]\nSound=0\nZoom=125\n[Sounds]\nSound1=/s/1.wav\n";
    Start(before);
    SignInDialog* dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    const QString password = server->PasswordOf(QStringLiteral("anna"));
    SignIn(dialog, password);
    const QString said = Outcome(dialog);
    EXPECT_TRUE(said.startsWith(QStringLiteral("The certificate of localhost is not trusted"))) << said.toStdString();
    EXPECT_TRUE(said.contains(server->Fingerprint())) << said.toStdString();
    QPushButton* trust = In<QPushButton>(dialog, "TrustCertificate");
    ASSERT_TRUE(trust->isVisible());
    // The refused certificate leaves no connection waiting for the player's answer.
    EXPECT_EQ(window_->Online().CurrentState(), OnlineConnection::State::Offline);

    // Trusting carries on with the sign-in by itself; Sign In is not clicked again. The wait needs
    // both the online state and the dialog gone from the window's children, not just hidden.
    Click(trust);
    ASSERT_TRUE(WaitUntil([&] { return SignedIn() && window_->findChild<SignInDialog*>() == nullptr; }));
    // The [Online] section added after every other line, which stays as it was.
    EXPECT_EQ(Ini(), QString::fromUtf8(before) +
                         QStringLiteral("[Online]\nAddress=anna@localhost\nConferenceService=\nServer=%1\n"
                                        "TrustedServer=localhost\nTrustedFingerprint=%2\n")
                             .arg(ServerText(), server->Fingerprint()));
    // The password is nowhere in the configuration's folder.
    QDirIterator files(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Looks for the password's UTF-8 bytes in each file, hidden ones and subfolders included, so
    // that a copy left beside the ini file would be found too.
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(password.toUtf8())) << file.fileName().toStdString();
    }

    // A new window over the same file: signed in without a question.
    window_.reset();
    // Opens the file the first window wrote, so what the dialog shows next can only have come from
    // there.
    StartAt(IniPath());
    dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(In<QLineEdit>(dialog, "Address")->text(), QStringLiteral("anna@localhost"));
    EXPECT_EQ(In<QLineEdit>(dialog, "Server")->text(), ServerText());
    Type(dialog, "Password", password);
    Click(In<QPushButton>(dialog, "SignIn"));
    ASSERT_TRUE(WaitUntil([&] { return SignedIn(); }));
    // The fingerprint saved by the first window is enough: the certificate is not asked about a
    // second time.
    EXPECT_FALSE(In<QPushButton>(dialog, "TrustCertificate")->isVisible());
}

TEST_F(SignInTest, ASignInAddsTheAddressAndServiceToItsSectionAndChangesNoOtherLine) {
    // Windows line ends, and a section after [Online], so new lines must go into the middle of the
    // file with the same ending. Trusted() ends its lines with a bare \n, hence the replacement.
    const QByteArray before = "[Settings]\r\nComputerSpeed=3\r\n[Online]\r\n" +
                              QByteArray(Trusted()).replace("\n", "\r\n") + "[Score-Swedish]\r\nNamn1=Bo\r\n";
    Start(before);
    SignInDialog* dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    // Typed before SignIn, which fills in the other three fields, leaves this one alone and then
    // clicks.
    Type(dialog, "ConferenceService", QStringLiteral("conference.localhost"));
    SignIn(dialog, server->PasswordOf(QStringLiteral("anna")));
    ASSERT_TRUE(WaitUntil([&] { return SignedIn() && window_->findChild<SignInDialog*>() == nullptr; }));
    // Splitting on \r\n also checks the line ends: an added line ending in a bare \n would stay
    // joined to the next one and the lists would differ.
    QStringList expected = QString::fromUtf8(before).split(QStringLiteral("\r\n"));
    const int at = static_cast<int>(expected.indexOf(QStringLiteral("[Score-Swedish]")));
    expected.insert(at, QStringLiteral("Address=anna@localhost"));
    expected.insert(at + 1, QStringLiteral("ConferenceService=conference.localhost"));
    expected.insert(at + 2, QStringLiteral("Server=") + ServerText());
    EXPECT_EQ(Ini().split(QStringLiteral("\r\n")), expected);
    EXPECT_EQ(window_->Config().LoadOnlineSettings().conferenceService, "conference.localhost");
}

TEST_F(SignInTest, TheLabelShowsOnlineThenReconnectingWithTheSecondsThenOnlineAgain) {
    // Comes before Trusted() and SignIn, which read the fingerprint and port from `server`. An
    // ASSERT inside a helper returns only from that helper, so the wrapper is needed to end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(UseOwnServer());
    Start("[Online]\n" + Trusted());
    // A player who has not signed in sees no label, and no status bar.
    EXPECT_EQ(window_->findChild<ConnectionLabel*>(), nullptr);
    EXPECT_EQ(window_->findChild<QStatusBar*>(), nullptr);
    SignInDialog* dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    SignIn(dialog, server->PasswordOf(QStringLiteral("anna")));
    ASSERT_TRUE(WaitUntil([&] { return SignedIn() && window_->findChild<ConnectionLabel*>() != nullptr; }));
    auto* label = window_->findChild<ConnectionLabel*>();
    EXPECT_TRUE(window_->statusBar()->isAncestorOf(label));
    EXPECT_TRUE(WaitUntil([&] { return label->isVisible(); }));
    EXPECT_EQ(label->text(), QStringLiteral("Online"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Signed in as anna@localhost"));

    // A connection lost while at a table is tried again; the label counts the seconds down.
    bool inRoom = false;
    // Connected before the room is asked for, so the signal cannot be missed.
    QObject::connect(&window_->Online().Client(), &online::XmppClient::roomJoined, [&] { inRoom = true; });
    window_->Online().Client().CreateRoom(server->Conference(), {});
    ASSERT_TRUE(WaitUntil([&] { return inRoom; }));
    server->Stop();
    // Waits for the beginning only, since the number after it changes from second to second.
    ASSERT_TRUE(WaitUntil([&] { return label->text().startsWith(QStringLiteral("Reconnecting in ")); }));
    const QRegularExpression shown(QStringLiteral("^Reconnecting in (\\d+) s$"));
    const QRegularExpressionMatch match = shown.match(label->text());
    ASSERT_TRUE(match.hasMatch()) << label->text().toStdString();
    // Only the upper bound is checked, in whole seconds, because the countdown may already have
    // moved on when the label is read.
    EXPECT_LE(match.captured(1).toInt(), online::kReconnectLongestDelayMs / 1000);
    ASSERT_TRUE(server->Restart().isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return label->text() == QStringLiteral("Online"); }));

    // Signed in already: "Play Online..." goes straight on, with no dialog.
    Item(QStringLiteral("PlayOnline"))->trigger();
    EXPECT_EQ(window_->findChild<SignInDialog*>(), nullptr);
}

TEST_F(SignInTest, WithoutASecretServiceTheKeyringBoxIsOffDisabledAndSaysWhy) {
    Start();
    SignInDialog* dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    QCheckBox* remember = In<QCheckBox>(dialog, "RememberPassword");
    EXPECT_EQ(remember->text(), QStringLiteral("&Remember the password in the desktop's keyring"));
    // OpenSignIn returns once the dialog is visible, which may be before the keyring has been
    // found missing. The tool tip shows that the answer is in, so the box is checked only after
    // it.
    ASSERT_TRUE(WaitUntil([&] { return remember->toolTip().startsWith(QStringLiteral("No keyring answers")); }));
    EXPECT_FALSE(remember->isEnabled());
    EXPECT_FALSE(remember->isChecked());
    EXPECT_EQ(remember->toolTip(),
              QStringLiteral("No keyring answers on this desktop (no Secret Service), so the password cannot be "
                             "remembered."));
}

// A keyring that answers but refuses everything: a locked one the player does not unlock.
class RefusingKeyring final : public KeyringBackend {
public:
    // Available, so the box can be ticked, unlike in the test above; the refusals come from the
    // single operations.
    bool Available(QString&) override { return true; }
    // The empty password alone would not tell a refusal from nothing stored; `problem` does, and
    // the dialog quotes it in brackets.
    QString Lookup(const QString&, QString& problem) override {
        problem = QStringLiteral("the keyring is locked");
        return {};
    }
    // This text ends up in the message shown after a sign-in that otherwise succeeded.
    bool Store(const QString&, const QString&, QString& problem) override {
        problem = QStringLiteral("the user refused");
        return false;
    }
    bool Remove(const QString&, QString& problem) override {
        problem = QStringLiteral("the user refused");
        return false;
    }
};

TEST_F(SignInTest, AKeyringThatRefusesIsToldGentlyAndTheSignInGoesOn) {
    // With an address already in the file, the dialog has a remembered password to ask for as it
    // opens, so the refusal is told before anything is typed.
    Start("[Online]\nAddress=anna@localhost\n" + Trusted());
    Keyring keyring(std::make_shared<RefusingKeyring>());
    // Built by hand so that it gets the refusing keyring. Declared after `keyring`, it is
    // destroyed first, and it is gone before TearDown deletes the window that is its parent.
    SignInDialog dialog(window_->Online(), keyring, window_->Config(), {}, window_.get());
    dialog.show();
    QLabel* message = In<QLabel>(&dialog, "Message");
    ASSERT_TRUE(WaitUntil([&] { return message->isVisible(); }));
    EXPECT_EQ(message->text(), QStringLiteral("The keyring did not give the remembered password (the keyring is "
                                              "locked). Type the password to sign in."));
    QCheckBox* remember = In<QCheckBox>(&dialog, "RememberPassword");
    EXPECT_TRUE(remember->isEnabled());
    // Ticking the box makes the sign-in try to store the password, which is the second refusal.
    Click(remember);
    SignIn(&dialog, server->PasswordOf(QStringLiteral("anna")));
    // Waits for this very beginning: Outcome could accept the earlier keyring message, which is
    // neither empty nor "Signing in...".
    ASSERT_TRUE(WaitUntil([&] { return message->text().startsWith(QStringLiteral("You are signed in")); }));
    EXPECT_TRUE(SignedIn());
    EXPECT_EQ(message->text(), QStringLiteral("You are signed in, but the keyring did not remember the password (the "
                                              "user refused). You will be asked for it next time."));
    EXPECT_TRUE(dialog.isVisible());
    QPushButton* signIn = In<QPushButton>(&dialog, "SignIn");
    EXPECT_EQ(signIn->text(), QStringLiteral("&Continue"));
    EXPECT_EQ(In<QLineEdit>(&dialog, "Password")->text(), QString());  // not kept once used
    // The sign-in is already done, and the dialog stayed open only so that the message can be
    // read. This click closes it as accepted, despite the keyring.
    Click(signIn);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(window_->Config().LoadOnlineSettings().address, "anna@localhost");
}

// Needs no window or server. Blank text is valid and gives an empty host; port 0 in the result
// means that none was given, which is why a typed 0 is refused. An address with colons of its own
// needs brackets: "[::1]" passes, "::1" does not.
TEST(ParseServerTest, TakesHostPortHostAloneAndBracketedAddresses) {
    const struct {
        const char* text;
        bool ok;
        const char* host;
        quint16 port;
    } cases[] = {
        {"", true, "", 0},
        {"  ", true, "", 0},
        {"xmpp.example.org:5222", true, "xmpp.example.org", 5222},
        {" xmpp.example.org ", true, "xmpp.example.org", 0},
        {"[::1]:5222", true, "::1", 5222},
        {"[::1]", true, "::1", 0},
        {"127.0.0.1:65535", true, "127.0.0.1", 65535},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:+5", false, "", 0},
        {":5222", false, "", 0},
        {"host:", false, "", 0},
        {"::1", false, "", 0},
        {"[::1]5222", false, "", 0},
        {"[]:5222", false, "", 0},
        {"my host:5222", false, "", 0},
    };
    for (const auto& c : cases) {
        QString host;
        // A value that no row expects, so a successful parse that forgot to set the port would
        // show, above all in the rows that expect 0.
        quint16 port = 7;
        EXPECT_EQ(ParseServer(QString::fromLatin1(c.text), host, port), c.ok) << c.text;
        // After a refusal only the return value counts; host and port are not looked at.
        if (!c.ok) continue;
        EXPECT_EQ(host, QString::fromLatin1(c.host)) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

// Signed in, with the host's dialog closed, the label says that this machine waits for
// invitations; the host's dialog can still be opened, and the label says "Online" while it is.
TEST_F(SignInTest, SignedInWithoutAHostsDialogTheLabelSaysItWaitsForInvitations) {
    Start("[Online]\n" + Trusted());
    SignInDialog* dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    SignIn(dialog, server->PasswordOf(QStringLiteral("anna")));
    ASSERT_TRUE(WaitUntil([&] { return SignedIn() && window_->findChild<ConnectionLabel*>() != nullptr; }));
    auto* label = window_->findChild<ConnectionLabel*>();
    HostDialog* host = nullptr;
    // The host's dialog comes up by itself after the sign-in. The lambda assigns `host` on each
    // try, so it points to the visible dialog once the wait succeeds.
    ASSERT_TRUE(WaitUntil([&] { return (host = window_->findChild<HostDialog*>()) && host->isVisible(); }));
    EXPECT_EQ(label->text(), QStringLiteral("Online"));

    Click(host->Close);
    ASSERT_TRUE(WaitUntil([&] { return label->text() == QStringLiteral("Online, waiting for invitations"); }))
        << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), QStringLiteral("Signed in as anna@localhost, waiting for an invitation to a table. To "
                                               "host a table, choose Play Online... again."));
    EXPECT_EQ(window_->Lobby().Note(), nullptr) << "no note for it";

    // Signed in already, so the same menu item now leads to the host's dialog. `host` is looked up
    // afresh, as the closed dialog may no longer exist.
    Item(QStringLiteral("PlayOnline"))->trigger();
    ASSERT_TRUE(WaitUntil([&] { return (host = window_->findChild<HostDialog*>()) && host->isVisible(); }));
    EXPECT_TRUE(WaitUntil([&] { return label->text() == QStringLiteral("Online"); })) << label->text().toStdString();
}

}  // namespace
}  // namespace velkaro
