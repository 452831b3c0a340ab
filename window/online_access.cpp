/*
 * Leads from a click on Play Online, or from a note of an unfinished game, to a table.
 * PlayOnlineClick signs in where needed, and OnlinePlay then chooses between a waiting rejoin and
 * the host's dialog. A rejoin waits in pendingRejoin_ for the sign-in and moves to rejoining_
 * while the room is entered and the table answers. It ends with the table handed to the window, in
 * RejoinFailed, or dropped by DropRejoin.
 */
#include "window/online_access.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>
#include <utility>

#include "dialogs/messages.h"
#include "dialogs/placement.h"
#include "online/online_table.h"
#include "online/protocol.h"
#include "online/xmpp_client.h"
#include "window/connection_label.h"
#include "window/keyring.h"
#include "window/online_connection.h"
#include "window/online_lobby.h"
#include "window/records_keeper.h"
#include "window/sign_in_dialog.h"
#include "window/table_host.h"
#include "window/table_play.h"

namespace velkaro {

OnlineAccess::OnlineAccess(Window window) : QObject(&window.window), window_(std::move(window)) {}

// Defined here because rejoining_ holds a type the header only declares, and deleting it needs the
// full definition.
OnlineAccess::~OnlineAccess() = default;

bool OnlineAccess::AtTable() const { return window_.host.PlayAtTable().Active(); }

// Deleting the table also ends the connections made from it or with it as context, so
// StartRejoin's handlers stay silent afterwards.
void OnlineAccess::DropRejoin() { rejoining_.reset(); }

// The connection and the lobby are made together, so once online_ is set lobby_ is too; Lobby()
// relies on this.
OnlineConnection& OnlineAccess::Online() {
    if (online_ == nullptr) {
        online_ = new OnlineConnection(&window_.window);
        // Invitations reach the window from the moment it signs in.
        lobby_ = new OnlineLobby(window_.host, *online_);
    }
    return *online_;
}

Keyring& OnlineAccess::Passwords() {
    if (keyring_ == nullptr) keyring_ = new Keyring({}, &window_.window);
    return *keyring_;
}

void OnlineAccess::PlayOnlineClick() {
    OnlineConnection& online = Online();
    // A connection that is coming back counts as signed in, so no second sign-in is asked for.
    if (online.CurrentState() == OnlineConnection::State::Online ||
        online.CurrentState() == OnlineConnection::State::Reconnecting) {
        OnlinePlay();
        return;
    }
    if (window_.window.findChild<SignInDialog*>() != nullptr) return;  // open already
    auto* dialog =
        new SignInDialog(online, Passwords(), window_.host.Config(), window_.reportWriteError, &window_.window);
    // No pointer to the dialog is kept: it deletes itself on closing, and findChild finds it while
    // it exists.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    KeepPlaced(dialog, &window_.window);
    connect(dialog, &QDialog::accepted, this, [this] {
        if (connectionLabel_ == nullptr) {  // the status bar appears with the first sign-in
            connectionLabel_ = new ConnectionLabel(Online(), lobby_);
            window_.host.ShowBelowCard(connectionLabel_);
        }
        OnlinePlay();
    });
    // open() returns at once, unlike exec(), so RejoinTable can still find the dialog and connect
    // to its rejection.
    dialog->open();
}

OnlineLobby& OnlineAccess::Lobby() {
    Online();
    return *lobby_;
}

// Hosting and joining: see window/online_lobby.*. Signed in for the way back to a table, or
// with the records' note offering one of this account, the host's dialog does not open.
void OnlineAccess::OnlinePlay() {
    const QString self = Online().Address();
    if (pendingRejoin_ && pendingRejoin_->self.compare(self, Qt::CaseInsensitive) == 0) {
        // The note is taken out before it is used, so a later OnlinePlay does not start the same
        // rejoin twice.
        const TableNote note = *std::exchange(pendingRejoin_, std::nullopt);
        StartRejoin(note);
        return;
    }
    if (pendingRejoin_) {
        const TableNote note = *std::exchange(pendingRejoin_, std::nullopt);
        RejoinFailed(QCoreApplication::translate("velkaro::TForm1",
                                                 "The game at %1's table was played as %2: sign in as %2 to rejoin it.")
                         .arg(note.hostLabel, note.self),
                     false);
        return;
    }
    // With a rejoin under way, hosting a new table would compete with it for the client's room.
    if (rejoining_) return;
    if (const auto& offered = window_.records.OfferedTable();
        offered && offered->self.compare(self, Qt::CaseInsensitive) == 0)
        return;  // the note under the card offers the way back to that table
    Lobby().Host();
}

void OnlineAccess::RejoinTable(const TableNote& note) {
    if (AtTable() || rejoining_) {
        RejoinFailed(QCoreApplication::translate("velkaro::TForm1", "This window is at a table already."), false);
        return;
    }
    OnlineConnection& online = Online();
    if (online.CurrentState() == OnlineConnection::State::Online) {
        // Even when signed in already, the note goes through OnlinePlay, which checks that the
        // account is the one that played.
        pendingRejoin_ = note;
        OnlinePlay();
        return;
    }
    // Set before the call, because PlayOnlineClick goes straight on to OnlinePlay while the
    // connection is coming back, and no dialog opens then.
    pendingRejoin_ = note;
    PlayOnlineClick();
    // Cancelled: the note offers the game again.
    if (auto* dialog = window_.window.findChild<SignInDialog*>())
        connect(dialog, &QDialog::rejected, this, [this] {
            // Empty when the note has been used in the meantime; there is nothing to offer again
            // then.
            if (!pendingRejoin_) return;
            pendingRejoin_.reset();
            window_.records.OfferRejoinAgain();
        });
}

// The handlers are connected first and the room joined last, so that no answer can arrive unheard.
// `table` also serves as a mark: a handler acts only while rejoining_ still holds that very table.
void OnlineAccess::StartRejoin(const TableNote& note) {
    online::XmppClient& client = Online().Client();
    rejoining_ = std::make_unique<online::OnlineTable>(client, note.host);
    online::OnlineTable* table = rejoining_.get();
    const QString host = note.hostLabel;
    connect(
        &client, &online::XmppClient::roomJoined, table, [table] { table->Rejoin(); }, Qt::SingleShotConnection);
    connect(table, &online::OnlineTable::happened, this, [this, table, host](const online::TableEvent& e) {
        if (rejoining_.get() != table) return;
        using K = online::TableEvent::Kind;
        // Other machines can rejoin as well; only this machine's own return completes the rejoin.
        if (e.kind == K::Rejoined && e.machine == table->table().Self()) {
            // From here the window follows the table, so this object stops listening before it
            // gives up ownership.
            disconnect(table, nullptr, this, nullptr);
            window_.host.PlayOnline(std::move(rejoining_));
        } else if (e.kind == K::LogRefused) {
            RejoinFailed(QCoreApplication::translate(
                             "velkaro::TForm1",
                             "The game could not be taken up again: the others' record of it did not check out."),
                         true);
        } else if (e.kind == K::Refused) {
            RejoinFailed(QCoreApplication::translate("velkaro::TForm1", "%1's table did not take you in.").arg(host),
                         true);
        }
    });
    // Only while the rejoin is under way: the table, once the window plays it, goes on with these.
    connect(&client, &online::XmppClient::roomGone, table, [this, table, host] {
        if (rejoining_.get() == table)
            RejoinFailed(
                QCoreApplication::translate("velkaro::TForm1", "%1's table is gone: its game is over.").arg(host),
                true);
    });
    connect(&client, &online::XmppClient::roomFailed, table, [this, table, host](const QString& why) {
        if (rejoining_.get() == table)
            RejoinFailed(
                QCoreApplication::translate("velkaro::TForm1", "%1's table could not be entered: %2").arg(host, why),
                false);
    });
    // roomJoined then triggers the one Rejoin; being single-shot, it does not repeat on a later
    // join.
    client.JoinRoom(note.room);
}

// Also called with no rejoin begun, as for a wrong account; then only the note and the message are
// dealt with.
void OnlineAccess::RejoinFailed(const QString& why, bool tableGone) {
    if (rejoining_) {
        disconnect(rejoining_.get(), nullptr, this, nullptr);
        // It may be what is telling us: it goes once its signal has returned.
        rejoining_.release()->deleteLater();
        Online().Client().LeaveRoom();
    }
    if (tableGone)
        window_.records.TableEnded();
    else
        window_.records.OfferRejoinAgain();
    // Told last, so the rejoin is cleared and the note settled before the message appears.
    ShowMessage(&window_.window, why);
}

// Does nothing unless the note's own account is online and the window is neither at a table nor
// rejoining one.
void OnlineAccess::LeaveTableOf(const TableNote& note) {
    OnlineConnection& online = Online();
    if (online.CurrentState() != OnlineConnection::State::Online ||
        online.Address().compare(note.self, Qt::CaseInsensitive) != 0 || AtTable() || rejoining_)
        return;
    online::XmppClient& client = online.Client();
    connect(
        &client, &online::XmppClient::roomJoined, this,
        [&client] {
            // The room is entered only to tell the others of the leave, then left again.
            client.SendToRoom(QByteArray::fromStdString(online::Serialise(online::Message{online::Leave{}})));
            client.LeaveRoom();
        },
        Qt::SingleShotConnection);
    client.JoinRoom(note.room);
}

}  // namespace velkaro
