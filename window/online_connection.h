#pragma once
// The window's connection to an XMPP server: the loop and the client, the address it signed in
// with, and the state that the window shows (offline, connecting, online, reconnecting). Made at
// the first "Play Online..." and kept while the window lives; a table played from the window uses
// its client.

#include <QObject>
#include <QString>
#include <memory>

#include "online/xmpp_client.h"

namespace velkaro {

class OnlineConnection : public QObject {
    Q_OBJECT
public:
    enum class State { Offline, Connecting, Online, Reconnecting };

    explicit OnlineConnection(QObject* parent = nullptr);
    ~OnlineConnection() override;  // disconnects

    // Connects and logs in as `account`; signedIn, or signInFailure and signInFailed, follows.
    // Also after a failed sign-in or a SignOut: the same client begins afresh.
    void SignIn(const online::XmppAccount& account);
    void SignOut();

    State CurrentState() const { return state_; }
    // While reconnecting: the seconds until the next attempt.
    int SecondsLeft() const;
    // The bare address signed in with; empty while offline.
    QString Address() const;
    online::XmppClient& Client() { return *client_; }

signals:
    void stateChanged();
    void signedIn();
    void signInFailed(const QString& message);
    // The same failure by kind, for the player's words and the certificate's fingerprint;
    // emitted just before signInFailed.
    void signInFailure(const online::SignInFailure& failure);

private:
    void SetState(State state);

    std::unique_ptr<online::XmppLoop> loop_;
    std::unique_ptr<online::XmppClient> client_;
    State state_ = State::Offline;
    qint64 nextAttemptAt_ = 0;  // QDateTime::currentMSecsSinceEpoch() of the next attempt
};

}  // namespace velkaro
