// The keyring against a real Secret Service (gnome-keyring on a private session bus, started by
// tests/keyring): passwords stored, looked up and removed by address, and the sign-in dialog
// that stores one when its box is ticked, offers it at the next sign-in, and removes it when the
// box is unticked.

#include "window/keyring.h"

#include <QCheckBox>
#include <optional>

#include "tests/keyring/secret_service.h"
#include "tests/window/sign_in_fixture.h"

namespace velkaro {
namespace {

using testing::SecretService;
using testing::SignInFixture;
using testing::WaitUntil;

class KeyringTest : public SignInFixture {
protected:
    static void SetUpTestSuite() {
        if (!SecretService::Installed()) GTEST_SKIP() << "dbus-daemon, dbus-send or gnome-keyring-daemon missing";
        secrets = new SecretService;
        const QString error = secrets->Start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Read by GLib when the keyring module first asks for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", secrets->Address().toUtf8());
    }
    static void TearDownTestSuite() {
        delete secrets;
        secrets = nullptr;
    }
    void SetUp() override {
        SignInFixture::SetUp();
        if (secrets == nullptr) GTEST_SKIP();
    }

    // What `keyring` holds for `address` now: the password, "" for none, nullopt on a problem.
    static std::optional<QString> Held(Keyring& keyring, const QString& address) {
        std::optional<QString> held;
        bool answered = false;
        QObject context;
        QObject::connect(&keyring, &Keyring::found, &context, [&](const QString& a, const QString& password) {
            if (a == address) held = password, answered = true;
        });
        QObject::connect(&keyring, &Keyring::problem, &context, [&](const QString& a, const QString&) {
            if (a == address) answered = true;
        });
        keyring.Lookup(address);
        EXPECT_TRUE(WaitUntil([&] { return answered; }));
        return held;
    }

    static inline SecretService* secrets = nullptr;
};

TEST_F(KeyringTest, StoresLooksUpAndRemovesOnePasswordPerAddress) {
    Keyring keyring;
    keyring.SetModuleDirectory(QCoreApplication::applicationDirPath());
    std::optional<bool> available;
    QObject::connect(&keyring, &Keyring::availability, [&](bool yes, const QString&) { available = yes; });
    keyring.CheckAvailable();
    ASSERT_TRUE(WaitUntil([&] { return available.has_value(); }));
    ASSERT_TRUE(*available);

    int stored = 0, removed = 0;
    QObject::connect(&keyring, &Keyring::stored, [&] { ++stored; });
    QObject::connect(&keyring, &Keyring::removed, [&] { ++removed; });
    EXPECT_EQ(Held(keyring, QStringLiteral("anna@example.org")), QString());
    keyring.Store(QStringLiteral("anna@example.org"), QStringLiteral("first"));
    keyring.Store(QStringLiteral("bo@example.org"), QStringLiteral("bo's"));
    keyring.Store(QStringLiteral("anna@example.org"), QStringLiteral("sånt lösen ✓"));  // replaces the first
    ASSERT_TRUE(WaitUntil([&] { return stored == 3; }));
    EXPECT_EQ(Held(keyring, QStringLiteral("anna@example.org")), QStringLiteral("sånt lösen ✓"));
    EXPECT_EQ(Held(keyring, QStringLiteral("bo@example.org")), QStringLiteral("bo's"));
    EXPECT_EQ(Held(keyring, QStringLiteral("anna@example")), QString());  // attributes match exactly

    keyring.Remove(QStringLiteral("anna@example.org"));
    keyring.Remove(QStringLiteral("cid@example.org"));  // nothing stored: no problem either
    ASSERT_TRUE(WaitUntil([&] { return removed == 2; }));
    EXPECT_EQ(Held(keyring, QStringLiteral("anna@example.org")), QString());
    EXPECT_EQ(Held(keyring, QStringLiteral("bo@example.org")), QStringLiteral("bo's"));
}

TEST_F(KeyringTest, TheTickedBoxStoresThePasswordWhichTheNextSignInOffersUntilUnticked) {
    Start("[Online]\n" + Trusted());
    const QString password = server->PasswordOf(QStringLiteral("anna"));
    SignInDialog* dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    QCheckBox* remember = In<QCheckBox>(dialog, "RememberPassword");
    ASSERT_TRUE(WaitUntil([&] { return remember->isEnabled(); }));
    EXPECT_FALSE(remember->isChecked());  // off by default
    EXPECT_EQ(remember->toolTip(), QString());
    Click(remember);
    SignIn(dialog, password);
    ASSERT_TRUE(WaitUntil([&] { return SignedIn() && window_->findChild<SignInDialog*>() == nullptr; }));
    EXPECT_EQ(Held(window_->Passwords(), QStringLiteral("anna@localhost")), password);

    // The next window offers it for the address, ticked.
    window_.reset();
    StartAt(IniPath());
    dialog = OpenSignIn();
    ASSERT_NE(dialog, nullptr);
    remember = In<QCheckBox>(dialog, "RememberPassword");
    QLineEdit* passwordBox = In<QLineEdit>(dialog, "Password");
    ASSERT_TRUE(WaitUntil([&] { return passwordBox->text() == password; }));
    EXPECT_TRUE(remember->isChecked());
    EXPECT_EQ(passwordBox->echoMode(), QLineEdit::Password);
    // Unticked, the sign-in removes it.
    Click(remember);
    EXPECT_FALSE(remember->isChecked());
    Click(In<QPushButton>(dialog, "SignIn"));
    ASSERT_TRUE(WaitUntil([&] { return SignedIn() && window_->findChild<SignInDialog*>() == nullptr; }));
    EXPECT_EQ(Held(window_->Passwords(), QStringLiteral("anna@localhost")), QString());
}

}  // namespace
}  // namespace velkaro
