/*
 * Brings machines together for an online game, from the first invitation until the agreed table is
 * handed to the window that plays it. OnlineLobby reacts to the XMPP client's signals and moves
 * mode_ from Idle through Creating to Hosting, or through Entering and Joining to Joined; answers
 * that arrive in another mode are mostly ignored, so mode_ has to be set before a request goes
 * out. A second state, noteFor_, records what the one note below the card is asking, and
 * NoteButton reads it to know what a click means. The dialogs hold no connection of their own:
 * they emit the user's choices and are told what to show. The table's SeatList event ends the
 * lobby's part, while EndTable is the way out of a table that does not start.
 */
#include "window/online_lobby.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <utility>

#include "dialogs/captions.h"
#include "dialogs/placement.h"
#include "dialogs/players_set.h"
#include "online/online_table.h"
#include "online/xmpp_client.h"
#include "strategy/names.h"
#include "window/online_connection.h"
#include "window/online_game.h"
#include "window/table_host.h"
#include "window/table_play.h"

namespace velkaro {
namespace {

// Requests to be a contact kept to be answered at one time.
constexpr int kMostRequests = 20;
// How often the server is asked whether an invitation's table is still there.
constexpr int kInvitationWatchMs = 3000;

// The order here is the order in the combo box. Each entry's enum value is stored as item data, so
// reordering the list does not change what a choice means.
constexpr RuleSet kAllRules[] = {RuleSet::Swedish, RuleSet::American, RuleSet::Kismet, RuleSet::Maxi, RuleSet::Triple};
constexpr SeatKind kKinds[] = {SeatKind::Person, SeatKind::Easy, SeatKind::Good, SeatKind::Expert, SeatKind::Master};
constexpr int kNameLength = 35;  // as the protocol bounds a seat's name
// These two texts are written into an invitation by one machine and recognised by another, so they
// are not translated. With a changed text, InvitationRules on the other side finds no rule set and
// the note names no game.
const QString kReasonStart = QStringLiteral("A Velkaro table of ");
const QString kRematchStart = QStringLiteral("A Velkaro rematch of ");

// The length is counted in UTF-16 units after the cleaning, so removed characters do not use up
// any of the 35.
QString Plain(QString text) {
    // Names reach other machines: printable text on one line only.
    text = text.simplified();
    // Runs after simplified(), which has already turned line breaks and tabs into single spaces:
    // "Anna", a line break and "B" become "Anna B". In the other order the break would be dropped
    // and the two words would run together.
    text.removeIf([](QChar c) { return !c.isPrint(); });
    return text.left(kNameLength);
}

// Whether an invitee's row still counts towards the table: it has not declined, been refused or
// left (the texts HostDialog::Refresh gives).
bool Answering(const QTreeWidgetItem* item) {
    // Reads the untranslated key that Refresh stores beside the answer, since the visible text
    // changes with the language. A row Refresh has not reached yet has no key and counts as
    // answering.
    const QString answer = item->data(1, Qt::UserRole).toString();
    return answer != QLatin1String("declined") && answer != QLatin1String("refused") && answer != QLatin1String("left");
}

}  // namespace

// The rule set's name ends the text, and InvitationRules takes back just lower-case words of at
// most 16 letters, so a rule set's name must have that form. fromLatin1 gets a bare pointer, so
// the name must also be zero terminated.
QString InvitationReason(RuleSet rules) {
    return kReasonStart + QString::fromLatin1(strategy::RuleSetName(rules).data());
}

QString RematchReason(RuleSet rules) {
    return kRematchStart + QString::fromLatin1(strategy::RuleSetName(rules).data());
}

// The opening words alone are not enough: the rest must also name a known rule set, or the
// invitation is treated as an ordinary one.
bool IsRematchReason(const QString& reason) { return reason.startsWith(kRematchStart) && InvitationRules(reason); }

// Reads the rule set back out of an invitation's reason, which another machine wrote. Text with
// another opening, or with anything but one short lower-case word after it, gives no value, and
// the caller then offers the game without naming its rules.
std::optional<RuleSet> InvitationRules(const QString& reason) {
    const QString& start = reason.startsWith(kRematchStart) ? kRematchStart : kReasonStart;
    if (!reason.startsWith(start)) return std::nullopt;
    const QString word = reason.mid(start.size());
    // The form is checked before the lookup, so a second word, a digit or a capital after the
    // opening ends the matter here.
    if (word.size() > 16 || !QRegularExpression(QStringLiteral("^[a-z]+$")).match(word).hasMatch()) return std::nullopt;
    return strategy::RuleSetNamed(word.toStdString());
}

bool IsBareAddress(const QString& text) {
    // local@domain: no resource, no white space, none of the characters an address may not hold.
    static const QRegularExpression bare(QStringLiteral("^[^@/\\s\"&'<>:]{1,64}@[^@/\\s\"&'<>:]{1,253}$"));
    // The size is tested first, so a very long text never reaches the expression. The two dot
    // tests catch what the expression lets through: a domain that ends or begins with a dot.
    return text.size() <= 320 && bare.match(text).hasMatch() && !text.endsWith(QLatin1Char('.')) &&
           !text.section(QLatin1Char('@'), 1).startsWith(QLatin1Char('.'));
}

// Gives a short name for showing a machine, from the part before the "@"; a text without "@" is
// used whole. Two accounts on different servers can get the same name, so it must not be used to
// tell machines apart.
QString MachineName(const QString& address) {
    QString local = address.section(QLatin1Char('@'), 0, 0);
    local.removeIf([](QChar c) { return !c.isPrint(); });
    // The result has at most 30 characters: a name of 31 keeps its first 29 and gets an ellipsis.
    return local.size() > 30 ? local.left(29) + QChar(0x2026) : local;
}

// ---------------------------------------------------------------------------------------------

SeatEditor::SeatEditor(const GameState& defaults, int most, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SeatEditor"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    countLabel_ = new QLabel(this);
    Count = new QSpinBox(this);
    Count->setObjectName(QStringLiteral("SeatCount"));
    Count->setRange(1, most);
    countLabel_->setBuddy(Count);
    grid->addWidget(countLabel_, 0, 0);
    grid->addWidget(Count, 0, 1);
    for (int i = 0; i < most; ++i) {
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("SeatName%1").arg(i + 1));
        name->setMaxLength(kNameLength);
        auto* kind = new QComboBox(this);
        kind->setObjectName(QStringLiteral("SeatKind%1").arg(i + 1));
        for (SeatKind k : kKinds) kind->addItem(TPlayerSettings::KindCaption(k), static_cast<int>(k));
        const int p = i + 1;
        // The defaults are numbered from 1, so row 0 takes player 1. A row past kMaxPlayers has no
        // default and stays empty.
        if (p <= kMaxPlayers) {
            name->setText(QString::fromStdString(defaults.PlayerName[p]));
            kind->setCurrentIndex(kind->findData(static_cast<int>(defaults.Seats[p])));
        }
        grid->addWidget(name, i + 1, 0);
        grid->addWidget(kind, i + 1, 1);
        Names.push_back(name);
        Kinds.push_back(kind);
    }
    // The value is set before the signal is connected, and Show() is then called directly. A count
    // of 1 is what the box already holds after setRange, so no signal could be relied on to hide
    // the other rows.
    Count->setValue(std::clamp(defaults.PlayerCount, 1, most));
    connect(Count, &QSpinBox::valueChanged, this, &SeatEditor::Show);
    Show();
    Retranslate();
}

// Rows are hidden, not removed, so a name typed in row 3 is still there when the count goes from 3
// to 2 and back.
void SeatEditor::Show() {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        const bool used = static_cast<int>(i) < Count->value();
        Names[i]->setVisible(used);
        Kinds[i]->setVisible(used);
    }
}

// Reads the rows in use into seats for the table, cleaning each name again because the line edit
// limits just its length. The owner of a seat is left unset.
std::vector<online::SeatSpec> SeatEditor::Seats(const QString& fallback) const {
    std::vector<online::SeatSpec> seats;
    for (int i = 0; i < Count->value(); ++i) {
        online::SeatSpec seat;
        seat.kind = static_cast<SeatKind>(Kinds[static_cast<std::size_t>(i)]->currentData().toInt());
        QString name = Plain(Names[static_cast<std::size_t>(i)]->text());
        // A person without a name gets the fallback, numbered by row when there are several: with
        // fallback "anna" and three rows, an empty third row becomes "anna 3" even if the second
        // is a computer. A computer seat may stay nameless.
        if (name.isEmpty() && !IsComputer(seat.kind))
            name = Plain(Count->value() == 1 ? fallback : QStringLiteral("%1 %2").arg(fallback).arg(i + 1));
        seat.name = name.toStdString();
        seats.push_back(std::move(seat));
    }
    return seats;
}

// Changes the captions in place. The item data and the current index stay as they are, so a change
// of language keeps the chosen kinds.
void SeatEditor::Retranslate() {
    countLabel_->setText(tr("Players at this machine:"));
    for (std::size_t i = 0; i < Kinds.size(); ++i) {
        Names[i]->setAccessibleName(tr("Name of player %1").arg(i + 1));
        for (int k = 0; k < Kinds[i]->count(); ++k)
            Kinds[i]->setItemText(k,
                                  TPlayerSettings::KindCaption(static_cast<SeatKind>(Kinds[i]->itemData(k).toInt())));
    }
}

void SeatEditor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------

HostDialog::HostDialog(const GameState& state, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HostDialog"));
    rulesLabel_ = new QLabel(this);
    Rules = new QComboBox(this);
    Rules->setObjectName(QStringLiteral("Rules"));
    for (RuleSet r : kAllRules) Rules->addItem(RulesName(r), static_cast<int>(r));
    Rules->setCurrentIndex(Rules->findData(static_cast<int>(state.ActiveRules)));
    rulesLabel_->setBuddy(Rules);
    playersLabel_ = new QLabel(this);
    Players = new SeatEditor(state, kMostInvitees, this);
    inviteLabel_ = new QLabel(this);
    Address = new QLineEdit(this);
    Address->setObjectName(QStringLiteral("Address"));
    inviteLabel_->setBuddy(Address);
    AddAddress = new QPushButton(this);
    AddAddress->setObjectName(QStringLiteral("AddAddress"));
    RemoveAddress = new QPushButton(this);
    RemoveAddress->setObjectName(QStringLiteral("RemoveAddress"));
    Invitees = new QTreeWidget(this);
    Invitees->setObjectName(QStringLiteral("Invitees"));
    Invitees->setColumnCount(2);
    Invitees->setRootIsDecorated(false);
    Invitees->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Invitees->header()->setStretchLastSection(false);
    Invitees->setMinimumHeight(110);
    Invite = new QPushButton(this);
    Invite->setObjectName(QStringLiteral("Invite"));
    seatsLabel_ = new QLabel(this);
    SeatOrder = new QListWidget(this);
    SeatOrder->setObjectName(QStringLiteral("SeatOrder"));
    SeatOrder->setMinimumHeight(110);
    Up = new QPushButton(this);
    Up->setObjectName(QStringLiteral("SeatUp"));
    Down = new QPushButton(this);
    Down->setObjectName(QStringLiteral("SeatDown"));
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("HostStatus"));
    // The status can carry typed addresses and messages from the server. As plain text, any tags
    // in them are shown as written and not interpreted.
    Status->setTextFormat(Qt::PlainText);
    Status->setWordWrap(true);
    Start = new QPushButton(this);
    Start->setObjectName(QStringLiteral("Start"));
    Close = new QPushButton(this);
    Close->setObjectName(QStringLiteral("Close"));
    contactsLabel_ = new QLabel(this);
    Contacts = new QTreeWidget(this);
    Contacts->setObjectName(QStringLiteral("Contacts"));
    Contacts->setColumnCount(2);
    Contacts->setRootIsDecorated(false);
    Contacts->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Contacts->header()->setStretchLastSection(false);
    Contacts->setMinimumWidth(260);
    contactsLabel_->setBuddy(Contacts);
    InviteContact = new QPushButton(this);
    InviteContact->setObjectName(QStringLiteral("InviteContact"));
    InviteContact->setEnabled(false);
    contactAddressLabel_ = new QLabel(this);
    ContactAddress = new QLineEdit(this);
    ContactAddress->setObjectName(QStringLiteral("ContactAddress"));
    contactAddressLabel_->setBuddy(ContactAddress);
    AddContact = new QPushButton(this);
    AddContact->setObjectName(QStringLiteral("AddContact"));

    auto* form = new QFormLayout;
    form->addRow(rulesLabel_, Rules);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(Address, 1);
    addressRow->addWidget(AddAddress);
    addressRow->addWidget(RemoveAddress);
    auto* seatButtons = new QVBoxLayout;
    seatButtons->addWidget(Up);
    seatButtons->addWidget(Down);
    seatButtons->addStretch();
    auto* seatRow = new QHBoxLayout;
    seatRow->addWidget(SeatOrder, 1);
    seatRow->addLayout(seatButtons);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Start);
    bottom->addWidget(Close);
    auto* contactRow = new QHBoxLayout;
    contactRow->addWidget(ContactAddress, 1);
    contactRow->addWidget(AddContact);
    auto* contactColumn = new QVBoxLayout;
    contactColumn->addWidget(contactsLabel_);
    contactColumn->addWidget(Contacts, 1);
    auto* inviteContactRow = new QHBoxLayout;
    inviteContactRow->addStretch();
    inviteContactRow->addWidget(InviteContact);
    contactColumn->addLayout(inviteContactRow);
    contactColumn->addWidget(contactAddressLabel_);
    contactColumn->addLayout(contactRow);
    auto* columns = new QHBoxLayout(this);
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout, 3);
    columns->addLayout(contactColumn, 2);
    layout->addLayout(form);
    layout->addWidget(playersLabel_);
    layout->addWidget(Players);
    layout->addWidget(inviteLabel_);
    layout->addLayout(addressRow);
    layout->addWidget(Invitees);
    auto* inviteRow = new QHBoxLayout;
    inviteRow->addStretch();
    inviteRow->addWidget(Invite);
    layout->addLayout(inviteRow);
    layout->addWidget(seatsLabel_);
    layout->addLayout(seatRow);
    layout->addWidget(Status);
    layout->addLayout(bottom);

    connect(AddAddress, &QPushButton::clicked, this, &HostDialog::AddTyped);
    connect(Address, &QLineEdit::returnPressed, this, &HostDialog::AddTyped);
    // Deleting the item also takes it out of the list, and with no current row the null pointer
    // makes this do nothing. Invited() turns the button off and Hosting() leaves it off, so the
    // row of an invited machine stays.
    connect(RemoveAddress, &QPushButton::clicked, this, [this] { delete Invitees->currentItem(); });
    connect(Invite, &QPushButton::clicked, this, &HostDialog::SendInvitations);
    connect(InviteContact, &QPushButton::clicked, this, &HostDialog::InviteChosenContact);
    connect(Contacts, &QTreeWidget::itemActivated, this, &HostDialog::InviteChosenContact);
    // Whether Invite is enabled stands for whether invitations can be sent at all, so the contact
    // button follows it as well as the selection.
    connect(Contacts, &QTreeWidget::currentItemChanged, this,
            [this] { InviteContact->setEnabled(Contacts->currentItem() != nullptr && Invite->isEnabled()); });
    connect(AddContact, &QPushButton::clicked, this, &HostDialog::AddTypedContact);
    connect(ContactAddress, &QLineEdit::returnPressed, this, &HostDialog::AddTypedContact);
    connect(Up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(Down, &QPushButton::clicked, this, [this] { Move(1); });
    connect(Start, &QPushButton::clicked, this, &HostDialog::StartClicked);
    connect(Close, &QPushButton::clicked, this, &QDialog::reject);
    Start->setEnabled(false);
    Up->setEnabled(false);
    Down->setEnabled(false);
    Retranslate();
}

RuleSet HostDialog::ChosenRules() const { return static_cast<RuleSet>(Rules->currentData().toInt()); }

// The order of this list matters: Refresh adds the seats of newly joined machines in it.
QStringList HostDialog::Addresses() const {
    QStringList list;
    for (int i = 0; i < Invitees->topLevelItemCount(); ++i) list << Invitees->topLevelItem(i)->text(0);
    return list;
}

// Works in three stages. Before the room exists it sends the whole list as InviteChosen; while the
// room is being made it does nothing; once hosting it sends just the addresses not sent yet as
// InviteMoreChosen.
void HostDialog::SendInvitations() {
    if (invited_ && !hosting_) return;
    // Takes in an address still standing in the field, so that typing one and pressing Invite at
    // once is enough.
    AddTyped();
    // AddTyped has just set the status: empty when all went well, else the complaint. Before
    // hosting, a complaint stops the sending so that the user can correct the address first.
    if (!Status->text().isEmpty() && !hosting_) return;
    if (!hosting_) {
        if (Invitees->topLevelItemCount() == 0) return;
        // Marked as sent before the signal goes out, since Refresh tells a new row from a declined
        // one by sent_.
        for (const QString& address : Addresses()) sent_.insert(address);
        emit InviteChosen();
        return;
    }
    QStringList more;
    // insert() succeeds for an address that is new, or that AddTyped took out of sent_ because it
    // is to be asked again; the others are passed over.
    for (const QString& address : Addresses())
        if (sent_.insert(address).second) {
            more << address;
            // Without this, a machine that had joined and left would go on being shown as "left"
            // after its new invitation, as Refresh tests that before "invited".
            joinedOnce_.erase(address.toStdString());
        }
    if (!more.isEmpty()) emit InviteMoreChosen(more);
}

// Goes through the address field, replacing what was typed there, so a contact is checked, counted
// and sent just like a typed address.
void HostDialog::InviteChosenContact() {
    QTreeWidgetItem* item = Contacts->currentItem();
    // Activating a row in the list also comes here while the button is off, so the button's
    // condition is tested again.
    if (!item || !Invite->isEnabled()) return;
    Address->setText(item->data(0, Qt::UserRole).toString());
    SendInvitations();
}

// Just checks the address and passes it on in lower case; the lobby makes the request. A wrong
// address stays in the field to be corrected.
void HostDialog::AddTypedContact() {
    const QString address = ContactAddress->text().trimmed().toLower();
    if (address.isEmpty()) return;
    if (!IsBareAddress(address)) {
        SetStatus(tr("\"%1\" is not an address such as anna@example.org.").arg(ContactAddress->text().left(60)));
        return;
    }
    ContactAddress->clear();
    SetStatus(tr("%1 is asked to be your contact.").arg(address));
    emit ContactAddChosen(address);
}

void HostDialog::ShowContacts(const QList<online::Contact>& contacts) {
    // Kept so that Retranslate can build the rows again in another language.
    contacts_ = contacts;
    // clear() below deletes the items, so the selection is remembered by address and set again on
    // the new item. If that contact is gone, nothing is selected and the button goes off.
    const QString current =
        Contacts->currentItem() ? Contacts->currentItem()->data(0, Qt::UserRole).toString() : QString();
    QList<online::Contact> sorted = contacts;
    // A stable sort by one yes or no: the online contacts move to the front and each group keeps
    // its order. Offline A, online B, offline C, online D becomes B, D, A, C.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const online::Contact& a, const online::Contact& b) { return a.online && !b.online; });
    Contacts->clear();
    for (const online::Contact& contact : sorted) {
        // The first that holds wins: a contact that is not online reads "offline" if it has been
        // seen, "asked" if a request is still open, and "not shared" otherwise.
        QString state;
        if (contact.online)
            state = tr("online");
        else if (contact.seen)
            state = tr("offline");
        else if (contact.asked)
            state = tr("asked");
        else
            state = tr("not shared");
        const QString name =
            contact.name.isEmpty() ? contact.address : tr("%1 (%2)").arg(contact.name, contact.address);
        auto* item = new QTreeWidgetItem(Contacts, {name, state});
        item->setData(0, Qt::UserRole, contact.address);
        item->setToolTip(0, contact.address);
        if (contact.address == current) Contacts->setCurrentItem(item);
    }
    InviteContact->setEnabled(Contacts->currentItem() != nullptr && Invite->isEnabled());
}

// Moves the typed addresses into the list of invitees without sending anything. It leaves the
// status empty on success, and SendInvitations relies on that.
void HostDialog::AddTyped() {
    // While the room is being made the list has already been handed over, so nothing may be added
    // until Hosting() opens it again.
    if (invited_ && !hosting_) return;
    // One address, or several separated by spaces, commas or lines.
    const QStringList typed = Address->text().split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
    QString wrong;
    for (const QString& raw : typed) {
        const QString address = raw.toLower();
        if (!IsBareAddress(address)) {
            // Stops at the first bad address. Those before it are already in the list and the
            // whole text stays in the field; entering it again does no harm, as addresses already
            // listed add no second row.
            wrong = tr("\"%1\" is not an address such as anna@example.org.").arg(raw.left(60));
            break;
        }
        // No second row is made. Taking the address out of sent_ is what lets SendInvitations send
        // to it once more.
        if (Addresses().contains(address)) {
            // Hosting: one that declined, was refused or left is invited again.
            if (hosting_)
                for (int i = 0; i < Invitees->topLevelItemCount(); ++i)
                    if (Invitees->topLevelItem(i)->text(0) == address && !Answering(Invitees->topLevelItem(i)))
                        sent_.erase(address);
            continue;
        }
        // Before hosting every row counts. While hosting, rows that declined, were refused or left
        // do not, so others can be asked in their place.
        int answering = 0;
        for (int i = 0; i < Invitees->topLevelItemCount(); ++i)
            if (!hosting_ || Answering(Invitees->topLevelItem(i))) ++answering;
        if (answering >= kMostInvitees) {
            wrong = tr("At most %1 other machines can be invited: the table has six seats.").arg(kMostInvitees);
            break;
        }
        // The tree owns the item from here on. Its answer stays empty until the next Refresh.
        auto* item = new QTreeWidgetItem(Invitees, {address, QString()});
        (void)item;
    }
    // Called with an empty text too, which clears an earlier complaint.
    SetStatus(wrong);
    if (wrong.isEmpty()) Address->clear();
}

// Locks what the table is made from. The seats are read from Players when the room has been
// joined, later than this, so a change in between would otherwise still get in.
void HostDialog::Invited() {
    invited_ = true;
    Rules->setEnabled(false);
    Players->setEnabled(false);
    Address->setEnabled(false);
    AddAddress->setEnabled(false);
    RemoveAddress->setEnabled(false);
    Invite->setEnabled(false);
    InviteContact->setEnabled(false);
}

// Opens inviting again, now for further machines. Rules, Players and RemoveAddress stay off, as
// the table has been opened with them.
void HostDialog::Hosting() {
    hosting_ = true;
    Address->setEnabled(true);
    AddAddress->setEnabled(true);
    Invite->setEnabled(true);
    InviteContact->setEnabled(Contacts->currentItem() != nullptr);
}

void HostDialog::SetStatus(const QString& text) { Status->setText(text); }

// Brings the dialog in line with the table: an answer for each invitee, the order of seats,
// whether Start is possible, and the status line. It can be called as often as the table changes,
// and keeps the user's own arrangement of the seats.
void HostDialog::Refresh(const online::Table* table, const std::set<std::string>& refused) {
    if (table == nullptr) return;
    const auto& hellos = table->Hellos();
    const auto awaited = table->Awaited();
    int joined = 0;
    for (int i = 0; i < Invitees->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Invitees->topLevelItem(i);
        const std::string who = item->text(0).toStdString();
        QString answer;
        QString key;
        // The order of these tests decides the answer. A machine at the table is "joined" whatever
        // came before; one that was there earlier is "left", even if it is also in refused;
        // "declined" is what remains for an address that was sent and is no longer awaited.
        if (hellos.count(who)) {
            answer = tr("joined");
            key = QStringLiteral("joined");
            joinedOnce_.insert(who);
            ++joined;
        } else if (joinedOnce_.count(who)) {
            answer = tr("left");
            key = QStringLiteral("left");
        } else if (refused.count(who)) {
            answer = tr("refused");
            key = QStringLiteral("refused");
        } else if (std::find(awaited.begin(), awaited.end(), who) != awaited.end()) {
            answer = tr("invited");
            key = QStringLiteral("invited");
        } else if (!sent_.count(QString::fromStdString(who))) {
            key = QStringLiteral("new");  // added, its invitation not sent yet
        } else {
            answer = tr("declined");
            key = QStringLiteral("declined");
        }
        item->setText(1, answer);
        item->setData(1, Qt::UserRole, key);
    }
    // The seats: those already placed keep their places, new ones come last.
    std::vector<online::SeatOrder> order;
    // A place is kept while its machine is at the table and still brings a seat of that number. If
    // a machine now brings one seat where it had two, its seat 0 stays where it was and seat 1 is
    // dropped.
    for (const auto& place : order_) {
        auto it = hellos.find(place.machine);
        if (it != hellos.end() && place.seat < static_cast<int>(it->second.size())) order.push_back(place);
    }
    // Appends those seats of a machine that have no place yet, so it can be called for all
    // machines each time without making duplicates.
    auto add = [&](const std::string& machine) {
        auto it = hellos.find(machine);
        if (it == hellos.end()) return;
        for (int s = 0; s < static_cast<int>(it->second.size()); ++s) {
            const online::SeatOrder place{machine, s};
            if (std::find(order.begin(), order.end(), place) == order.end()) order.push_back(place);
        }
    };
    // The host's own seats come first, then the invitees' in list order. With two seats here and
    // one at a guest's, a fresh table reads host 0, host 1, guest 0; a guest who leaves and comes
    // back after a refresh is put last.
    add(table->Self());
    for (const QString& who : Addresses()) add(who.toStdString());
    order_ = order;
    // orderLabels_ matches order_ entry for entry, and Move swaps both. Every machine in order_
    // was found in hellos just above, so at() finds it.
    orderLabels_.clear();
    for (const auto& place : order_) {
        const online::SeatSpec& seat = hellos.at(place.machine)[static_cast<std::size_t>(place.seat)];
        const QString label =
            TPlayerSettings::SeatLabel(QString::fromStdString(seat.name), static_cast<SeatKind>(seat.kind));
        orderLabels_.push_back(tr("%1 (at %2)").arg(label, MachineName(QString::fromStdString(place.machine))));
    }
    ShowOrder();
    const bool tooMany = order_.size() > static_cast<std::size_t>(kMaxPlayers);
    // joined counts invitees and not the host, so a table with nobody but the host cannot start.
    // Once the phase is no longer Lobby, the button stays off.
    canStart_ = joined > 0 && !tooMany && table->CurrentPhase() == online::Table::Phase::Lobby;
    Start->setEnabled(canStart_);
    // A confirmation to start without some invitees holds while the same ones are still out.
    if (!leftOut_.isEmpty()) {
        // Returning here also keeps the question in the status line, which the texts below would
        // overwrite. If someone has joined or declined meanwhile, the confirmation lapses and has
        // to be given again.
        if (canStart_ && LeftOut() == leftOut_) return;
        leftOut_.clear();
        Start->setText(tr("&Start"));
    }
    // Once the table has left the Lobby phase neither of the two later texts is set, so "Starting
    // the game…" stays.
    if (tooMany)
        SetStatus(tr("The table has six seats: %1 players have joined.").arg(order_.size()));
    else if (joined == 0 && table->CurrentPhase() == online::Table::Phase::Lobby)
        SetStatus(tr("Waiting for an invitee to join."));
    else if (table->CurrentPhase() == online::Table::Phase::Lobby)
        SetStatus(tr("Arrange the seats, then start the game."));
}

// Names the invitees who could still come: those asked and not heard from, and those added but not
// yet sent an invitation. The ones who declined, were refused or left need no confirmation.
QStringList HostDialog::LeftOut() const {
    QStringList out;
    for (int i = 0; i < Invitees->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Invitees->topLevelItem(i);
        const QString key = item->data(1, Qt::UserRole).toString();
        if (key == QLatin1String("invited") || key == QLatin1String("new")) out << item->text(0);
    }
    return out;
}

void HostDialog::StartClicked() {
    const QStringList out = LeftOut();
    // Starting takes a second click on the same list. If two are missing at the first click and
    // one of them then joins, the list differs from leftOut_, and the next click asks again about
    // the one still out.
    if (!out.isEmpty() && out != leftOut_) {
        // Those still invited are said first; a second Start leaves them out.
        leftOut_ = out;
        SetStatus(tr("Not joined yet, and left out if the game starts now: %1. Start again to play without them.")
                      .arg(out.join(QStringLiteral(", "))));
        Start->setText(tr("&Start Without Them"));
        return;
    }
    leftOut_.clear();
    emit StartChosen();
}

void HostDialog::ShowOrder() {
    // clear() loses the selection, so it is set again by row number. That is the position and not
    // the player; Move therefore selects the target row itself afterwards.
    const int current = SeatOrder->currentRow();
    SeatOrder->clear();
    for (std::size_t i = 0; i < orderLabels_.size(); ++i)
        SeatOrder->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(orderLabels_[i]));
    if (current >= 0 && current < SeatOrder->count()) SeatOrder->setCurrentRow(current);
    Up->setEnabled(SeatOrder->count() > 1);
    Down->setEnabled(SeatOrder->count() > 1);
}

void HostDialog::Move(int by) {
    const int from = SeatOrder->currentRow();
    const int to = from + by;
    // With nothing selected the row is -1. Moving the first seat up or the last one down would
    // leave the list, so both are ignored.
    if (from < 0 || to < 0 || to >= static_cast<int>(order_.size())) return;
    std::swap(order_[static_cast<std::size_t>(from)], order_[static_cast<std::size_t>(to)]);
    std::swap(orderLabels_[static_cast<std::size_t>(from)], orderLabels_[static_cast<std::size_t>(to)]);
    ShowOrder();
    SeatOrder->setCurrentRow(to);
}

// Also sets the first captions, as the constructor calls it last. Contacts are built anew because
// their states are translated words, and the text of Start depends on whether a confirmation is
// pending.
void HostDialog::Retranslate() {
    setWindowTitle(tr("Host an Online Table"));
    rulesLabel_->setText(tr("&Rules:"));
    playersLabel_->setText(tr("Your players:"));
    inviteLabel_->setText(tr("&Invite (addresses such as anna@example.org):"));
    contactsLabel_->setText(tr("C&ontacts:"));
    Contacts->setHeaderLabels({tr("Contact"), tr("Status")});
    InviteContact->setText(tr("In&vite Contact"));
    contactAddressLabel_->setText(tr("Add a contact by its address:"));
    AddContact->setText(tr("Add &Contact"));
    if (!contacts_.isEmpty()) ShowContacts(contacts_);
    AddAddress->setText(tr("&Add"));
    RemoveAddress->setText(tr("Re&move"));
    Invitees->setHeaderLabels({tr("Address"), tr("Answer")});
    Invite->setText(tr("Send &Invitations"));
    seatsLabel_->setText(tr("Seats at the table, in the order of play:"));
    Up->setText(tr("&Up"));
    Down->setText(tr("&Down"));
    Start->setText(leftOut_.isEmpty() ? tr("&Start") : tr("&Start Without Them"));
    Close->setText(tr("Close"));
}

void HostDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QDialog::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------

GuestDialog::GuestDialog(const GameState& state, const QString& host, std::optional<RuleSet> rules, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("GuestDialog"));
    setWindowTitle(tr("Join an Online Table"));
    Table = new QLabel(this);
    Table->setObjectName(QStringLiteral("GuestTable"));
    Table->setTextFormat(Qt::PlainText);
    Table->setWordWrap(true);
    // host_, rules_ and the two labels must be set before ShowTable, which uses all of them.
    host_ = host;
    rules_ = rules;
    Seats = new QLabel(this);
    Seats->setObjectName(QStringLiteral("GuestSeats"));
    Seats->setTextFormat(Qt::PlainText);  // names come from other machines
    Seats->setWordWrap(true);
    ShowTable(nullptr);
    Players = new SeatEditor(state, kMostInvitees, this);
    Join = new QPushButton(tr("&Join"), this);
    Join->setObjectName(QStringLiteral("GuestJoin"));
    Join->setDefault(true);
    Cancel = new QPushButton(tr("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("GuestCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Join);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Table);
    layout->addWidget(Seats);
    layout->addWidget(Players);
    layout->addLayout(buttons);
    connect(Join, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows what is known of the host's table. Until the host's lobby arrives the rules come from the
// invitation, if it named any; after that the lobby's own rules take their place.
void GuestDialog::ShowTable(const online::Lobby* lobby) {
    const QString name = MachineName(host_);
    const std::optional<RuleSet> rules = lobby ? std::optional(lobby->rules) : rules_;
    Table->setText(rules ? tr("%1's table, a game of %2. %1 arranges the seats; who sits at this machine?")
                               .arg(name, RulesShortName(*rules))
                         : tr("%1's table. %1 arranges the seats; who sits at this machine?").arg(name));
    if (!lobby) {
        Seats->setText(tr("Waiting for the seats at the table…"));
        return;
    }
    QStringList lines{tr("Seated so far:")};
    for (const auto& seat : lobby->seats) {
        const QString label =
            TPlayerSettings::SeatLabel(QString::fromStdString(seat.name), static_cast<SeatKind>(seat.kind));
        lines << tr("%1 (at %2)").arg(label, MachineName(QString::fromStdString(seat.owner)));
    }
    if (lobby->seats.empty()) lines << tr("nobody yet");
    Seats->setText(lines.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------------------------

OnlineLobby::OnlineLobby(TableHost& window, OnlineConnection& connection)
    : QObject(window.DialogParent()), window_(window), connection_(connection) {
    handOver_ = [this](std::unique_ptr<online::OnlineTable> table) { window_.PlayOnline(std::move(table)); };
    online::XmppClient& client = Client();
    connect(&client, &online::XmppClient::invited, this, &OnlineLobby::Invited);
    connect(&client, &online::XmppClient::roomJoined, this, &OnlineLobby::RoomJoined);
    connect(&client, &online::XmppClient::roomFailed, this, &OnlineLobby::RoomFailed);
    connect(&client, &online::XmppClient::roomGone, this, &OnlineLobby::RoomGone);
    connect(&client, &online::XmppClient::roomStanding, this, &OnlineLobby::RoomStanding);
    connect(&client, &online::XmppClient::contactsChanged, this, [this] {
        if (host_) host_->ShowContacts(Client().Contacts());
    });
    connect(&client, &online::XmppClient::contactAsked, this, [this](const QString& address) {
        // A flood of requests from many accounts keeps the first few; the others ask again at the
        // next sign-in, as the server keeps them until they are answered.
        if (!requests_.contains(address) && requests_.size() < kMostRequests) requests_ << address;
        ShowRequest();
    });
    watch_ = new QTimer(this);
    watch_->setInterval(kInvitationWatchMs);
    // While an invitation is open, each tick asks after its room and RoomStanding takes the
    // answer. It also notices that a game has ended, so that a waiting invitation gets its Join
    // button. With no invitation open the timer stops itself.
    connect(watch_, &QTimer::timeout, this, [this] {
        if (noteFor_ == NoteFor::Later && !InGame()) ShowInvitation();
        if (noteFor_ == NoteFor::Invitation || noteFor_ == NoteFor::Later)
            Client().AskRoom(room_);
        else
            watch_->stop();
    });
    connect(&connection_, &OnlineConnection::stateChanged, this, &OnlineLobby::activityChanged);
    // from_ is the host's address just in the two modes tested here; while hosting, a machine that
    // leaves is handled through the table. EndTable closes the note, so the message must come
    // after it.
    connect(&client, &online::XmppClient::occupantLeft, this, [this](const QString& who) {
        // The host gone before the game: there is no table any more.
        if ((mode_ == Mode::Joining || mode_ == Mode::Joined) && who.compare(from_, Qt::CaseInsensitive) == 0) {
            const QString name = MachineName(from_);
            EndTable();
            ShowNote(tr("%1 has closed the table.").arg(name), tr("Close"));
        }
    });
}

// Defined here, where OnlineTable is a complete type, as deleting what table_ holds requires.
OnlineLobby::~OnlineLobby() = default;

online::XmppClient& OnlineLobby::Client() { return connection_.Client(); }

// Opens the hosting dialog, or brings the one already open to the front. Everything the user
// chooses in it is carried out by the handlers connected here, each of which tests mode_ first
// where a table is involved.
void OnlineLobby::Host() {
    if (host_) {
        host_->show();
        host_->raise();
        host_->activateWindow();
        return;
    }
    if (noteFor_ == NoteFor::Rematch) return;  // its note, with Cancel, stays
    if (mode_ != Mode::Idle) {
        ShowNote(tr("Finish joining the table first."), tr("Close"));
        return;
    }
    host_ = new HostDialog(window_.OwnSetup(), window_.DialogParent());
    KeepPlaced(host_, window_.DialogParent());
    host_->setAttribute(Qt::WA_DeleteOnClose);
    // The zero timer puts this work into the event loop, outside the destruction of the dialog.
    connect(host_, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            ShowInvitation();
            emit activityChanged();
        });
    });
    emit activityChanged();
    host_->ShowContacts(Client().Contacts());
    connect(host_, &HostDialog::ContactAddChosen, this,
            [this](const QString& address) { Client().AddContact(address); });
    connect(host_, &HostDialog::InviteMoreChosen, this, [this](const QStringList& addresses) {
        if (mode_ != Mode::Hosting || !table_) return;
        // Must happen before Refresh, which would otherwise show the machine as refused although
        // it has just been asked again.
        for (const QString& address : addresses) refused_.erase(address.toStdString());
        table_->Invite(addresses);
        Refresh();
    });
    connect(host_, &HostDialog::InviteChosen, this, [this] {
        if (mode_ != Mode::Idle) return;
        rules_ = host_->ChosenRules();
        refused_.clear();
        // Set before CreateRoom, because RoomJoined and RoomFailed go by the mode to know what the
        // answer belongs to.
        mode_ = Mode::Creating;
        host_->Invited();
        host_->SetStatus(tr("Making the table on the server…"));
        Client().CreateRoom(QString::fromStdString(window_.Config().LoadOnlineSettings().conferenceService),
                            host_->Addresses(), InvitationReason(rules_));
    });
    connect(host_, &HostDialog::StartChosen, this, [this] {
        if (mode_ != Mode::Hosting || !table_) return;
        // If the table does not accept the order, nothing changes and Start can be pressed again.
        if (table_->table().StartWith(host_->Order())) {
            host_->Start->setEnabled(false);
            host_->SetStatus(tr("Starting the game…"));
        }
    });
    // Closing the dialog during Creating cannot destroy a room that is not there yet: abandoned_
    // makes RoomJoined do it when it comes. During Hosting the room is destroyed at once, and
    // mode_ goes to Idle first so that EndTable does not also leave it.
    connect(host_, &QDialog::rejected, this, [this] {
        // No table is left behind on the server: an invitee who answers later finds none.
        if (mode_ == Mode::Creating) {
            abandoned_ = true;
            mode_ = Mode::Idle;
        } else if (mode_ == Mode::Hosting) {
            Client().DestroyRoom();
            mode_ = Mode::Idle;
            EndTable();
        }
    });
    host_->show();
}

// Puts an invitation in the queue unless it is known already. Rooms are compared without regard to
// case, and a room counts as known if it is in the note, in the queue, or is one this machine has
// entered.
void OnlineLobby::Invited(const QString& room, const QString& from, const QString& reason) {
    // One table at a time: an invitation while hosting, joining or playing another waits until
    // this machine is free for it. A host sends its invitation again now and then: one per room.
    const bool shown = (noteFor_ == NoteFor::Invitation || noteFor_ == NoteFor::Later) &&
                       room.compare(room_, Qt::CaseInsensitive) == 0;
    const bool waiting = std::any_of(invitations_.begin(), invitations_.end(), [&](const Invitation& i) {
        return i.room.compare(room, Qt::CaseInsensitive) == 0;
    });
    // The room this machine is in, or was last in, is that table's own: nothing to offer.
    const bool entered = room.compare(Client().Room(), Qt::CaseInsensitive) == 0 ||
                         (mode_ != Mode::Idle && room.compare(room_, Qt::CaseInsensitive) == 0);
    if (shown || waiting || entered) return;
    // An invitation to the table whose game this window plays now is answered already.
    if (noteFor_ == NoteFor::Invitation && window_.PlayAtTable().Active() &&
        room_.compare(Client().Room(), Qt::CaseInsensitive) == 0)
        CloseNote();
    // The queue is bounded: when it is full the oldest invitation is dropped for the new one.
    if (invitations_.size() >= static_cast<std::size_t>(kMostInvitees)) invitations_.erase(invitations_.begin());
    invitations_.push_back({room, from.toLower(), reason});
    // Shows the first in the queue if nothing stands in the way; otherwise the entry waits there
    // for a later call.
    ShowInvitation();
}

bool OnlineLobby::InGame() const { return window_.PlayAtTable().Playing(); }

// True when this machine is online and free: no table, dialog, game or open invitation. A plain
// message or a contact request in the note does not count against it.
bool OnlineLobby::Waiting() const {
    return connection_.CurrentState() == OnlineConnection::State::Online && mode_ == Mode::Idle && !host_ && !guest_ &&
           noteFor_ != NoteFor::Invitation && noteFor_ != NoteFor::Later && !InGame();
}

// The next invitation, when no table is being hosted or joined and no invitation is shown. During
// a game at a table it is shown with Decline only, and with Join once the game has ended.
void OnlineLobby::ShowInvitation() {
    // Two ways lead on from here. An invitation held back by a game that is now over is shown
    // again from the fields already filled; otherwise the next one is taken from the queue. In all
    // other cases the function returns and the queue is untouched.
    const bool later = noteFor_ == NoteFor::Later;
    if (later && !InGame()) {
        // The game is over: the invitation waiting for it can be taken up.
    } else if (invitations_.empty() || mode_ != Mode::Idle || noteFor_ == NoteFor::Invitation || later ||
               noteFor_ == NoteFor::Waiting) {
        return;
    } else {
        const Invitation next = invitations_.front();
        invitations_.erase(invitations_.begin());
        room_ = next.room;
        from_ = next.from;
        invitedRules_ = InvitationRules(next.reason);
        // A rematch only from the host of the game on the card, whose seats this machine had.
        const OnlineGame* last = window_.PlayAtTable().Game();
        invitedToRematch_ =
            IsRematchReason(next.reason) && last && last->Finished() &&
            QString::fromStdString(last->Table().Host()).compare(from_, Qt::CaseInsensitive) == 0 &&
            std::any_of(last->Table().Seats().begin(), last->Table().Seats().end(),
                        [&](const online::TableSeat& s) { return s.spec.owner == last->Table().Self(); });
    }
    const QString name = MachineName(from_);
    QString text = invitedRules_ ? tr("%1 invites you to a game of %2").arg(name, RulesShortName(*invitedRules_))
                                 : tr("%1 invites you to a game").arg(name);
    // The words for a rematch need the last game still at the window, since the host's label is
    // taken from it.
    if (invitedToRematch_ && window_.PlayAtTable().Active())
        text = tr("%1 asks for a rematch").arg(window_.PlayAtTable().Game()->MachineLabel(from_.toStdString()));
    if (InGame()) {
        ShowNote(tr("%1. You can join once this game is over.").arg(text), tr("Decline"));
        // ShowNote sets noteFor_ to Message, so the real purpose has to be set after the call. In
        // the other order the buttons would just close the note.
        noteFor_ = NoteFor::Later;
    } else {
        ShowNote(text, tr("Join"), tr("Decline"));
        noteFor_ = NoteFor::Invitation;
    }
    watch_->start();
    emit activityChanged();
}

// An invitation whose table died before this machine answered it: the host closed it (the room
// is gone) or its machine left the room. The note says so and offers Join no more.
void OnlineLobby::RoomStanding(const QString& room, bool there, int occupants) {
    if ((noteFor_ != NoteFor::Invitation && noteFor_ != NoteFor::Later) ||
        room.compare(room_, Qt::CaseInsensitive) != 0)
        return;
    // Just an occupant count of exactly zero means that the host has gone from a room that still
    // exists; any other number leaves the invitation open.
    if (there && occupants != 0) return;
    watch_->stop();
    const QString name = MachineName(from_);
    // The note turns into a plain message, so its button closes it and no decline is sent to a
    // table that is gone.
    ShowNote(there ? tr("%1 has closed the table.").arg(name) : tr("%1's table is gone: %1 has closed it.").arg(name),
             tr("Close"));
}

// A request to be a contact waits, unanswered, while another note is shown.
void OnlineLobby::ShowRequest() {
    // The request stays in requests_ while it is shown and leaves when it is answered, so the same
    // address asking again meanwhile is not added twice.
    if (requests_.isEmpty() || noteFor_ != NoteFor::Nothing) return;
    ShowNote(tr("%1 asks to be your contact and to see when you are online.").arg(requests_.front()), tr("Accept"),
             tr("Refuse"));
    noteFor_ = NoteFor::Request;
}

// A rematch is offered to the host of a finished game, while online and with nothing else under
// way, and needs at least one other machine still there.
bool OnlineLobby::CanRematch() const {
    const OnlineGame* game = window_.PlayAtTable().Game();
    if (!game || !game->Finished() || mode_ != Mode::Idle || host_ ||
        connection_.CurrentState() != OnlineConnection::State::Online)
        return false;
    const online::Table& table = game->Table();
    if (!table.IsHost()) return false;
    return std::any_of(table.Seats().begin(), table.Seats().end(), [&](const online::TableSeat& s) {
        return s.spec.owner != table.Self() && table.Live(s.spec.owner);
    });
}

// Works out a plan from the last game's seats: who is asked, which seats this machine brings, and
// in which order all sit. The table itself is made later, when RoomJoined finds rematch_ set.
void OnlineLobby::Rematch() {
    if (!CanRematch()) return;
    const online::Table& last = window_.PlayAtTable().Game()->Table();
    RematchPlan plan;
    plan.rules = last.State().ActiveRules;
    std::map<std::string, int> counts;
    for (const auto& seat : last.Seats()) {
        const std::string& owner = seat.spec.owner;
        // A machine that left or was dropped is not asked again; the computer seats it had go too.
        if (owner != last.Self() && !last.Live(owner)) continue;
        // Numbers each machine's seats in the order met. Seats owned by host, guest, host give
        // (host, 0), (guest, 0), (host, 1), which is how a seat order names them.
        plan.order.push_back({owner, counts[owner]++});
        if (owner == last.Self()) {
            online::SeatSpec own = seat.spec;
            // The seat goes out as a newly entered one would, without an owner, just as
            // SeatEditor::Seats gives it.
            own.owner.clear();
            plan.seats.push_back(own);
        } else if (!plan.machines.contains(QString::fromStdString(owner))) {
            plan.machines << QString::fromStdString(owner);
        }
    }
    rematch_ = plan;
    refused_.clear();
    mode_ = Mode::Creating;
    ShowNote(tr("Making the table on the server…"));
    Client().CreateRoom(QString::fromStdString(window_.Config().LoadOnlineSettings().conferenceService), plan.machines,
                        RematchReason(plan.rules));
}

// Hosting a rematch: the game starts once every machine asked has answered, with the seats of
// those that came in the last game's order; with none of them, the table closes.
void OnlineLobby::StartRematchWhenAnswered() {
    const online::Table& table = table_->table();
    // The host's own seats must be at the table too, or they would be missing from the order made
    // below.
    if (table.CurrentPhase() != online::Table::Phase::Lobby || !table.Hellos().count(table.Self())) return;
    // Somebody has still to answer. Refresh calls this again at each change.
    if (!table.Awaited().empty()) return;
    std::vector<online::SeatOrder> order;
    bool anyone = false;
    for (const auto& place : rematch_->order) {
        auto it = table.Hellos().find(place.machine);
        // Leaves out machines that did not come or were refused, while the others keep their
        // relative order: host, B, C without B becomes host, C.
        if (it == table.Hellos().end() || refused_.count(place.machine)) continue;
        // The machine brought fewer seats this time, so this place has nobody to sit in it.
        if (place.seat >= static_cast<int>(it->second.size())) continue;
        order.push_back(place);
        anyone = anyone || place.machine != table.Self();
    }
    // A machine that brought other seats than before: its seats come last, as brought.
    for (const auto& [machine, seats] : table.Hellos())
        for (int s = 0; s < static_cast<int>(seats.size()); ++s)
            if (std::find(order.begin(), order.end(), online::SeatOrder{machine, s}) == order.end())
                order.push_back({machine, s});
    if (!anyone) {
        rematch_.reset();
        Client().DestroyRoom();
        EndTable();
        ShowNote(tr("Nobody took up the rematch."), tr("Close"));
        return;
    }
    // Cleared before StartWith: Refresh comes back here while rematch_ is set, and a change
    // reported during the start must not begin it a second time.
    rematch_.reset();
    if (order.size() > static_cast<std::size_t>(kMaxPlayers) || !table_->table().StartWith(order)) {
        Client().DestroyRoom();
        EndTable();
        ShowNote(tr("The rematch could not be started."), tr("Close"));
    }
}

// Carries out a click on the note according to noteFor_. Which button it was matters for a contact
// request and an invitation; in the other cases both do the same.
void OnlineLobby::NoteButton(bool first) {
    if (noteFor_ == NoteFor::Rematch) {
        rematch_.reset();
        Client().DestroyRoom();
        EndTable();
        return;
    }
    if (noteFor_ == NoteFor::Request) {
        // Takes the request that the note is showing, the first in the list. CloseNote then brings
        // up the next one, if there is any.
        if (!requests_.isEmpty()) Client().AnswerContact(requests_.takeFirst(), first);
        CloseNote();
        return;
    }
    if (noteFor_ == NoteFor::Waiting) {
        EndTable();  // the host's list shows this machine as gone
        return;
    }
    if (noteFor_ == NoteFor::Later) {
        Client().Decline(room_, from_);
        CloseNote();
        return;
    }
    if (noteFor_ == NoteFor::Invitation) {
        if (first) {
            // The host's dialog of a table not yet made gives way to the table joined.
            if (host_ && !host_->isHidden()) host_->close();
            if (host_) host_->deleteLater();
            host_ = nullptr;
            rematch_.reset();
            // For a rematch this machine takes the seats it had, so that RoomJoined can join
            // without a question. Without such seats rematch_ stays empty and the guest dialog
            // asks as usual.
            if (invitedToRematch_ && window_.PlayAtTable().Active()) {
                RematchPlan plan;
                const online::Table& last = window_.PlayAtTable().Game()->Table();
                for (const auto& seat : last.Seats())
                    if (seat.spec.owner == last.Self()) plan.seats.push_back(seat.spec);
                if (!plan.seats.empty()) rematch_ = plan;
            }
            // The room's answer is matched by this mode, so it is set before JoinRoom.
            mode_ = Mode::Entering;
            ShowNote(tr("Entering %1's table…").arg(MachineName(from_)));
            Client().JoinRoom(room_);
        } else {
            Client().Decline(room_, from_);
            CloseNote();
        }
        return;
    }
    // A plain message asks nothing, so either button closes it.
    CloseNote();
}

// Goes on with whatever the room was entered for: a rematch or a new table to host, or a rematch
// or a new table to join. A room that comes in any other mode is left alone.
void OnlineLobby::RoomJoined() {
    // The flag is cleared whatever the mode. A room whose dialog was closed while it was being
    // made is destroyed here, as nobody is left to host it.
    if (std::exchange(abandoned_, false) && mode_ == Mode::Idle) {
        Client().DestroyRoom();
        return;
    }
    if (mode_ == Mode::Creating && rematch_) {
        // The mode is set before the table is made and opened, as Refresh acts on a hosted table
        // in this mode alone.
        mode_ = Mode::Hosting;
        MakeTable(Client().Self());
        table_->Open(rematch_->rules, rematch_->machines, rematch_->seats, true);
        QStringList names;
        for (const QString& m : rematch_->machines) names << MachineName(m);
        ShowNote(tr("Waiting for %1 to take up the rematch.").arg(names.join(QStringLiteral(", "))), tr("Cancel"));
        noteFor_ = NoteFor::Rematch;
        return;
    }
    if (mode_ == Mode::Creating) {
        mode_ = Mode::Hosting;
        MakeTable(Client().Self());
        const QString self = Client().Self();
        table_->Open(rules_, host_ ? host_->Addresses() : QStringList{},
                     host_ ? host_->Players->Seats(MachineName(self)) : std::vector<online::SeatSpec>{}, true);
        if (host_) {
            host_->SetStatus(tr("Waiting for an invitee to join."));
            host_->Hosting();
        }
        Refresh();
        return;
    }
    if (mode_ != Mode::Entering) return;
    if (rematch_) {
        // The same seats as in the last game: no question.
        mode_ = Mode::Joined;
        MakeTable(from_);
        // These seats were copied from the last game with their owner, which a seat brought to a
        // new table does not carry.
        for (auto& seat : rematch_->seats) seat.owner.clear();
        table_->Join(rematch_->seats);
        rematch_.reset();
        ShowNote(tr("Waiting for %1 to start the game.").arg(MachineName(from_)), tr("Leave"));
        noteFor_ = NoteFor::Waiting;
        return;
    }
    mode_ = Mode::Joining;
    MakeTable(from_);
    CloseNote();
    guest_ = new GuestDialog(window_.OwnSetup(), from_, invitedRules_, window_.DialogParent());
    KeepPlaced(guest_, window_.DialogParent());
    guest_->setAttribute(Qt::WA_DeleteOnClose);
    // Mode goes to Joined before anything else, so a later close of the dialog is not taken for a
    // refusal by the handler below.
    connect(guest_, &QDialog::accepted, this, [this] {
        if (mode_ != Mode::Joining || !table_) return;
        mode_ = Mode::Joined;
        table_->Join(guest_->Players->Seats(MachineName(Client().Self())));
        ShowNote(tr("Waiting for %1 to start the game.").arg(MachineName(from_)), tr("Leave"));
        noteFor_ = NoteFor::Waiting;
    });
    // Also runs when the lobby closes the dialog itself. EndTable and OnEvent set mode_ to Idle
    // before that, so the test keeps a decline from being sent then.
    connect(guest_, &QDialog::rejected, this, [this] {
        if (mode_ != Mode::Joining) return;
        Client().Decline(room_, from_);
        EndTable();
    });
    guest_->show();
}

// Matters to a guest alone. While hosting, this machine ends the room itself and has done the rest
// where it did so.
void OnlineLobby::RoomGone() {
    if (mode_ != Mode::Entering && mode_ != Mode::Joining && mode_ != Mode::Joined) return;
    rematch_.reset();
    const QString name = MachineName(from_);
    mode_ = Mode::Idle;  // there is no room left to leave
    EndTable();
    ShowNote(tr("%1's table is gone: %1 has closed it.").arg(name), tr("Close"));
}

void OnlineLobby::RoomFailed(const QString& message) {
    // The abandoned room was not made, so there is none to destroy. If the flag stayed set, it
    // could be applied to a later room.
    abandoned_ = false;
    if (mode_ == Mode::Creating) {
        mode_ = Mode::Idle;
        if (host_) host_->SetStatus(tr("The table could not be made on the server: %1").arg(message));
        // A rematch has no dialog to show the failure in, so the note does; the exchange gives up
        // the plan in the same step.
        if (std::exchange(rematch_, std::nullopt))
            ShowNote(tr("The table could not be made on the server: %1").arg(message), tr("Close"));
    } else if (mode_ == Mode::Entering) {
        mode_ = Mode::Idle;
        rematch_.reset();
        ShowNote(tr("%1's table could not be entered: %2").arg(MachineName(from_), message), tr("Close"));
    }
}

// host is this machine's own address when hosting and the inviter's when joining. Both connections
// are cut again in OnEvent or EndTable, before the table leaves table_.
void OnlineLobby::MakeTable(const QString& host) {
    table_ = std::make_unique<online::OnlineTable>(Client(), host);
    connect(table_.get(), &online::OnlineTable::changed, this, &OnlineLobby::Refresh);
    connect(table_.get(), &online::OnlineTable::happened, this, &OnlineLobby::OnEvent);
}

void OnlineLobby::Refresh() {
    // This may end the table or hand it over, so table_ and mode_ are tested again in the lines
    // after it.
    if (rematch_ && table_ && mode_ == Mode::Hosting) StartRematchWhenAnswered();
    if (host_ && table_ && mode_ == Mode::Hosting) host_->Refresh(&table_->table(), refused_);
    if (guest_ && table_ && mode_ == Mode::Joining) {
        const auto& lobby = table_->table().HostLobby();
        guest_->ShowTable(lobby ? &*lobby : nullptr);
    }
}

void OnlineLobby::OnEvent(const online::TableEvent& event) {
    using Kind = online::TableEvent::Kind;
    if (event.kind == Kind::SeatList) {
        // From here on the window plays the table: it takes it in this very handler, so that it
        // misses no later event.
        disconnect(table_.get(), nullptr, this, nullptr);
        std::unique_ptr<online::OnlineTable> table = std::move(table_);
        // Set before the dialogs are closed: their rejected handlers then find no table under way
        // and neither decline nor leave the room that the game goes on using.
        mode_ = Mode::Idle;
        if (host_) host_->accept();
        if (guest_) guest_->close();
        CloseNote();
        handOver_(std::move(table));
        if (OnlineGame* game = window_.PlayAtTable().Game()) {
            // An invitation that waited for the end of this game can get its Join button here,
            // without waiting for the timer's next tick.
            connect(game, &OnlineGame::CaughtUp, this, [this] {
                if (noteFor_ == NoteFor::Later && !InGame()) ShowInvitation();
                emit activityChanged();
            });
            connect(game, &QObject::destroyed, this, &OnlineLobby::activityChanged);
        }
        return;
    }
    if (event.kind != Kind::Refused) return;
    if (mode_ == Mode::Hosting) {
        // Recorded before Refresh, so that the dialog shows the refusal and a rematch no longer
        // gives this machine a place.
        refused_.insert(event.machine);
        Refresh();
        return;
    }
    // This machine was refused by the host.
    const QString name = MachineName(from_);
    QString text;
    using Reason = online::TableEvent::Reason;
    if (event.reason == Reason::Version)
        text = tr("%1's table runs another version of online play; this program cannot join it.").arg(name);
    else if (event.reason == Reason::Late || event.reason == Reason::NoSeat)
        text = tr("The game at %1's table has started without you.").arg(name);
    else if (event.reason == Reason::Full)
        text = tr("%1's table is full.").arg(name);
    else
        text = tr("%1's table did not take you in.").arg(name);
    EndTable();
    ShowNote(text, tr("Close"));
}

// Drops the table, the room, the guest dialog and the note together, and can be called with any of
// them missing. A message for the user has to be shown afterwards, since the note is closed here.
void OnlineLobby::EndTable() {
    rematch_.reset();
    if (table_) disconnect(table_.get(), nullptr, this, nullptr);
    // The table may be what is telling us: it goes once its signal has returned.
    // Its parent is the lobby: when no event loop deletes it later, it still goes with the lobby,
    // never outliving the connection its timer uses.
    if (table_) {
        online::OnlineTable* table = table_.release();
        table->setParent(this);
        table->deleteLater();
    }
    // Idle on entry means that there is no room to leave: RoomGone, for one, sets it beforehand.
    if (mode_ != Mode::Idle) Client().LeaveRoom();
    // Must come before closing the guest dialog, whose rejected handler would otherwise send a
    // decline and call this function again.
    mode_ = Mode::Idle;
    if (guest_) guest_->close();
    CloseNote();
}

// Shows a text with up to two buttons, using the note already there if there is one. It marks the
// note as a plain message; a caller whose buttons mean more sets noteFor_ afterwards.
void OnlineLobby::ShowNote(const QString& text, const QString& first, const QString& second) {
    noteFor_ = NoteFor::Message;
    // Sent from the event loop, so that listeners see the noteFor_ the caller sets after this
    // function returns.
    QTimer::singleShot(0, this, &OnlineLobby::activityChanged);
    if (!note_) {
        note_ =
            new CardNote({"OnlineNote", "OnlineNoteText", "OnlineNoteFirst", "OnlineNoteSecond"}, window_.CardWidth());
        connect(note_, &CardNote::FirstChosen, this, [this] { NoteButton(true); });
        connect(note_, &CardNote::SecondChosen, this, [this] { NoteButton(false); });
        window_.ShowBelowCard(note_);
    }
    note_->Say(text, first, second);
    note_->show();
}

void OnlineLobby::CloseNote() {
    noteFor_ = NoteFor::Nothing;
    // Runs after the caller has finished. If it showed another note meanwhile, noteFor_ is no
    // longer Nothing and a contact request goes on waiting. Invitations are tried first, so they
    // come before requests.
    QTimer::singleShot(0, this, [this] {
        ShowInvitation();
        ShowRequest();
        emit activityChanged();
    });
    if (!note_) return;
    window_.RemoveBelowCard(note_);
    // Makes the next ShowNote build a new note and put it below the card again.
    note_ = nullptr;
}

}  // namespace velkaro
