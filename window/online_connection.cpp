/*
 * Reduces the XMPP client's signals to four states, kept in state_ and announced through SetState.
 * The next attempt is kept as a point in time, so SecondsLeft can be worked out at any moment
 * without a timer here.
 */
#include "window/online_connection.h"

#include <QDateTime>
#include <algorithm>

namespace velkaro {

OnlineConnection::OnlineConnection(QObject* parent)
    : QObject(parent),
      loop_(std::make_unique<online::XmppLoop>()),
      client_(std::make_unique<online::XmppClient>(*loop_)) {
    using online::XmppClient;
    connect(client_.get(), &XmppClient::connected, this, [this] {
        SetState(State::Online);
        emit signedIn();
    });
    connect(client_.get(), &XmppClient::failedBecause, this,
            [this](const online::SignInFailure& failure) { emit signInFailure(failure); });
    connect(client_.get(), &XmppClient::failed, this, [this](const QString& message) {
        SetState(State::Offline);
        emit signInFailed(message);
    });
    connect(client_.get(), &XmppClient::disconnected, this, [this] { SetState(State::Offline); });
    connect(client_.get(), &XmppClient::reconnecting, this, [this](int, int delayMs) {
        nextAttemptAt_ = QDateTime::currentMSecsSinceEpoch() + delayMs;
        SetState(State::Reconnecting);
    });
    // signedIn is not emitted again when a lost connection is regained.
    connect(client_.get(), &XmppClient::reconnected, this, [this] { SetState(State::Online); });
}

OnlineConnection::~OnlineConnection() {
    client_.reset();  // before the loop it runs on
}

void OnlineConnection::SignIn(const online::XmppAccount& account) {
    SetState(State::Connecting);
    client_->Connect(account);
}

void OnlineConnection::SignOut() {
    client_->Disconnect();
    SetState(State::Offline);
}

int OnlineConnection::SecondsLeft() const {
    if (state_ != State::Reconnecting) return 0;
    const qint64 left = nextAttemptAt_ - QDateTime::currentMSecsSinceEpoch();
    // Rounded up to whole seconds: 4200 ms left give 5, 4000 give 4, and a time already past gives
    // 0.
    return static_cast<int>(std::max<qint64>(0, (left + 999) / 1000));
}

QString OnlineConnection::Address() const { return state_ == State::Offline ? QString() : client_->Self(); }

void OnlineConnection::SetState(State state) {
    // A further retry announced while already Reconnecting emits nothing, though nextAttemptAt_
    // has moved; ConnectionLabel reads the new time at its own tick.
    if (state_ == state) return;
    state_ = state;
    emit stateChanged();
}

}  // namespace velkaro
