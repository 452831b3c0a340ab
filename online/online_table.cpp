#include "online/online_table.h"

namespace velkaro::online {

OnlineTable::OnlineTable(XmppClient& client, const QString& host, QObject* parent)
    : QObject(parent),
      client_(client),
      table_(std::make_unique<Table>(client.Self().toStdString(), host.toLower().toStdString(), *this,
                                     HashChain::Generate())) {
    clock_.start();
    now_ = [this] { return clock_.elapsed(); };
    connect(&client_, &XmppClient::roomMessage, this, [this](const QString& sender, const QByteArray& payload) {
        table_->Receive(sender.toStdString(),
                        std::string_view(payload.constData(), static_cast<size_t>(payload.size())));
        emit changed();
    });
    connect(&client_, &XmppClient::declined, this, [this](const QString& who) {
        table_->Declined(who.toStdString());
        emit changed();
    });
    // The reveal limit is counted on this machine's own clock.
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, [this] {
        table_->Tick(now_());
        // The host invites again, every few seconds, whoever has not answered yet.
        if (++ticks_ % kInviteAgainSeconds == 0 && opened_) {
            QStringList awaited;
            for (const auto& who : table_->Awaited()) awaited << QString::fromStdString(who);
            if (!awaited.isEmpty()) client_.InviteAgain(awaited);
        }
    });
    // The room's word that an occupant has gone comes in the room's order, between its messages.
    connect(&client_, &XmppClient::occupantLeft, this, [this](const QString& who) {
        table_->Away(who.toStdString());
        emit changed();
    });
    tick_.start();
}

void OnlineTable::Open(RuleSet rules, const QStringList& invitees, std::vector<SeatSpec> seats) {
    std::vector<std::string> list;
    for (const QString& who : invitees) list.push_back(who.toLower().toStdString());
    table_->Open(rules, list);
    opened_ = true;
    table_->Join(std::move(seats));
}

void OnlineTable::Join(std::vector<SeatSpec> seats) { table_->Join(std::move(seats)); }

void OnlineTable::Rejoin() { table_->Rejoin(); }

void OnlineTable::Send(const std::string& payload) { client_.SendToRoom(QByteArray::fromStdString(payload)); }

void OnlineTable::OnEvent(const TableEvent& event) { emit happened(event); }

}  // namespace velkaro::online
