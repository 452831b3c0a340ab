#include "online/online_table.h"

namespace velkaro::online {

OnlineTable::OnlineTable(XmppClient& client, const QString& host, QObject* parent)
    : QObject(parent),
      client_(client),
      table_(std::make_unique<Table>(client.Self().toStdString(), host.toLower().toStdString(), *this,
                                     HashChain::Generate())),
      host_(host.toLower()) {
    clock_.start();
    now_ = [this] { return clock_.elapsed(); };
    connect(&client_, &XmppClient::roomMessage, this, [this](const QString& sender, const QByteArray& payload) {
        const std::string who = sender.toStdString();
        const std::string_view bytes(payload.constData(), static_cast<size_t>(payload.size()));
        Feed([&](Table& t) { t.Receive(who, bytes); });
        DestroyWhenSeen();
        emit changed();
    });
    connect(&client_, &XmppClient::declined, this, [this](const QString& who) {
        table_->Declined(who.toStdString());
        emit changed();
    });
    // The reveal limit is counted on this machine's own clock.
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, [this] {
        const qint64 now = now_();
        Feed([now](Table& t) { t.Tick(now); });
        DestroyWhenSeen();
        // The host invites again, every few seconds, whoever has not answered yet.
        if (++ticks_ % kInviteAgainSeconds == 0 && opened_) {
            QStringList awaited;
            for (const auto& who : table_->Awaited()) awaited << QString::fromStdString(who);
            if (!awaited.isEmpty()) client_.InviteAgain(awaited);
        }
    });
    // The room's word that an occupant has gone comes in the room's order, between its messages.
    connect(&client_, &XmppClient::occupantLeft, this, [this](const QString& who) {
        const std::string gone = who.toStdString();
        occupants_.erase(who.toLower().toStdString());
        Feed([&](Table& t) { t.Away(gone); });
        DestroyWhenSeen();
        emit changed();
    });
    // Host: an invitee that comes into the room is shown the table so far. Rejoining: a machine
    // back in the room after this one hears the rejoin asked again.
    connect(&client_, &XmppClient::occupantJoined, this, [this](const QString& who) {
        const std::string entered = who.toLower().toStdString();
        occupants_.insert(entered);
        table_->Entered(entered);
        if (fresh_) fresh_->Entered(entered);
        emit changed();
    });
    connect(&client_, &XmppClient::reconnecting, this, [this](int attempt, int delayMs) {
        emit happened(TableEvent{TableEvent::Kind::Reconnecting, client_.Self().toStdString(),
                                 "attempt " + std::to_string(attempt) + " in " + std::to_string(delayMs) + " ms"});
    });
    // Back in the room after a lost connection: the messages missed meanwhile are not known, so
    // a new table rejoins through the move log while this one sends nothing more.
    connect(&client_, &XmppClient::roomRejoined, this, [this] {
        const auto phase = table_->CurrentPhase();
        if (fresh_ || (phase != Table::Phase::Playing && phase != Table::Phase::Committing)) return;
        table_->Reentered();
        table_->Retire();
        fresh_ =
            std::make_unique<Table>(client_.Self().toStdString(), host_.toStdString(), *this, HashChain::Generate());
        fresh_->Tick(now_());
        fresh_->Rejoin(true, table_.get());
        for (const std::string& who : occupants_) fresh_->InRoom(who);
        emit changed();
    });
    tick_.start();
}

OnlineTable::~OnlineTable() {
    // Nobody is told any more: the receivers of closed() may be going too.
    blockSignals(true);
    CloseNow();
}

void OnlineTable::Close() {
    if (std::exchange(closing_, true)) return;
    closeBy_ = now_() + kCloseWaitMs;
    // The room's word that it is gone: the host's destroy has been done.
    connect(&client_, &XmppClient::roomGone, this, [this] { Leave(); });
    // Another room comes next on this connection: this one is done with before it is asked for.
    connect(&client_, &XmppClient::enteringRoom, this, [this] { CloseNow(); });
    if (!table_->IsHost() || roomDestroyed_) {
        QTimer::singleShot(0, this, [this] { Leave(); });
        return;
    }
    DestroyWhenSeen();
}

void OnlineTable::DestroyWhenSeen() {
    if (closed_) return;
    if (closing_ && now_() >= closeBy_) {
        CloseNow();
        return;
    }
    // Host: once every machine has seen the game's end, the server need keep the room no longer.
    if (table_->IsHost() && !fresh_ && !roomDestroyed_ && table_->EndSeenByAll()) {
        roomDestroyed_ = true;
        client_.DestroyRoom();
    }
}

void OnlineTable::CloseNow() {
    if (!closing_ || closed_) return;
    if (table_->IsHost() && !fresh_ && !roomDestroyed_ && table_->CurrentPhase() == Table::Phase::Over) {
        roomDestroyed_ = true;
        client_.DestroyRoom();
    }
    Leave();
}

void OnlineTable::Leave() {
    if (!closing_ || std::exchange(closed_, true)) return;
    client_.LeaveRoom();
    // What the connection hears from now on is another room's.
    disconnect(&client_, nullptr, this, nullptr);
    emit closed();
}

void OnlineTable::Open(RuleSet rules, const QStringList& invitees, std::vector<SeatSpec> seats, bool hostStarts) {
    std::vector<std::string> list;
    for (const QString& who : invitees) list.push_back(who.toLower().toStdString());
    table_->Open(rules, list, hostStarts);
    opened_ = true;
    table_->Join(std::move(seats));
}

void OnlineTable::Join(std::vector<SeatSpec> seats) { table_->Join(std::move(seats)); }

void OnlineTable::Rejoin() { table_->Rejoin(); }

void OnlineTable::Feed(const std::function<void(Table&)>& give) {
    give(*table_);
    if (!fresh_) return;
    give(*fresh_);
    const auto phase = fresh_->CurrentPhase();
    if (phase == Table::Phase::Rejoining) return;
    // The new table has caught up (or its log was refused, and it has left): it takes over.
    fresh_->KeepWaitsOf(*table_);
    table_ = std::move(fresh_);
}

void OnlineTable::Send(const std::string& payload) { client_.SendToRoom(QByteArray::fromStdString(payload)); }

void OnlineTable::OnEvent(const TableEvent& event) { emit happened(event); }

void OnlineTable::Invite(const QStringList& invitees) {
    QStringList invited;
    for (const QString& who : invitees)
        if (table_->Invite(who.toLower().toStdString())) invited << who.toLower();
    if (!invited.isEmpty()) client_.InviteMore(invited);
    emit changed();
}

}  // namespace velkaro::online
