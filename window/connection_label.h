#pragma once
// The connection's state in the main window's status bar: online, reconnecting (with the seconds
// until the next attempt, counted down), or offline. Made, with the status bar, at the first
// sign-in, so that a player who never plays online sees the window as it always was.

#include <QLabel>
#include <QTimer>

namespace velkaro {

class OnlineConnection;
class OnlineLobby;

class ConnectionLabel : public QLabel {
    Q_OBJECT
public:
    // With `lobby`, signed in and waiting for invitations (OnlineLobby::Waiting) is said too.
    ConnectionLabel(OnlineConnection& connection, OnlineLobby* lobby = nullptr, QWidget* parent = nullptr);

    // Reads the connection's state again; called on each change and each second while reconnecting.
    void Update();

private:
    OnlineConnection& connection_;
    OnlineLobby* lobby_;
    QTimer tick_;
};

}  // namespace velkaro
