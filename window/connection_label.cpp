/*
 * Turns the connection's state into a text and a tooltip. A state change and the one-second timer
 * both lead to Update, which reads everything afresh and also decides whether the timer goes on
 * running.
 */
#include "window/connection_label.h"

#include "window/online_connection.h"

namespace velkaro {

ConnectionLabel::ConnectionLabel(OnlineConnection& connection, QWidget* parent)
    : QLabel(parent), connection_(connection) {
    setObjectName(QStringLiteral("ConnectionState"));
    setTextFormat(Qt::PlainText);
    setContentsMargins(6, 0, 6, 0);
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, &ConnectionLabel::Update);
    connect(&connection_, &OnlineConnection::stateChanged, this, &ConnectionLabel::Update);
    // stateChanged comes only on a change, so the state in force at construction has to be read
    // here.
    Update();
}

void ConnectionLabel::Update() {
    using State = OnlineConnection::State;
    switch (connection_.CurrentState()) {
        case State::Online:
            setText(tr("Online"));
            setToolTip(tr("Signed in as %1").arg(connection_.Address()));
            break;
        case State::Connecting:
            setText(tr("Signing in..."));
            setToolTip({});
            break;
        case State::Reconnecting:
            setText(tr("Reconnecting in %1 s").arg(connection_.SecondsLeft()));
            setToolTip(tr("The connection to the server was lost. The next attempt to connect again is in %1 s.")
                           .arg(connection_.SecondsLeft()));
            break;
        case State::Offline:
            setText(tr("Offline"));
            setToolTip({});
            break;
    }
    // Only the countdown needs the timer. A running one is left alone, as QTimer::start would
    // begin its interval afresh.
    if (connection_.CurrentState() == State::Reconnecting) {
        if (!tick_.isActive()) tick_.start();
    } else {
        tick_.stop();
    }
}

}  // namespace velkaro
