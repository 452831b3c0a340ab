#pragma once
// Hosting and joining a table from the window, from "signed in" until the table's seats are set.
//
// Host: the host's dialog takes the rule set, this machine's players and the addresses to invite,
// makes the table's room and lists each invitee as invited, joined, declined or refused. The host
// orders every seat at the table; Start sends the setup with the machines that have joined.
// Guest: an invitation is a note under the card (never a modal box) with Join and Decline; Join
// enters the room and asks who sits at this machine, then says hello.
// Either way, the table's SeatList event hands the table to the window (TableHost::PlayOnline), in
// that very event handler.

#include <QDialog>
#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "game/game_state.h"
#include "game/rules.h"
#include "online/protocol.h"
#include "online/table.h"
#include "window/card_note.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;
class QTreeWidget;

namespace velkaro {

namespace online {
class OnlineTable;
class XmppClient;
}  // namespace online

class OnlineConnection;
class TableHost;

// At most this many other machines are invited: the table has six seats.
inline constexpr int kMostInvitees = online::kMaxMachines - 1;

// The invitation's text for a table of `rules`: "A Velkaro table of swedish".
QString InvitationReason(RuleSet rules);
// The rule set that an invitation's text names in the form InvitationReason writes; nothing for
// any other text.
std::optional<RuleSet> InvitationRules(const QString& reason);
// Whether `text` is a bare XMPP address (local@domain, no resource) that can be invited.
bool IsBareAddress(const QString& text);
// How a machine is named to the player: the local part of its address, at most 30 characters.
QString MachineName(const QString& address);

// The players at one machine: how many (1..`most`), and for each its name and who plays it, as
// in the player setup.
class SeatEditor : public QWidget {
    Q_OBJECT
public:
    // Starts with the first seats of the window's player setup `defaults`.
    SeatEditor(const GameState& defaults, int most, QWidget* parent = nullptr);
    // The seats as chosen; a person without a name is named after `fallback`.
    std::vector<online::SeatSpec> Seats(const QString& fallback) const;

    QSpinBox* Count;
    std::vector<QLineEdit*> Names;
    std::vector<QComboBox*> Kinds;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void Show();
    QLabel* countLabel_ = nullptr;
};

// The host's dialog: rule set, own players, invitees with their answers, the order of the seats.
class HostDialog : public QDialog {
    Q_OBJECT
public:
    HostDialog(const GameState& state, QWidget* parent = nullptr);

    QComboBox* Rules;
    SeatEditor* Players;
    QLineEdit* Address;
    QPushButton* AddAddress;
    QPushButton* RemoveAddress;
    QTreeWidget* Invitees;  // address, answer
    QPushButton* Invite;
    QListWidget* SeatOrder;  // every seat at the table, in the order of play
    QPushButton* Up;
    QPushButton* Down;
    QLabel* Status;
    QPushButton* Start;
    QPushButton* Close;

    RuleSet ChosenRules() const;
    QStringList Addresses() const;
    // Fills the answers and the seats from the table; null before the room is made.
    void Refresh(const online::Table* table, const std::set<std::string>& refused);
    std::vector<online::SeatOrder> Order() const { return order_; }
    // The invitations are out: the rule set, the players and the addresses are fixed.
    void Invited();
    void SetStatus(const QString& text);

signals:
    void InviteChosen();
    void StartChosen();

protected:
    void changeEvent(QEvent* event) override;

private:
    void AddTyped();
    void Move(int by);
    void ShowOrder();
    void Retranslate();
    QLabel *rulesLabel_, *playersLabel_, *inviteLabel_, *seatsLabel_;
    std::vector<online::SeatOrder> order_;
    std::vector<QString> orderLabels_;
    std::set<std::string> joinedOnce_;  // invitees that have said hello
    bool invited_ = false;
    bool canStart_ = false;
};

// The guest's dialog after Join: who sits at this machine.
class GuestDialog : public QDialog {
    Q_OBJECT
public:
    GuestDialog(const GameState& state, const QString& host, std::optional<RuleSet> rules, QWidget* parent = nullptr);
    // The table so far as the host last showed it; null: nothing yet.
    void ShowTable(const online::Lobby* lobby);
    QLabel* Table;
    QLabel* Seats;  // the seats at the table so far, one a line
    SeatEditor* Players;
    QPushButton* Join;
    QPushButton* Cancel;

private:
    QString host_;
    std::optional<RuleSet> rules_;
};

class OnlineLobby : public QObject {
    Q_OBJECT
public:
    OnlineLobby(TableHost& window, OnlineConnection& connection);
    ~OnlineLobby() override;

    // Opens the host's dialog (or raises it).
    void Host();

    // Where a table whose seats are set goes: TableHost::PlayOnline unless a test says otherwise.
    using HandOver = std::function<void(std::unique_ptr<online::OnlineTable>)>;
    void SetHandOver(HandOver handOver) { handOver_ = std::move(handOver); }

    HostDialog* HostWindow() const { return host_; }
    GuestDialog* GuestWindow() const { return guest_; }
    // The note under the card (an invitation, a wait, a failure), while shown.
    CardNote* Note() const { return note_; }

private:
    enum class Mode { Idle, Creating, Hosting, Entering, Joining, Joined };
    void Invited(const QString& room, const QString& from, const QString& reason);
    void RoomJoined();
    void RoomFailed(const QString& message);
    void RoomGone();
    void MakeTable(const QString& host);
    void OnEvent(const online::TableEvent& event);
    void Refresh();
    void EndTable();
    void ShowNote(const QString& text, const QString& first = {}, const QString& second = {});
    void CloseNote();
    void NoteButton(bool first);
    online::XmppClient& Client();

    TableHost& window_;
    OnlineConnection& connection_;
    HandOver handOver_;
    Mode mode_ = Mode::Idle;
    std::unique_ptr<online::OnlineTable> table_;
    QPointer<HostDialog> host_;
    QPointer<GuestDialog> guest_;
    QPointer<CardNote> note_;
    std::set<std::string> refused_;
    RuleSet rules_ = RuleSet::Swedish;
    // The invitation the note offers, or the table being joined.
    QString room_, from_;
    std::optional<RuleSet> invitedRules_;
    enum class NoteFor { Nothing, Invitation, Waiting, Message } noteFor_ = NoteFor::Nothing;
    // The host's dialog was closed while its room was being made: the room goes once made.
    bool abandoned_ = false;
    // While an invitation is offered, the server is asked now and then whether its table is still
    // there with its host in it.
    QTimer* watch_ = nullptr;
    void RoomStanding(const QString& room, bool there, int occupants);
};

}  // namespace velkaro
