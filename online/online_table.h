#pragma once
// A table over XMPP: the table's state machine fed by an XmppClient's room, on the caller's Qt
// thread. The window, the command-line client and the tests use it alike: they make moves through
// table() and follow happened() and changed().

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "online/table.h"
#include "online/xmpp_client.h"

namespace velkaro::online {

class OnlineTable : public QObject, public TableListener {
    Q_OBJECT
public:
    // `client` is connected and in the table's room (roomJoined), and outlives this object.
    OnlineTable(XmppClient& client, const QString& host, QObject* parent = nullptr);
    // Closing and not closed yet: destroys (host) and leaves the room now.
    ~OnlineTable() override;

    // The table that moves are made through: while this machine rejoins after a lost
    // connection, the new one (which takes no moves until its log has verified).
    Table& table() { return fresh_ ? *fresh_ : *table_; }
    // The host's bare address, as given.
    const QString& Host() const { return host_; }

    // Host: the rule set, the invitees and this machine's seats (see Table::Open for
    // `hostStarts`). Guest: its seats.
    void Open(RuleSet rules, const QStringList& invitees, std::vector<SeatSpec> seats, bool hostStarts = false);
    void Join(std::vector<SeatSpec> seats);
    // Host, after Open and before the setup: invites `invitees` as well (Table::Invite), making
    // them members of the room; those that cannot be invited now are left out.
    void Invite(const QStringList& invitees);
    // Back in the room of a game that this account was playing (a new process, or after a lost
    // connection): asks for the move log and plays on once it has verified.
    void Rejoin();

    // At the game's end: leaves the room, then closed() follows. A host stays in it until every
    // machine still there has seen the end (Table::EndSeenByAll) and the room is destroyed, or
    // for at most kCloseWaitMs; then it destroys the room anyway (no machine can take anything
    // from a finished table's room any more) and leaves. Leaving at once instead, a host would
    // hear none of the last digests, and the server would keep the room for ever.
    // The wait ends at once when another room is entered on the same connection (a rematch, a
    // new table) or this object goes: the destroy and the leave then reach this table's room
    // before the next one is asked for. Once closed, the table hears the connection no more.
    void Close();
    static constexpr qint64 kCloseWaitMs = 30'000;

    // The clock that the table's limits are counted on, in milliseconds; a steady clock unless
    // a test gives its own.
    void SetClock(std::function<qint64()> clock) { now_ = std::move(clock); }

signals:
    void happened(const velkaro::online::TableEvent& event);
    // Any message of the room was taken: the game may have moved on.
    void changed();
    // Close has left the room.
    void closed();

public:
    // TableListener: what the table sends goes to the room; its events go out as happened().
    void Send(const std::string& payload) override;
    void OnEvent(const TableEvent& event) override;

private:
    XmppClient& client_;
    std::unique_ptr<Table> table_;
    std::unique_ptr<Table> fresh_;     // rejoining after a lost connection, until its log verified
    std::set<std::string> occupants_;  // the others in the room, as its entries and departures say
    QString host_;
    void Feed(const std::function<void(Table&)>& give);
    QElapsedTimer clock_;
    std::function<qint64()> now_;
    QTimer tick_;
    static constexpr int kInviteAgainSeconds = 5;
    int ticks_ = 0;
    bool opened_ = false;
    bool roomDestroyed_ = false;
    // Host: destroys the room once every machine has seen the end; closing, leaves it then.
    void DestroyWhenSeen();
    // Closing: what the close waits for is not waited for any more.
    void CloseNow();
    void Leave();
    bool closing_ = false, closed_ = false;
    qint64 closeBy_ = 0;
};

}  // namespace velkaro::online
