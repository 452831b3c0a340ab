#pragma once
// The main window with a private prosody (tests/prosody) for "Play Online...": the sign-in
// dialog found, filled in and clicked through its real controls.

#include <QMenuBar>

#include "tests/prosody/prosody_server.h"
#include "tests/prosody/shared_server.h"
#include "tests/window/window_fixture.h"
#include "window/connection_label.h"
#include "window/online_connection.h"
#include "window/sign_in_dialog.h"

namespace velkaro::testing {

class SignInFixture : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(UseSharedServer(server, {QStringLiteral("anna")}));
    }
    void TearDown() override {
        window_.reset();  // its connection before the server
        WindowTest::TearDown();
    }
    // For a test that stops or restarts the server.
    void UseOwnServer() { ASSERT_TRUE(testing::UseOwnServer(own_, server, {QStringLiteral("anna")})); }

    // Two lines without a section header, so a test puts them under [Online] itself. The name is
    // localhost, the domain of the address, although the connection goes to 127.0.0.1.
    static QByteArray Trusted() {
        return QStringLiteral("TrustedServer=localhost\nTrustedFingerprint=%1\n").arg(server->Fingerprint()).toUtf8();
    }
    static QString ServerText() { return QStringLiteral("127.0.0.1:%1").arg(server->Port()); }

    SignInDialog* OpenSignIn() {
        Item(QStringLiteral("PlayOnline"))->trigger();
        SignInDialog* dialog = nullptr;
        // The search is repeated because the dialog may appear only after trigger() has returned.
        // Null can come back on a timeout, so tests check the result.
        EXPECT_TRUE(WaitUntil([&] {
            dialog = window_->findChild<SignInDialog*>();
            return dialog != nullptr && dialog->isVisible();
        }));
        return dialog;
    }
    template <typename T>
    static T* In(SignInDialog* dialog, const char* name) {
        T* found = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void Type(SignInDialog* dialog, const char* field, const QString& text) {
        QLineEdit* edit = In<QLineEdit>(dialog, field);
        // The field may already hold a saved or earlier value, which the typed keys would
        // otherwise be added to.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Fills in anna's address, `password` and the fixture's server, and clicks Sign In.
    void SignIn(SignInDialog* dialog, const QString& password, const QString& serverText = ServerText()) {
        Type(dialog, "Address", QStringLiteral("anna@localhost"));
        Type(dialog, "Password", password);
        Type(dialog, "Server", serverText);
        Click(In<QPushButton>(dialog, "SignIn"));
    }
    // The dialog's message, once it is not "Signing in..." any more.
    static QString Outcome(SignInDialog* dialog) {
        QLabel* message = In<QLabel>(dialog, "Message");
        EXPECT_TRUE(WaitUntil([&] {
            return message->isVisible() && !message->text().isEmpty() &&
                   message->text() != QStringLiteral("Signing in...");
        }));
        return message->text();
    }
    QString Ini() const {
        // A file that does not exist gives an empty string. Opening without the Text flag keeps
        // \r\n endings, which a test compares.
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool SignedIn() { return window_->Online().CurrentState() == OnlineConnection::State::Online; }

    static inline ProsodyServer* server = nullptr;
    std::unique_ptr<ProsodyServer> own_;
};

}  // namespace velkaro::testing
