#pragma once
// The main window's way online: the connection to an XMPP server, the desktop's keyring for its
// passwords, the sign-in dialog, the lobby that hosts and joins tables, and the way back to the
// table of an unfinished game (the records' note). Everything here is made at its first use,
// never at start-up. The table's game itself is the window's (TableHost::PlayOnline).

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "records/table_note.h"

class QWidget;

namespace velkaro {

namespace online {
class OnlineTable;
}
class ConfigWriteError;
class ConnectionLabel;
class Keyring;
class OnlineConnection;
class OnlineLobby;
class RecordsKeeper;
class TableHost;

class OnlineAccess : public QObject {
    Q_OBJECT
public:
    // The window: the parent of the connection, the keyring and the dialogs; the table's host; the
    // records with their note of a table's game; where a failed write of the settings is told.
    struct Window {
        QWidget& window;
        TableHost& host;
        RecordsKeeper& records;
        std::function<void(const ConfigWriteError&)> reportWriteError;
    };
    explicit OnlineAccess(Window window);
    ~OnlineAccess() override;

    // See TForm1: Online, Passwords, Lobby, PlayOnlineClick, OnlinePlay, RejoinTable, LeaveTableOf.
    OnlineConnection& Online();
    Keyring& Passwords();
    OnlineLobby& Lobby();
    // The lobby if the connection has been made; null before.
    OnlineLobby* LobbyMade() const { return lobby_; }
    void PlayOnlineClick();
    void OnlinePlay();
    void RejoinTable(const TableNote& note);
    void LeaveTableOf(const TableNote& note);
    // A rejoin under way is given up without a word (the window goes).
    void DropRejoin();

private:
    void StartRejoin(const TableNote& note);
    // The rejoin did not lead back to the table: `why` is told; the note offers the game again
    // unless the table is gone.
    void RejoinFailed(const QString& why, bool tableGone);
    bool AtTable() const;

    Window window_;
    OnlineConnection* online_ = nullptr;
    Keyring* keyring_ = nullptr;
    ConnectionLabel* connectionLabel_ = nullptr;  // from the first sign-in on
    OnlineLobby* lobby_ = nullptr;
    // A rejoin under way: the table until its log has verified, or the table waiting for a sign-in.
    std::unique_ptr<online::OnlineTable> rejoining_;
    std::optional<TableNote> pendingRejoin_;
};

}  // namespace velkaro
