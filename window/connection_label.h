#pragma once
// The connection's state in the main window's status bar: online, reconnecting (with the seconds
// until the next attempt, counted down), or offline. Made, with the status bar, at the first
// sign-in, so that a player who never plays online sees the window as it always was.

#include <QLabel>
#include <QTimer>

namespace velkaro {

class OnlineConnection;

class ConnectionLabel : public QLabel {
    Q_OBJECT
public:
    ConnectionLabel(OnlineConnection& connection, QWidget* parent = nullptr);

    // Reads the connection's state again; called on each change and each second while reconnecting.
    void Update();

private:
    OnlineConnection& connection_;
    QTimer tick_;
};

}  // namespace velkaro
