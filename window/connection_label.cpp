/*
 * Shows the connection's state as a short text with a longer tooltip. Update reads everything
 * afresh, whether a state change, lobby activity or the one-second timer calls it, so the order of
 * these does not matter. The timer runs only while reconnecting.
 */
#include "window/connection_label.h"

#include "window/online_connection.h"
#include "window/online_lobby.h"

namespace velkaro {

ConnectionLabel::ConnectionLabel(OnlineConnection& connection, OnlineLobby* lobby, QWidget* parent)
    : QLabel(parent), connection_(connection), lobby_(lobby) {
    setObjectName(QStringLiteral("ConnectionState"));
    setTextFormat(Qt::PlainText);
    setContentsMargins(6, 0, 6, 0);
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, &ConnectionLabel::Update);
    connect(&connection_, &OnlineConnection::stateChanged, this, &ConnectionLabel::Update);
    // Without a lobby, the online state is shown without any word of invitations.
    if (lobby_) connect(lobby_, &OnlineLobby::activityChanged, this, &ConnectionLabel::Update);
    // Fills the label at once, as no signal may come for a while.
    Update();
}

void ConnectionLabel::Update() {
    using State = OnlineConnection::State;
    switch (connection_.CurrentState()) {
        case State::Online:
            if (lobby_ && lobby_->Waiting()) {
                setText(tr("Online, waiting for invitations"));
                setToolTip(tr("Signed in as %1, waiting for an invitation to a table. To host a table, choose "
                              "Play Online... again.")
                               .arg(connection_.Address()));
            } else {
                setText(tr("Online"));
                setToolTip(tr("Signed in as %1").arg(connection_.Address()));
            }
            break;
        case State::Connecting:
            setText(tr("Signing in..."));
            // Clears the tooltip of the state before, which would otherwise stay.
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
    if (connection_.CurrentState() == State::Reconnecting) {
        // Starting a running QTimer begins its interval again, so an Update 0.9 s into a tick
        // would put the next one off to 1.9 s.
        if (!tick_.isActive()) tick_.start();
    } else {
        tick_.stop();
    }
}

}  // namespace velkaro
