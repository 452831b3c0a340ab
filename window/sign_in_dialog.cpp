/*
 * Collects an XMPP account, signs in through the connection it is given, and keeps the settings
 * and, on request, the password once that succeeded. SignInClick checks the fields and starts an
 * attempt; the connection answers by signal, into Failed, which reopens the fields, or SignedIn,
 * which writes the settings. Keyring replies arrive by signal too, so the handlers read signingIn_
 * and signedIn_ to tell whether a reply still matters. With a keyring at hand, the dialog closes
 * on its answer or on Continue; without one, as soon as the sign-in succeeds.
 */
#include "window/sign_in_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "window/keyring.h"
#include "window/online_connection.h"

namespace velkaro {
namespace {

std::string Utf8(const QString& text) { return text.toStdString(); }
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The keyring's item for an address: bare addresses match in any letter case.
QString KeyOf(const QString& address) { return address.trimmed().toLower(); }

QString DomainOf(const QString& address) {
    return address.section(QLatin1Char('@'), 1).section(QLatin1Char('/'), 0, 0);
}

void Wipe(QString& secret) {
    secret.fill(QLatin1Char('\0'));
    secret.clear();
}

}  // namespace

// Splits "host", "host:port" or "[address]:port". Blank text is valid and leaves host empty and
// port 0; port 0 also stands for a host given without a port. On false, host may already hold a
// part of the text, so use the results only after true.
bool ParseServer(const QString& text, QString& host, quint16& port) {
    const QString t = text.trimmed();
    host.clear();
    port = 0;
    if (t.isEmpty()) return true;
    QString portText;
    // Brackets keep the colons of an IPv6 address apart from the one before the port: in
    // "[::1]:5222" the closing bracket is at 4, host becomes "::1" and rest ":5222". "[]" has it
    // at 1 and is refused.
    if (t.startsWith(QLatin1Char('['))) {
        const int close = t.indexOf(QLatin1Char(']'));
        if (close < 2) return false;
        host = t.mid(1, close - 1);
        const QString rest = t.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) return false;
            portText = rest.mid(1);
            if (portText.isEmpty()) return false;
        }
    } else {
        // Without brackets, a second colon leaves open where the host ends, so "::1" is refused.
        if (t.count(QLatin1Char(':')) > 1) return false;
        host = t.section(QLatin1Char(':'), 0, 0);
        if (t.contains(QLatin1Char(':'))) {
            portText = t.section(QLatin1Char(':'), 1);
            if (portText.isEmpty()) return false;
        }
    }
    if (host.isEmpty() || host.contains(QLatin1Char(' '))) return false;
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint value = portText.toUInt(&ok);
        // toUInt takes a leading plus, so that is refused separately; 0 and 65536 fall outside the
        // range.
        if (!ok || value < 1 || value > 65535 || portText.startsWith(QLatin1Char('+'))) return false;
        port = static_cast<quint16>(value);
    }
    return true;
}

SignInDialog::SignInDialog(OnlineConnection& connection, Keyring& keyring, Configuration& config,
                           std::function<void(const ConfigWriteError&)> writeFailed, QWidget* parent)
    : QDialog(parent),
      connection_(connection),
      keyring_(keyring),
      config_(config),
      writeFailed_(std::move(writeFailed)),
      settings_(config.LoadOnlineSettings()) {
    setObjectName(QStringLiteral("SignInDialog"));
    setWindowTitle(tr("Play Online"));

    auto* intro =
        new QLabel(tr("Sign in with your XMPP (Jabber) account to host a table or to be invited to one."), this);
    intro->setWordWrap(true);

    address_ = new QLineEdit(FromUtf8(settings_.address), this);
    address_->setObjectName(QStringLiteral("Address"));
    address_->setPlaceholderText(tr("name@example.org"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("Password"));
    password_->setEchoMode(QLineEdit::Password);
    remember_ = new QCheckBox(tr("&Remember the password in the desktop's keyring"), this);
    remember_->setObjectName(QStringLiteral("RememberPassword"));
    // Stays unticked and disabled until the keyring answers; a password found there ticks it, as
    // it is evidently remembered already.
    remember_->setChecked(false);
    remember_->setEnabled(false);
    remember_->setToolTip(tr("Asking the desktop's keyring..."));

    auto* form = new QFormLayout;
    form->addRow(tr("&Address:"), address_);
    form->addRow(tr("&Password:"), password_);
    form->addRow(QString(), remember_);

    auto* advanced = new QGroupBox(tr("Advanced"), this);
    server_ = new QLineEdit(FromUtf8(settings_.server), advanced);
    server_->setObjectName(QStringLiteral("Server"));
    server_->setPlaceholderText(tr("host:port, empty for the address's own"));
    conference_ = new QLineEdit(FromUtf8(settings_.conferenceService), advanced);
    conference_->setObjectName(QStringLiteral("ConferenceService"));
    conference_->setPlaceholderText(tr("found through the server"));
    // Wide enough for their placeholders, which say what an empty field means.
    for (QLineEdit* edit : {server_, conference_}) {
        // The text's width plus both frame edges and 12 pixels of slack: a 200 pixel placeholder
        // with a frame of 1 gives 200 + 2 + 12 = 214.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 2 * frame + 12);
    }
    auto* advancedForm = new QFormLayout(advanced);
    advancedForm->addRow(tr("&Server:"), server_);
    advancedForm->addRow(tr("&Conference service:"), conference_);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("Message"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);  // server names and fingerprints are shown as they are
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();
    trust_ = new QPushButton(tr("&Trust This Certificate"), this);
    trust_->setObjectName(QStringLiteral("TrustCertificate"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press this
    // one; trusting a certificate takes a deliberate click.
    trust_->setAutoDefault(false);
    trust_->hide();

    auto* buttons = new QDialogButtonBox(this);
    signIn_ = buttons->addButton(tr("Sign &In"), QDialogButtonBox::AcceptRole);
    signIn_->setObjectName(QStringLiteral("SignIn"));
    signIn_->setDefault(true);
    cancel_ = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(advanced);
    layout->addWidget(message_);
    layout->addWidget(trust_, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    // The dialog grows with its message instead of squeezing the fields above it.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    setMinimumWidth(fontMetrics().averageCharWidth() * 64);
    if (!address_->text().isEmpty()) password_->setFocus();

    connect(signIn_, &QPushButton::clicked, this, &SignInDialog::SignInClick);
    connect(cancel_, &QPushButton::clicked, this, &SignInDialog::CancelClick);
    connect(trust_, &QPushButton::clicked, this, &SignInDialog::TrustClick);
    connect(address_, &QLineEdit::editingFinished, this, &SignInDialog::LookUp);
    connect(&connection_, &OnlineConnection::signInFailure, this, &SignInDialog::Failed);
    connect(&connection_, &OnlineConnection::signedIn, this, &SignInDialog::SignedIn);

    connect(&keyring_, &Keyring::availability, this, [this](bool available, const QString&) {
        keyringAvailable_ = available;
        // The answer may come during an attempt; the box then stays locked, and Busy(false)
        // unlocks it from keyringAvailable_.
        remember_->setEnabled(available && !signingIn_);
        remember_->setToolTip(
            available ? QString()
                      : tr("No keyring answers on this desktop (no Secret Service), so the password cannot be "
                           "remembered."));
        // An address filled in from the settings brings no editingFinished by itself, so its
        // lookup starts here.
        if (available) LookUp();
    });
    connect(&keyring_, &Keyring::found, this, [this](const QString& address, const QString& password) {
        if (signingIn_ || signedIn_ || address != KeyOf(address_->text()) || password.isEmpty()) return;
        password_->setText(password);
        remember_->setChecked(true);
        offered_ = true;
    });
    // After the sign-in a problem concerns storing or removing, before it the lookup. During an
    // attempt it is dropped, so that it does not replace the progress message.
    connect(&keyring_, &Keyring::problem, this, [this](const QString&, const QString& problem) {
        if (signedIn_) {
            KeyringDone(problem);
        } else if (!signingIn_) {
            Say(tr("The keyring did not give the remembered password (%1). Type the password to sign in.")
                    .arg(problem));
        }
    });
    connect(&keyring_, &Keyring::stored, this, [this] { KeyringDone({}); });
    connect(&keyring_, &Keyring::removed, this, [this] { KeyringDone({}); });
    // Comes after the connects, so that even an answer given within the call reaches its handler.
    keyring_.CheckAvailable();
}

SignInDialog::~SignInDialog() {
    password_->clear();
    // The address field tells of its editing's end when it loses the focus, which its window's
    // going can still bring about after this dialog's own part is gone.
    disconnect(address_, &QLineEdit::editingFinished, this, &SignInDialog::LookUp);
}

// Asks once for each change of address: editingFinished also comes when the field merely loses
// focus. Until the keyring is available it returns before noting the address, so the later call
// from the availability handler still asks.
void SignInDialog::LookUp() {
    const QString address = KeyOf(address_->text());
    if (!keyringAvailable_ || address.isEmpty() || address == lookedUp_) return;
    lookedUp_ = address;
    if (offered_) {  // the password offered was another address's
        password_->clear();
        remember_->setChecked(false);
        offered_ = false;
    }
    keyring_.Lookup(address);
}

void SignInDialog::Say(const QString& text) {
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
    adjustSize();
}

// Locks the fields during an attempt, since SignedIn reads address, server and password from them
// again and must find what was sent. Cancel is left enabled.
void SignInDialog::Busy(bool busy) {
    signingIn_ = busy;
    for (QWidget* w : std::initializer_list<QWidget*>{address_, password_, server_, conference_, signIn_, trust_})
        w->setEnabled(!busy);
    remember_->setEnabled(!busy && keyringAvailable_);
    if (!busy) password_->setFocus();  // Enter then signs in again, never cancels or trusts
}

void SignInDialog::SignInClick() {
    if (signedIn_) {  // "Continue" after a keyring problem
        accept();
        return;
    }
    const QString address = address_->text().trimmed();
    const QString domain = DomainOf(address);
    // Refuses "@example.org", "name@" and "a@b@c" alike.
    if (address.section(QLatin1Char('@'), 0, 0).isEmpty() || domain.isEmpty() || address.count(QLatin1Char('@')) != 1) {
        Say(tr("Type your XMPP address, as name@example.org."));
        address_->setFocus();
        return;
    }
    if (password_->text().isEmpty()) {
        Say(tr("Type your password."));
        password_->setFocus();
        return;
    }
    online::XmppAccount account;
    if (!ParseServer(server_->text(), account.host, account.port)) {
        Say(tr("Write the server as host:port, for example xmpp.example.org:5222, or leave it empty."));
        server_->setFocus();
        return;
    }
    account.jid = address;
    account.password = password_->text();
    // Unless a certificate was accepted in this dialog, the pair from the settings applies. After
    // TrustClick it must not be reloaded, or the choice just made would be lost.
    if (!trustChosen_) {
        trustedServer_ = FromUtf8(settings_.trustedServer);
        trustedFingerprint_ = FromUtf8(settings_.trustedFingerprint);
    }
    account.trustedServer = trustedServer_;
    account.trustedFingerprint = trustedFingerprint_;
    trust_->hide();
    Say(tr("Signing in..."));
    // Must precede SignIn: Failed and SignedIn ignore whatever arrives while signingIn_ is false.
    Busy(true);
    connection_.SignIn(account);
    // The field keeps its text: a further try reads it again, and SignedIn hands it to the
    // keyring.
    Wipe(account.password);
}

// Takes the pair Failed noted and signs in again with it. The choice reaches the settings in
// SignedIn, so an attempt that fails or is cancelled leaves the stored pair as it was.
void SignInDialog::TrustClick() {
    trustedServer_ = untrustedServer_;
    trustedFingerprint_ = untrustedFingerprint_;
    trustChosen_ = true;
    SignInClick();
}

void SignInDialog::CancelClick() {
    if (signingIn_) connection_.SignOut();
    reject();
}

void SignInDialog::Failed(const online::SignInFailure& failure) {
    if (!signingIn_) return;
    // Comes before the messages, because a disabled field cannot take the focus that a refused
    // password gives it.
    Busy(false);
    using Kind = online::SignInFailure::Kind;
    switch (failure.kind) {
        case Kind::Unreachable:
            Say(tr("The server %1 cannot be reached. Check the address (and the server, if you gave one) "
                   "and the connection to the Internet.")
                    .arg(failure.server));
            break;
        case Kind::Untrusted:
            // Kept for TrustClick. Without a fingerprint there is nothing to compare or accept, so
            // the button stays hidden.
            untrustedServer_ = failure.server;
            untrustedFingerprint_ = failure.fingerprint;
            if (failure.fingerprint.isEmpty()) {
                Say(tr("The certificate of %1 is not trusted: no authority this computer knows has signed it.")
                        .arg(failure.server));
            } else {
                // Both strings go into one arg() call, so a percent sign and digit within the
                // server's name are not taken for a place to fill.
                Say(tr("The certificate of %1 is not trusted: no authority this computer knows has signed it. "
                       "Its SHA-256 fingerprint is\n%2\nTrust it only if your server's operator gives you the "
                       "same fingerprint.")
                        .arg(failure.server, failure.fingerprint));
                trust_->show();
                // Say fitted the dialog before the button was visible, so it is fitted again.
                adjustSize();
            }
            break;
        case Kind::PasswordRefused:
            Say(tr("The password is wrong: %1 did not accept it for %2.")
                    .arg(failure.server, address_->text().trimmed()));
            password_->selectAll();
            password_->setFocus();
            break;
    }
}

void SignInDialog::SignedIn() {
    if (!signingIn_) return;
    // Not Busy(false), which would reopen the fields.
    signingIn_ = false;
    signedIn_ = true;
    const QString address = address_->text().trimmed();
    // Saved with its letter case as typed; the keyring gets the lower-case key.
    settings_.address = Utf8(address);
    settings_.server = Utf8(server_->text().trimmed());
    settings_.conferenceService = Utf8(conference_->text().trimmed());
    if (trustChosen_) {
        settings_.trustedServer = Utf8(trustedServer_);
        settings_.trustedFingerprint = Utf8(trustedFingerprint_);
    }
    // A failed write is reported, but the sign-in stands and the dialog goes on.
    try {
        config_.StoreOnlineSettings(settings_);
    } catch (const ConfigWriteError& error) {
        if (writeFailed_) writeFailed_(error);
    }
    trust_->hide();
    // No keyring answer will come to close the dialog, so it closes here.
    if (!keyringAvailable_) {
        password_->clear();
        accept();
        return;
    }
    // From here the button closes the dialog through SignInClick's first branch, the way out if
    // the keyring reports a problem.
    signIn_->setText(tr("&Continue"));
    signIn_->setEnabled(true);
    cancel_->setEnabled(false);
    if (remember_->isChecked()) {
        // Said before the request, so that it cannot overwrite a problem reported during the call.
        Say(tr("Signed in. The keyring is storing the password..."));
        keyring_.Store(KeyOf(address), password_->text());
    } else {
        Say(tr("Signed in."));
        // An unticked box also means forgetting a password stored earlier.
        keyring_.Remove(KeyOf(address));
    }
    // Last, since Store reads the field.
    password_->clear();
}

// Continue may have closed the dialog before the keyring answered; the result check prevents a
// second accept. On a problem the dialog stays open with the message until Continue is pressed.
void SignInDialog::KeyringDone(const QString& problem) {
    if (!signedIn_ || result() == QDialog::Accepted) return;
    if (problem.isEmpty()) {
        accept();
        return;
    }
    Say(remember_->isChecked()
            ? tr("You are signed in, but the keyring did not remember the password (%1). You will be asked for it "
                 "next time.")
                  .arg(problem)
            : tr("You are signed in, but the keyring did not forget the password (%1).").arg(problem));
}

}  // namespace velkaro
