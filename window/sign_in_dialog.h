#pragma once
// "Play Online...": the sign-in dialog. It asks for the XMPP address and the password, offers to
// remember the password in the desktop's keyring, and takes an optional server (HOST:PORT) and
// conference service. It signs in through the window's OnlineConnection and words a failure in
// the player's terms: the server cannot be reached, its certificate is not trusted (with the
// fingerprint, and the choice to trust it for this server), or the password is wrong. Once
// signed in it writes the [Online] section (never the password), stores or removes the password
// in the keyring as the box says, and is accepted.

#include <QDialog>
#include <QString>
#include <functional>

#include "config/configuration.h"
#include "online/xmpp_client.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velkaro {

class Keyring;
class OnlineConnection;

// "HOST:PORT", "HOST" or "[IPv6]:PORT" into host and port (0: the default); empty text gives an
// empty host. False for anything else.
bool ParseServer(const QString& text, QString& host, quint16& port);

class SignInDialog : public QDialog {
    Q_OBJECT
public:
    // `writeFailed` reports a configuration write that failed; the sign-in goes on.
    SignInDialog(OnlineConnection& connection, Keyring& keyring, Configuration& config,
                 std::function<void(const ConfigWriteError&)> writeFailed, QWidget* parent = nullptr);
    ~SignInDialog() override;

private:
    void SignInClick();
    void TrustClick();
    void CancelClick();
    void Failed(const online::SignInFailure& failure);
    void SignedIn();
    void KeyringDone(const QString& problem);
    void Say(const QString& text);
    void Busy(bool busy);
    void LookUp();

    OnlineConnection& connection_;
    Keyring& keyring_;
    Configuration& config_;
    std::function<void(const ConfigWriteError&)> writeFailed_;
    OnlineSettings settings_;  // as read at the start, then as signed in with

    QLineEdit* address_;
    QLineEdit* password_;
    QCheckBox* remember_;
    QLineEdit* server_;
    QLineEdit* conference_;
    QLabel* message_;
    QPushButton* trust_;
    QPushButton* signIn_;
    QPushButton* cancel_;

    bool keyringAvailable_ = false;
    QString lookedUp_;      // the address the keyring was last asked about
    bool offered_ = false;  // the password in the box came from the keyring
    bool signingIn_ = false;
    bool signedIn_ = false;
    QString untrustedServer_;  // the certificate last refused, which the player may trust
    QString untrustedFingerprint_;
    QString trustedServer_;  // the exception this sign-in uses
    QString trustedFingerprint_;
    bool trustChosen_ = false;  // the player chose it in this dialog: stored once signed in
};

}  // namespace velkaro
