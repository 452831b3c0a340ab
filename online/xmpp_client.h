#pragma once
// An XMPP client for tables, on libstrophe. libstrophe is not thread-safe, so every call into it
// runs on one thread of its own (XmppLoop), which may serve many connections; an XmppClient lives
// on the caller's Qt thread, hands its requests to the loop, and its signals reach the caller
// queued. TLS is required (STARTTLS), with the certificate checked against the system's trust
// store or a given CA file; one server and one certificate fingerprint may be trusted as an
// exception. SASL SCRAM is preferred; PLAIN is only ever offered inside TLS. The password is kept
// in memory only, is never logged, and libstrophe's own debug log is never enabled.
//
// A table's room: the host creates a members-only, non-public room with a random name on its
// server's conference service (found by service discovery) or a given one, makes the invitees
// members and invites them (XEP-0249). Groupchat messages from the room reach the caller only
// when they carry a table payload, come from an occupant whose real address the room disclosed,
// are not history, and their sender stays within the rate limit.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>

namespace velkaro::online {

// A payload as libstrophe serialised it, for the payload's parser: a TAB, line feed or carriage
// return inside an attribute value becomes a character reference. libstrophe writes them as they
// stand, and an XML parser reads such a character in an attribute value as a space; so the
// parser gets the value as the stanza held it. Text between tags is not normalised and stays.
QByteArray KeepingControlCharacters(const char* text, size_t length);

struct XmppAccount {
    QString jid;       // bare address, user@domain
    QString password;  // kept in memory only
    QString host;      // empty: the address's domain (SRV records first)
    quint16 port = 0;  // 0: the default
    QString caFile;    // empty: the system's trust store
    // One exception, as a mail client allows: the certificate with this SHA-256 fingerprint
    // (hex, colons optional, any case) is accepted for this server (the address's domain), on
    // this connection only.
    QString trustedServer;
    QString trustedFingerprint;
};

// A contact of the account's roster (RFC 6121), as the server last told it, with its presence.
struct Contact {
    QString address;  // bare
    QString name;     // as the roster names it; may be empty
    // Whether this account sees the contact's presence ("to" or "both"), and whether the contact
    // sees this account's ("from" or "both").
    bool seen = false;
    bool seesUs = false;
    bool asked = false;   // this account has asked to see the contact's presence: no answer yet
    bool online = false;  // some session of the contact is available
    friend bool operator==(const Contact&, const Contact&) = default;
};

// Why a connection or login failed, for a window to word it itself.
struct SignInFailure {
    enum class Kind {
        Unreachable,      // no connection to the server (name, refusal, time-out, no TLS)
        Untrusted,        // the server's certificate does not verify and is no exception
        PasswordRefused,  // the server refused the login
    };
    Kind kind = Kind::Unreachable;
    QString server;       // Untrusted: the address's domain; else the host connected to
    QString fingerprint;  // Untrusted: the certificate's SHA-256 fingerprint, "AB:CD:…"; may be empty
    QString detail;       // the one line that failed() gives
};

// Stanzas read from one other occupant in one second beyond which its messages are not read: a
// bound on the work a flood can cause, far above what an honest machine sends (a computer at
// instant speed alone at a table sends a few hundred a second). The table's own flood rule, which
// every machine applies alike, drops such a sender long before.
inline constexpr int kStanzasPerSecond = 2000;

// A connection lost while in a table's room is tried again this many times, the first after
// kReconnectFirstDelayMs and each later one after twice the wait before, at most
// kReconnectLongestDelayMs: about five minutes in all, the time the others wait.
inline constexpr int kReconnectAttempts = 14;
inline constexpr int kReconnectFirstDelayMs = 500;
inline constexpr int kReconnectLongestDelayMs = 30'000;

class XmppLoop {
public:
    XmppLoop();
    ~XmppLoop();  // disconnects nothing: destroy the clients first
    XmppLoop(const XmppLoop&) = delete;
    XmppLoop& operator=(const XmppLoop&) = delete;

    // Runs `work` on the loop's thread, in the order posted. False, dropping `work`, when no loop
    // runs because libstrophe could not be loaded (Unavailable says why).
    bool Post(std::function<void()> work);
    // Empty when the loop runs; else why libstrophe could not be loaded. A client of such a loop
    // fails to connect with that reason and does nothing else.
    QString Unavailable() const;
    // How many times the loop's thread has gone to sleep so far: a measure of its wake-ups.
    long Sleeps() const;

    struct Impl;
    Impl& Inside() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

class XmppClient : public QObject {
    Q_OBJECT
public:
    XmppClient(XmppLoop& loop, QObject* parent = nullptr);
    ~XmppClient() override;  // disconnects and waits until the loop has let go of the connection

    // Connects and logs in; connected or failed follows. Called again (after a failure or a
    // Disconnect), it closes what is left of the connection before and begins afresh.
    void Connect(const XmppAccount& account);
    // Host: creates the table's room on `service` (empty: found by disco), makes `members`
    // members and invites them, with `reason` as the invitation's text (plain, short); roomJoined
    // follows.
    void CreateRoom(const QString& service, const QStringList& members,
                    const QString& reason = QStringLiteral("A Velkaro table"));
    // Host: sends the invitation again to those of the room's members named (an invitation to
    // an address that was not online yet is lost on a server that keeps no offline messages).
    void InviteAgain(const QStringList& invitees);
    // Host, in the room: makes `invitees` members as well and invites each once the room has
    // taken it as a member.
    void InviteMore(const QStringList& invitees);
    void JoinRoom(const QString& room);
    // Asks the server how `room` stands, without entering it (XEP-0030 disco#info):
    // roomStanding follows.
    void AskRoom(const QString& room);
    // Declines an invitation to `room` from `host`.
    void Decline(const QString& room, const QString& host);
    void SendToRoom(const QByteArray& payload);
    // Room messages handed to SendToRoom so far.
    long Sent() const { return sent_; }
    // Host: destroys the room (XEP-0045 owner destroy), so that the server keeps it no longer;
    // every occupant is let out of it.
    void DestroyRoom();
    void LeaveRoom();
    // Takes another nick in the table's room (XEP-0045 nick change); this machine stays in it.
    void ChangeNick(const QString& nick);
    void Disconnect();
    // Asks `address` to let this account see its presence (a subscription request), which adds it
    // to the roster; contactsChanged follows once the server has it.
    void AddContact(const QString& address);
    // The player's answer to contactAsked: accepted, `address` sees this account's presence, and
    // is asked in return when this account does not see its presence yet; refused, it does not.
    void AnswerContact(const QString& address, bool accept);
    // The roster as last heard, sorted by address; empty before the first answer.
    const QList<Contact>& Contacts() const { return contacts_; }
    // Tries the lost connection again (on the reconnection's timer).
    void Reconnect();
    QString Self() const { return self_; }
    // The bare address of the room last entered (roomJoined or roomRejoined); empty before.
    QString Room() const { return room_; }

signals:
    void connected();
    // A connection, TLS or login failure, in one line.
    void failed(const QString& message);
    // The same failure, by kind; emitted just before failed().
    void failedBecause(const velkaro::online::SignInFailure& failure);
    // The connection is gone for good (or was closed).
    void disconnected();
    // The connection was lost while in a room: attempt `attempt` follows in `delayMs`.
    void reconnecting(int attempt, int delayMs);
    // Connected again after a loss; roomRejoined follows once back in the room.
    void reconnected();
    void roomRejoined(const QString& room);
    // `reason` is the invitation's text as the inviter wrote it: outside input, never markup.
    void invited(const QString& room, const QString& from, const QString& reason);
    void declined(const QString& who);
    void roomJoined(const QString& room);
    void roomFailed(const QString& message);
    void roomMessage(const QString& sender, const QByteArray& payload);
    void occupantLeft(const QString& who);
    // Another occupant has entered the room (its bare address).
    void occupantJoined(const QString& who);
    // The room of the table is gone: it was destroyed while this machine was in it, or it was no
    // longer there when this machine came to enter it.
    void roomGone();
    // CreateRoom or JoinRoom was called: another room is entered on this connection. Emitted at
    // once, before that request is handed to the loop, so that whatever a receiver still sends to
    // the room before (a destroy, a leave) reaches that room and not the next.
    void enteringRoom();
    // AskRoom's answer: the room is not there (the server says it is gone or unknown); or it is,
    // with `occupants` in it (-1 when the server does not say).
    void roomStanding(const QString& room, bool there, int occupants);
    // The roster or a contact's presence changed (Contacts() holds the new list). The roster is
    // fetched at each connection, before this account's presence goes out.
    void contactsChanged();
    // `address` asks to see this account's presence; nothing is answered until AnswerContact.
    void contactAsked(const QString& address);

public:
    struct Connection;

private:
    XmppLoop& loop_;
    long sent_ = 0;
    std::shared_ptr<Connection> connection_;
    QString self_;
    QString room_;
    QList<Contact> contacts_;
};

}  // namespace velkaro::online
