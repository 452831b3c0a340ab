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
#include "online/xmpp_client.h"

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
// The invitation's text for another game of the same table: "A Velkaro rematch of swedish".
QString RematchReason(RuleSet rules);
// The rule set that an invitation's text names in the form InvitationReason or RematchReason
// writes; nothing for any other text.
std::optional<RuleSet> InvitationRules(const QString& reason);
bool IsRematchReason(const QString& reason);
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
    // The account's contacts (address, whether online now), the one chosen invited by
    // InviteContact or a double click; a contact added by its address.
    QTreeWidget* Contacts;
    QPushButton* InviteContact;
    QLineEdit* ContactAddress;
    QPushButton* AddContact;

    RuleSet ChosenRules() const;
    QStringList Addresses() const;
    // Fills the answers and the seats from the table; null before the room is made.
    void Refresh(const online::Table* table, const std::set<std::string>& refused);
    std::vector<online::SeatOrder> Order() const { return order_; }
    // The invitations are on their way: the rule set and the players are fixed, and nothing is
    // invited until the room is there (Hosting).
    void Invited();
    // The room is there: further addresses (another after a decline) are invited at once.
    void Hosting();
    void SetStatus(const QString& text);
    // The account's contacts, online ones first.
    void ShowContacts(const QList<online::Contact>& contacts);

signals:
    void InviteChosen();
    // Hosting: the addresses added since, to be invited at once.
    void InviteMoreChosen(const QStringList& addresses);
    void StartChosen();
    // The player asks `address` to be a contact.
    void ContactAddChosen(const QString& address);

protected:
    void changeEvent(QEvent* event) override;

private:
    void AddTyped();
    // Start: once those still invited have been named (LeftOut), a second Start starts.
    void StartClicked();
    QStringList LeftOut() const;
    QStringList leftOut_;  // named by a Start, which the next Start confirms
    // Send Invitations: the first ones (the room is made), or, hosting, the addresses not sent yet.
    void SendInvitations();
    void InviteChosenContact();
    void AddTypedContact();
    void Move(int by);
    void ShowOrder();
    void Retranslate();
    QLabel *rulesLabel_, *playersLabel_, *inviteLabel_, *seatsLabel_, *contactsLabel_, *contactAddressLabel_;
    QList<online::Contact> contacts_;
    std::set<QString> sent_;  // the addresses invited so far (hosting)
    bool hosting_ = false;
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
    // The host of the table whose game the window shows, over: another game with the same rule
    // set, machines and seats in the same order. A new room, the machines still at the table
    // invited ("Anna asks for a rematch"); each that joins brings its seats of the last game, and
    // the game starts once every one has answered.
    bool CanRematch() const;
    void Rematch();

    // Where a table whose seats are set goes: TableHost::PlayOnline unless a test says otherwise.
    using HandOver = std::function<void(std::unique_ptr<online::OnlineTable>)>;
    void SetHandOver(HandOver handOver) { handOver_ = std::move(handOver); }

    // Signed in, with no table being hosted or joined, no host's dialog open, no invitation to
    // answer and no game at a table going on: this machine waits for invitations.
    bool Waiting() const;

    HostDialog* HostWindow() const { return host_; }
    GuestDialog* GuestWindow() const { return guest_; }
    // The note under the card (an invitation, a wait, a failure), while shown.
    CardNote* Note() const { return note_; }

signals:
    // Waiting() may have changed.
    void activityChanged();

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
    // Later: an invitation that came during a game, which it can be joined after.
    enum class NoteFor { Nothing, Invitation, Later, Waiting, Message, Request, Rematch } noteFor_ = NoteFor::Nothing;
    // Invitations that came while this machine was busy with another table, in the order they
    // came, one per room: each is offered once the lobby is free.
    struct Invitation {
        QString room, from, reason;
    };
    std::vector<Invitation> invitations_;
    void ShowInvitation();
    // Whether the window plays a table's game that has not ended.
    bool InGame() const;
    // A rematch: hosting, what the last game had; joining, this machine's seats of it.
    struct RematchPlan {
        RuleSet rules = RuleSet::Swedish;
        QStringList machines;
        std::vector<online::SeatSpec> seats;   // this machine's own
        std::vector<online::SeatOrder> order;  // every seat of the last game
    };
    std::optional<RematchPlan> rematch_;
    bool invitedToRematch_ = false;  // the invitation shown asks for a rematch
    void StartRematchWhenAnswered();
    // Requests to be a contact, not yet answered; the first is the note's when no other is shown.
    QStringList requests_;
    void ShowRequest();
    // The host's dialog was closed while its room was being made: the room goes once made.
    bool abandoned_ = false;
    // While an invitation is offered, the server is asked now and then whether its table is still
    // there with its host in it.
    QTimer* watch_ = nullptr;
    void RoomStanding(const QString& room, bool there, int occupants);
};

}  // namespace velkaro
