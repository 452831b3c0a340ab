/*
 * Runs XMPP connections through libstrophe on a background thread and turns the server's stanzas
 * into Qt signals. The public XmppClient calls post closures to the loop, whose thread applies
 * them to the shared Connection; answers return through Tell as queued calls on the client's
 * thread. Hosting is a chain in which each answer triggers the next request: find a service, enter
 * a new room, configure it, enter the members, invite them, report roomJoined. A connection lost
 * while in a room is retried with growing delays and then re-enters that room. The loop must
 * outlive its clients, whose destructors wait for it.
 */
#include "online/xmpp_client.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMetaObject>
#include <QRandomGenerator>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "online/strophe_library.h"

namespace velkaro::online {
namespace {

// Set on the loop's thread when libstrophe reports a failed login.
thread_local bool thread_local_login_failed = false;

// The socket of each connection of the loop on this thread, as libstrophe last made it: every
// socket it opens passes through the socket-options callback first.
thread_local std::map<const xmpp_conn_t*, int> thread_local_sockets;

constexpr char kMucNs[] = "http://jabber.org/protocol/muc";
// What a room adds to its presences and relayed messages, whereas kMucNs marks the request to
// enter; a lookup under the wrong one of the two finds nothing.
constexpr char kMucUserNs[] = "http://jabber.org/protocol/muc#user";
// Marks the element that carries a table message; room chatter without it is dropped in OnMessage.
constexpr char kTableNs[] = "urn:x-velkaro:table";
constexpr char kRosterNs[] = "jabber:iq:roster";

QString Escape(const QString& text) { return text.toHtmlEscaped(); }

// The form in which addresses are compared and used as keys: "Room@Host/Nick" gives "room@host".
// What is compared with the result has to be in lower case too.
QString Bare(const QString& jid) { return jid.section(QLatin1Char('/'), 0, 0).toLower(); }
// Keeps the case and cuts at the first slash, so "a@b/c/d" gives "c/d" and an address without a
// slash gives an empty text. For a room's stanza this is the occupant's nick.
QString Resource(const QString& jid) {
    const int slash = jid.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : jid.mid(slash + 1);
}
// A missing attribute and an empty one look the same to the callers, which test isEmpty().
QString Attribute(xmpp_stanza_t* s, const char* name) {
    const char* value = strophe::xmpp_stanza_get_attribute(s, name);
    return value ? QString::fromUtf8(value) : QString();
}
// Keepalive as libstrophe sets it, and no Nagle delay: a move is one small stanza that should
// leave at once.
int SocketOptions(xmpp_conn_t* conn, void* sock) {
    const int fd = *static_cast<int*>(sock);
    // A reconnection opens a new socket for the same connection and overwrites the entry here, so
    // Sleep does not go on polling the old descriptor.
    thread_local_sockets[conn] = fd;
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return strophe::xmpp_sockopt_cb_keepalive(conn, sock);
}

// The form for comparing: colons, outer spaces and case do not count, so " AB:CD " and "abcd" are
// equal.
QString Fingerprint(QString text) { return text.remove(QLatin1Char(':')).trimmed().toLower(); }
// As people read and compare fingerprints: "AB:CD:…".
QString Shown(const QString& fingerprint) {
    // Normalised first, so input with or without colons gives the same result: "abcd" and "AB:CD"
    // both become "AB:CD". An empty text stays empty.
    const QString hex = Fingerprint(fingerprint).toUpper();
    QStringList pairs;
    for (qsizetype i = 0; i < hex.size(); i += 2) pairs << hex.mid(i, 2);
    return pairs.join(QLatin1Char(':'));
}

// libstrophe's messages are never shown: its debug level would include what is sent, the login
// too. Errors and warnings are kept only to tell a failed login from a failed connection.
void LogHandler(void*, xmpp_log_level_t level, const char* area, const char*) {
    // The area may be null, and a string_view must not be built from null. The flag set here is
    // read and cleared by ConnectionEvent, on the same thread, when it names the reason of a
    // failed sign-in.
    if (level >= XMPP_LEVEL_WARN && area && std::string_view(area) == "auth") {
        thread_local_login_failed = true;
    }
}

}  // namespace

// Rewrites serialised XML so that tabs and line ends inside attribute values survive the next
// parse. An XML parser turns a literal one into a space but keeps a character reference: a='x', a
// tab, then y' is the kind of value meant, whose tab goes out as "&#9;". Text between tags is
// copied unchanged.
QByteArray KeepingControlCharacters(const char* text, size_t length) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(length));
    // With quote this makes three states: in text, in a tag, and in a quoted value. A '>' inside a
    // value does not end the tag, because the value's state is tested first.
    bool inTag = false;
    char quote = 0;  // the quote of the attribute value being written, 0 outside one
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (quote != 0) {
            // Only the quote that opened the value closes it: in "it's" the apostrophe is data.
            if (c == quote)
                quote = 0;
            else if (c == '\t' || c == '\n' || c == '\r') {
                // Written as a decimal number: 9 for a tab, 10 for a newline, 13 for a carriage
                // return. The continue keeps the raw character from being added as well.
                out += "&#" + QByteArray::number(static_cast<int>(c)) + ";";
                continue;
            }
        } else if (inTag) {
            // Quotes open a value inside a tag and nowhere else, so an apostrophe in running text
            // does not upset the count.
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                inTag = false;
        } else if (c == '<') {
            inTag = true;
        }
        out += c;
    }
    return out;
}

// The loop sleeps in poll() until a connection's socket can be read or written, work is
// posted (an eventfd), or a tick is due. libstrophe has no call that waits on a descriptor of
// ours, so it is driven with xmpp_run_once(ctx, 0), which never waits: it sends what is queued,
// fires libstrophe's due timers, and reads each ready connection once. A read takes at most
// 4096 bytes of a TLS record, which holds at most 16384; what it leaves decrypted in OpenSSL's
// buffer makes no socket readable, so every wake runs kDrainRuns of them, enough to empty a
// whole record. libstrophe's own timers (the connection attempt's and the login's time-outs,
// the disconnection's) are not visible from outside: they are served by the tick, short while
// a connection is being made or closed, long while every connection is settled.
struct XmppLoop::Impl {
    static constexpr int kDrainRuns = 4;
    // Both ticks are upper limits for the sleep; a ready socket or posted work ends it earlier.
    static constexpr int kBusyTickMs = 50;
    static constexpr int kSettledTickMs = 2000;

    // If libstrophe cannot be loaded, the reason stays in unavailable and there is neither a
    // context nor a thread; Post and the destructor test that text. The thread starts last, when
    // everything Run uses is in place.
    Impl() {
        if (!strophe::Load(&unavailable)) return;
        static std::once_flag once;
        // The library's initialisation is for the whole process, while several loops may be
        // created.
        std::call_once(once, [] { strophe::xmpp_initialize(); });
        // The context keeps a pointer to this member rather than a copy, so log has to live as
        // long as ctx.
        log.handler = &LogHandler;
        log.userdata = nullptr;
        ctx = strophe::xmpp_ctx_new(nullptr, &log);
        // Non-blocking, so that neither Wake nor the read in Sleep can hang. If this fails, wake
        // is -1 and the loop falls back to the short tick.
        wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread = std::thread([this] { Run(); });
    }
    ~Impl() {
        if (!unavailable.empty()) return;
        // The flag is set before the wake, so the thread finds it when it leaves poll. The context
        // is freed after the join, because until then the thread may be inside xmpp_run_once.
        stop = true;
        Wake();
        thread.join();
        strophe::xmpp_ctx_free(ctx);
        if (wake >= 0) close(wake);
    }
    // An eventfd adds up what is written, so many calls before one sleep still make one wake. The
    // result may be ignored: a write that would overflow the counter means it is readable already.
    void Wake() const {
        const std::uint64_t one = 1;
        if (wake < 0) return;
        [[maybe_unused]] const auto written = write(wake, &one, sizeof one);
    }
    void RunPosted() {
        std::deque<std::function<void()>> now;
        {
            std::lock_guard lock(mutex);
            // The queue is taken in one swap and run without the lock. Work may therefore post
            // more work, which would deadlock on this mutex otherwise; the new work waits for the
            // next pass.
            now.swap(queue);
        }
        for (auto& work : now) work();
    }
    // Sleeps until a socket of a connection is ready, work is posted or the tick is due.
    void Sleep() {
        // Built anew on every pass, since connections come and go and a reconnection changes the
        // descriptor. The wake descriptor must stay first, because the code after poll reads its
        // result from the front.
        std::vector<pollfd> fds;
        // poll skips a negative descriptor, so this entry does no harm when there is no eventfd.
        fds.push_back({wake, POLLIN, 0});
        bool busy = wake < 0;  // without an eventfd, posted work waits for the short tick
        for (xmpp_conn_t* conn : conns) {
            if (strophe::xmpp_conn_is_disconnected(conn)) continue;
            const auto socket = thread_local_sockets.find(conn);
            // libstrophe has not opened a socket for this connection yet, so there is nothing to
            // poll and the short tick has to move it along.
            if (socket == thread_local_sockets.end()) {
                busy = true;
                continue;
            }
            const bool connecting = strophe::xmpp_conn_is_connecting(conn);
            short events = connecting ? POLLOUT : POLLIN;
            // Asked for only while something is queued: an idle socket is nearly always writable,
            // and poll would return at once each time.
            if (!connecting && strophe::xmpp_conn_send_queue_len(conn) > 0) events |= POLLOUT;
            if (connecting || !strophe::xmpp_conn_is_connected(conn)) busy = true;
            fds.push_back({socket->second, events, 0});
        }
        ++sleeps;
        // The sockets' results are not looked at, because xmpp_run_once finds out for itself which
        // connections are ready.
        poll(fds.data(), fds.size(), busy ? kBusyTickMs : kSettledTickMs);
        if (fds.front().revents & POLLIN) {
            // Reading sets the counter back to zero; left unread, it would make the next poll
            // return immediately.
            std::uint64_t count;
            [[maybe_unused]] const auto read_ = read(wake, &count, sizeof count);
        }
    }
    // One pass runs the posted work, lets libstrophe send and receive, and then sleeps. Posted
    // work comes first so that the stanzas it queues can leave in the same pass.
    void Run() {
        // A write to a connection that the server has just closed (it restarts) must fail with
        // EPIPE on this thread, which does every write, not end the process with SIGPIPE.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!stop) {
            RunPosted();
            for (int i = 0; i < kDrainRuns; ++i) strophe::xmpp_run_once(ctx, 0);
            if (stop) break;
            Sleep();
        }
        // Work posted after the last pass still runs, so a caller that waits for its closure is
        // not left waiting when the loop stops.
        RunPosted();
    }
    xmpp_log_t log{};
    // Stays null when libstrophe is unavailable; otherwise the connections of this loop are all
    // made in it.
    xmpp_ctx_t* ctx = nullptr;
    int wake = -1;
    std::thread thread;
    std::mutex mutex;
    // Guarded by mutex, since any thread may post while the loop's thread takes the work out.
    std::deque<std::function<void()>> queue;
    // Written by the destroying thread and read by the loop's thread without the mutex, hence
    // atomic.
    std::atomic<bool> stop{false};
    std::string unavailable;  // why libstrophe could not be loaded; then no thread runs
    // On the loop's thread only.
    std::set<xmpp_conn_t*> conns;  // the connections made on this loop and not yet released
    std::atomic<long> sleeps{0};   // times the loop went to sleep
};

XmppLoop::XmppLoop() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type; the unique_ptr could not delete it from a place
// that sees only its declaration.
XmppLoop::~XmppLoop() = default;

// May be called from any thread. False means that no loop runs and the work was dropped; true
// means it was queued, not that it has run. What the work captures must stay valid until then,
// which is why the callers below mostly capture by value.
bool XmppLoop::Post(std::function<void()> work) {
    if (!impl_->unavailable.empty()) return false;
    {
        // Released before Wake, so the woken thread does not run straight into a held mutex.
        std::lock_guard lock(impl_->mutex);
        impl_->queue.push_back(std::move(work));
    }
    impl_->Wake();
    return true;
}

long XmppLoop::Sleeps() const { return impl_->sleeps; }

// Empty when libstrophe was loaded.
QString XmppLoop::Unavailable() const { return QString::fromStdString(impl_->unavailable); }

// One connection, used on the loop's thread only (except `owner`, under its mutex).
struct XmppClient::Connection {
    XmppLoop::Impl* loop = nullptr;
    // Null before Start and after Stop; Send and Reconnect test it.
    xmpp_conn_t* conn = nullptr;
    XmppAccount account;
    QString self;  // bare
    // Separates the two kinds of failure in ConnectionEvent: false means that signing in failed,
    // true that a working connection was lost.
    bool everConnected = false;
    // Marks a closing that was asked for, so that the resulting event does not start a
    // reconnection.
    bool stopping = false;
    bool reentering = false;  // back in the room after a reconnection
    int attempts = 0;         // reconnections tried since the connection was lost

    // An empty room means that no room is in use: presences then count as contacts' presences and
    // a reconnection enters nothing.
    QString room, nick;
    // creating lasts from Create until the invitations are sent or the room fails. For a host,
    // joined becomes true at that end, not at its first presence in the room.
    bool creating = false, joined = false;
    // The accounts this host has invited; InviteAgain refuses others, and InviteMore adds to the
    // list.
    QStringList members;
    QString reason = QStringLiteral("A Velkaro table");  // of the invitations
    // Answers still awaited from the requests of MakeMembers; the invitations go out when it
    // reaches zero.
    int membersPending = 0;
    std::map<QString, QString> moreMembers;  // the request's id -> the member it makes (InviteMore)
    QString service;
    std::map<QString, QString> occupants;  // nick -> bare address
    std::map<QString, QString> sessions;   // nick -> full address, as the room last gave it
    // The sessions as they stood, while this machine is back in the room after a lost connection.
    std::map<QString, QString> sessionsBefore;
    // Counts one sender's table messages within a window of one second, used in OnMessage.
    struct Rate {
        std::chrono::steady_clock::time_point start;
        int count = 0;
    };
    std::map<QString, Rate> rates;
    // Not reset by Start, so ids stay unique for the life of this object and a late answer does
    // not match a newer request.
    int nextId = 0;
    // Services still to be tried; the front one is the one whose answer is awaited.
    std::vector<QString> discoItems;
    // The roster by bare address, and the sessions of each address that are available now.
    std::map<QString, Contact> roster;
    // An address without sessions has no entry here, a rule that TakeContactPresence keeps.
    std::map<QString, std::set<QString>> available;

    std::mutex ownerMutex;
    XmppClient* owner = nullptr;

    // Runs f on the client's own thread, through its event queue. The mutex covers the test and
    // the posting, so the client cannot finish its destructor between them; calls still queued
    // when the client is destroyed are discarded by Qt. What f captures has to be a copy, as it
    // runs after this returns.
    template <class F>
    void Tell(F&& f) {
        std::lock_guard lock(ownerMutex);
        if (!owner) return;
        XmppClient* client = owner;
        QMetaObject::invokeMethod(
            client, [client, f = std::forward<F>(f)] { f(client); }, Qt::QueuedConnection);
    }

    // The word before the dash decides which branch of OnIq takes the answer: NewId("config")
    // gives something like "config-7", matched there by "config-". Both places have to change
    // together.
    QString NewId(const char* what) { return QStringLiteral("%1-%2").arg(QLatin1String(what)).arg(++nextId); }

    // Without a working connection the stanza is dropped and nothing is queued for later. The text
    // goes out as it is, so it must be well-formed XML with its values escaped by the caller.
    void Send(const QString& xml) {
        if (!conn || !strophe::xmpp_conn_is_connected(conn)) return;
        const QByteArray bytes = xml.toUtf8();
        strophe::xmpp_send_raw(conn, bytes.constData(), static_cast<size_t>(bytes.size()));
    }

    // Begins a sign-in from a clean state, so that one client can connect again after a failure or
    // a Disconnect. Errors found here are reported by signal, as later ones are.
    void Start(const XmppAccount& a) {
        if (conn) Stop();  // a connection before this one (failed or closed): begun afresh
        // Reset after Stop, which sets stopping; in the other order the new connection would count
        // as one being closed.
        stopping = everConnected = reentering = creating = joined = false;
        attempts = membersPending = 0;
        room.clear();
        nick.clear();
        service.clear();
        members.clear();
        occupants.clear();
        sessions.clear();
        sessionsBefore.clear();
        rates.clear();
        discoItems.clear();
        moreMembers.clear();
        roster.clear();
        available.clear();
        account = a;
        self = Bare(a.jid);
        conn = strophe::xmpp_conn_new(loop->ctx);
        // Makes the connection visible to Sleep, which watches the sockets of this set.
        loop->conns.insert(conn);
        // Without TLS the connection attempt fails instead of going on in plain text.
        strophe::xmpp_conn_set_flags(conn, XMPP_CONN_FLAG_MANDATORY_TLS);
        if (!a.caFile.isEmpty()) strophe::xmpp_conn_set_cafile(conn, a.caFile.toLocal8Bit().constData());
        strophe::xmpp_conn_set_certfail_handler(conn, &CertificateFailed);
        strophe::xmpp_conn_set_sockopt_callback(conn, &SocketOptions);
        {
            std::lock_guard lock(Trust().mutex);
            // Entered before connecting, since the handshake may ask for it. Both parts are stored
            // in the form that CertificateFailed compares; without a fingerprint the entry matches
            // nothing.
            Trust().exceptions[conn] = {a.trustedServer.toLower(), Fingerprint(a.trustedFingerprint)};
        }
        const QByteArray jid = a.jid.toUtf8();
        strophe::xmpp_conn_set_jid(conn, jid.constData());
        QByteArray password = a.password.toUtf8();
        strophe::xmpp_conn_set_pass(conn, password.constData());
        password.fill('\0');
        account.password.fill(QLatin1Char('\0'));
        // From here on only libstrophe's own copy serves, and Reconnect relies on it: it passes
        // the host and port again but no password.
        account.password.clear();
        const QByteArray host = a.host.toUtf8();
        // A null host lets libstrophe find the server from the domain of the address. The raw
        // pointer to this object stays valid because Stop releases the connection before the
        // object goes.
        if (strophe::xmpp_connect_client(conn, a.host.isEmpty() ? nullptr : host.constData(), a.port, &ConnectionEvent,
                                         this) != XMPP_EOK) {
            // An attempt that does not even start brings no ConnectionEvent, so both failure
            // signals are sent from here.
            SignInFailure failure{SignInFailure::Kind::Unreachable,
                                  a.host.isEmpty() ? self.section('@', 1) : a.host,
                                  {},
                                  QStringLiteral("cannot start a connection")};
            Tell([failure](XmppClient* c) {
                emit c->failedBecause(failure);
                emit c->failed(failure.detail);
            });
        }
    }

    // Closes and frees the connection, and may be called when there is none. It waits for
    // libstrophe in at most 200 rounds of up to 5 ms, about one second. Those rounds drive the
    // whole context, so handlers can run before this returns.
    void Stop() {
        // Set before the disconnection, because ConnectionEvent runs during the rounds below and
        // would otherwise plan a reconnection.
        stopping = true;
        if (!conn) return;
        if (strophe::xmpp_conn_is_connected(conn) || strophe::xmpp_conn_is_connecting(conn))
            strophe::xmpp_disconnect(conn);
        // Let libstrophe finish the disconnection before the connection is freed.
        for (int i = 0; i < 200 && !strophe::xmpp_conn_is_disconnected(conn); ++i) strophe::xmpp_run_once(loop->ctx, 5);
        {
            std::lock_guard lock(Trust().mutex);
            Trust().exceptions.erase(conn);
        }
        // The pointer must leave this set and the maps before the release: Sleep would use a freed
        // connection, and a later one at the same address would inherit a stale socket or
        // exception.
        loop->conns.erase(conn);
        thread_local_sockets.erase(conn);
        strophe::xmpp_conn_release(conn);
        conn = nullptr;
    }

    // libstrophe 0.12 does not tell the certificate handler which connection it serves
    // (xmpp_tlscert_get_conn gives null there), so the exceptions of every live connection are
    // kept together: a certificate is accepted when its fingerprint is an exception and it names
    // that exception's server. An exception is dropped with the connection that brought it.
    struct Certificates {
        // Needed because the exceptions are shared by the whole process, and each loop has a
        // thread of its own.
        std::mutex mutex;
        std::map<const xmpp_conn_t*, std::pair<QString, QString>> exceptions;  // server, fingerprint
        QString lastProblem, lastSeen;  // the last refusal, and the fingerprint it was about
    };
    static Certificates& Trust() {
        static Certificates trust;
        return trust;
    }

    // Called by libstrophe when a certificate does not verify; 1 accepts it, 0 refuses it. It
    // cannot tell its connection anything, so a refusal is left in lastProblem and lastSeen for
    // ConnectionEvent to collect.
    static int CertificateFailed(const xmpp_tlscert_t* cert, const char* const error) {
        const char* fp = strophe::xmpp_tlscert_get_string(cert, XMPP_CERT_FINGERPRINT_SHA256);
        Certificates& trust = Trust();
        std::lock_guard lock(trust.mutex);
        if (fp) {
            for (const auto& [conn, exception] : trust.exceptions) {
                const auto& [server, fingerprint] = exception;
                // An empty exception is skipped, so a connection without a stored fingerprint
                // contributes none.
                if (fingerprint.isEmpty() || Fingerprint(QString::fromLatin1(fp)) != fingerprint) continue;
                // A certificate can carry several names; they are tried in turn until libstrophe
                // returns null for the index after the last.
                for (size_t n = 0;; ++n) {
                    const char* name = strophe::xmpp_tlscert_get_dnsname(cert, n);
                    if (!name) break;
                    if (QString::fromUtf8(name).toLower() == server) return 1;
                }
            }
        }
        // The error text is cut to 120 characters; the fingerprint is added after the cut, so it
        // stays whole.
        trust.lastProblem = QString::fromUtf8(error ? error : "").left(120);
        trust.lastSeen = fp ? Shown(QString::fromLatin1(fp)) : QString();
        if (fp) trust.lastProblem += QStringLiteral(" (SHA-256 fingerprint %1)").arg(QString::fromLatin1(fp));
        return 0;
    }

    // Handles three situations in this order: the login succeeded, a connection that had worked
    // was lost, or the sign-in failed. It runs on the loop's thread, inside xmpp_run_once.
    static void ConnectionEvent(xmpp_conn_t* conn, xmpp_conn_event_t event, int error, xmpp_stream_error_t*,
                                void* data) {
        auto* c = static_cast<Connection*>(data);
        if (event == XMPP_CONN_CONNECT) {
            // Tells a first login from a return, which are announced by different signals; it must
            // be read before everConnected is set.
            const bool again = c->everConnected;
            c->everConnected = true;
            c->attempts = 0;
            // The same connection object is used again after a loss, so the handlers are removed
            // before they are added and each stays registered once.
            strophe::xmpp_handler_delete(conn, &OnMessage);
            strophe::xmpp_handler_delete(conn, &OnPresence);
            strophe::xmpp_handler_delete(conn, &OnIq);
            strophe::xmpp_handler_add(conn, &OnMessage, nullptr, "message", nullptr, c);
            strophe::xmpp_handler_add(conn, &OnPresence, nullptr, "presence", nullptr, c);
            strophe::xmpp_handler_add(conn, &OnIq, nullptr, "iq", nullptr, c);
            // The roster first: the contacts' presence that the initial presence brings finds
            // them known.
            c->available.clear();
            c->Send(QStringLiteral("<iq type='get' id='%1'><query xmlns='%2'/></iq>")
                        .arg(c->NewId("roster"), QLatin1String(kRosterNs)));
            c->Send(QStringLiteral("<presence/>"));
            if (!again) {
                c->Tell([](XmppClient* cl) { emit cl->connected(); });
                return;
            }
            c->Tell([](XmppClient* cl) { emit cl->reconnected(); });
            if (!c->room.isEmpty()) {  // back into the table's room
                // Makes the entry below end in roomRejoined instead of roomJoined, and lets Enter
                // keep the sessions known before the loss.
                c->reentering = true;
                c->joined = false;
                c->Enter();
            }
            return;
        }
        if (c->everConnected) {
            // joined is cleared at the first loss, so reentering is what keeps a failed retry
            // counted as being at a table.
            const bool inRoom = c->joined || c->reentering;
            c->joined = false;
            // Gives up when the closing was asked for, when there is no table to return to, or
            // when the attempts are used up; this is where disconnected is reported.
            if (c->stopping || !inRoom || c->attempts >= kReconnectAttempts) {
                c->reentering = false;
                c->Tell([](XmppClient* cl) { emit cl->disconnected(); });
                return;
            }
            // Lost while at a table: try again, waiting longer each time.
            c->reentering = true;
            const int attempt = ++c->attempts;
            // The delay doubles with each attempt: the first waits the first delay, the second
            // twice and the third four times that, up to the longest delay. Limiting the shift to
            // 10 keeps the product from growing without bound.
            const int delay = std::min(kReconnectFirstDelayMs << std::min(attempt - 1, 10), kReconnectLongestDelayMs);
            // The timer belongs on the client's thread, which has a Qt event loop; Reconnect then
            // posts back to this one. With cl as its context the timer does not fire after the
            // client is gone.
            c->Tell([attempt, delay](XmppClient* cl) {
                emit cl->reconnecting(attempt, delay);
                QTimer::singleShot(delay, cl, [cl] { cl->Reconnect(); });
            });
            return;
        }
        QString certificate, seen;
        {
            std::lock_guard lock(Trust().mutex);
            // Taken out and cleared at once, so that a later failure with another cause does not
            // repeat this certificate.
            certificate = std::exchange(Trust().lastProblem, QString());
            seen = std::exchange(Trust().lastSeen, QString());
        }
        const QString domain = c->self.section('@', 1);
        SignInFailure failure;
        // The order decides the reason. A certificate problem counts while TLS is not up; with TLS
        // up, or after a complaint from libstrophe's "auth" area, the login is taken as refused;
        // what remains is an unreachable server.
        if (!strophe::xmpp_conn_is_secured(conn) && !certificate.isEmpty()) {
            failure = {SignInFailure::Kind::Untrusted, domain, seen,
                       QStringLiteral("the server's certificate does not verify: ") + certificate};
        } else if (strophe::xmpp_conn_is_secured(conn) || thread_local_login_failed) {
            failure = {
                SignInFailure::Kind::PasswordRefused, domain, {}, QStringLiteral("login refused for %1").arg(c->self)};
        } else {
            const QString server = c->account.host.isEmpty() ? domain : c->account.host;
            failure = {
                SignInFailure::Kind::Unreachable, server, {}, QStringLiteral("cannot connect to %1").arg(server)};
            if (error) failure.detail += QStringLiteral(": ") + QString::fromLocal8Bit(strerror(error));
        }
        // Cleared for the next attempt on this thread, which would otherwise be reported as a
        // refused password.
        thread_local_login_failed = false;
        c->Tell([failure](XmppClient* cl) {
            emit cl->failedBecause(failure);
            emit cl->failed(failure.detail);
        });
    }

    // Host: find the conference service, then create the room.
    void Create(const QString& wanted, const QStringList& invitees) {
        // Kept until the room is configured, when MakeMembers and Invite use them.
        members = invitees;
        creating = true;
        // A named service skips the search. Without one, the server is asked for its items, and
        // OnIq tries them one after another until it finds a conference service.
        if (!wanted.isEmpty()) {
            service = wanted;
            EnterNewRoom();
            return;
        }
        const QString domain = self.section(QLatin1Char('@'), 1);
        Send(QStringLiteral(
                 "<iq type='get' id='%1' to='%2'><query xmlns='http://jabber.org/protocol/disco#items'/></iq>")
                 .arg(NewId("items"), Escape(domain)));
    }

    // The name carries 32 hexadecimal digits from the system's random generator, four numbers
    // padded to eight digits each, so that 0x1f becomes "0000001f". A room of that name should not
    // exist yet, and OnPresence treats one that does as a failure.
    void EnterNewRoom() {
        QString name = QStringLiteral("velkaro-");
        for (int i = 0; i < 4; ++i)
            name += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
        room = name + QLatin1Char('@') + service;
        Enter();
    }

    void Enter() {
        // The bare address serves as nick, also after an earlier change of nick.
        nick = self;
        occupants.clear();
        // Back after a lost connection, the room lists its occupants again before this machine's
        // own presence; those still in the session they had before have not come in anew.
        sessionsBefore = reentering ? std::move(sessions) : std::map<QString, QString>{};
        // After the move above the map's content is unspecified, so it is cleared explicitly.
        sessions.clear();
        // Asking for no history keeps old table messages from being replayed; OnMessage also drops
        // whatever is marked as delayed.
        Send(QStringLiteral("<presence to='%1/%2'><x xmlns='%3'><history maxstanzas='0'/></x></presence>")
                 .arg(Escape(room), Escape(nick), QLatin1String(kMucNs)));
    }

    // The other steps depend on these settings. With whois open to anyone, the room gives each
    // occupant's real address, which OnPresence needs to fill occupants. A persistent room
    // outlives its last occupant and so has to be destroyed explicitly. The answer, under
    // "config-", leads to MakeMembers.
    void Configure() {
        Send(QStringLiteral("<iq type='set' id='%1' to='%2'><query xmlns='http://jabber.org/protocol/muc#owner'>"
                            "<x xmlns='jabber:x:data' type='submit'>"
                            "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
                            "<field var='muc#roomconfig_roomname'><value>Velkaro table</value></field>"
                            "<field var='muc#roomconfig_membersonly'><value>1</value></field>"
                            "<field var='muc#roomconfig_publicroom'><value>0</value></field>"
                            "<field var='muc#roomconfig_persistentroom'><value>1</value></field>"
                            "<field var='muc#roomconfig_whois'><value>anyone</value></field>"
                            "<field var='muc#roomconfig_allowinvites'><value>0</value></field>"
                            "</x></query></iq>")
                 .arg(NewId("config"), Escape(room)));
    }

    // One request per member: a server may take only the first item of a request.
    void MakeMembers() {
        membersPending = static_cast<int>(members.size());
        // Without members no answer would ever arrive to continue the chain, so the last step is
        // taken directly.
        if (membersPending == 0) {
            Invite();
            return;
        }
        for (const QString& m : members)
            Send(QStringLiteral("<iq type='set' id='%1' to='%2'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                                "<item affiliation='member' jid='%3'/></query></iq>")
                     .arg(NewId("members"), Escape(room), Escape(Bare(m))));
    }

    // Sends each invitation straight to the account, not through the room. The reason is free text
    // inside apostrophes, which toHtmlEscaped leaves alone, hence the extra replacement.
    void SendInvitations(const QStringList& to) {
        for (const QString& m : to)
            Send(QStringLiteral("<message to='%1'><x xmlns='jabber:x:conference' jid='%2' reason='%3'/>"
                                "</message>")
                     .arg(Escape(Bare(m)), Escape(room),
                          Escape(reason).replace(QLatin1Char('\''), QLatin1String("&apos;"))));
    }

    // The last step of hosting: only now is the room reported as joined, with its members entered
    // and their invitations on the way.
    void Invite() {
        SendInvitations(members);
        creating = false;
        joined = true;
        const QString r = room;
        Tell([r](XmppClient* cl) {
            // Set inside the queued call, so the client's thread writes its own field just before
            // the signal that announces it.
            cl->room_ = r;
            emit cl->roomJoined(r);
        });
    }

    void RoomFailed(const QString& why) {
        creating = false;
        Tell([why](XmppClient* cl) { emit cl->roomFailed(why); });
    }

    // One <item/> of a roster result or push.
    void TakeRosterItem(xmpp_stanza_t* item) {
        const QString address = Bare(Attribute(item, "jid"));
        // The account's own address is not listed as a contact.
        if (address.isEmpty() || address == self) return;
        const QString subscription = Attribute(item, "subscription");
        if (subscription == QLatin1String("remove")) {
            roster.erase(address);
            return;
        }
        // Creates the entry or updates the existing one, so a push about a known contact changes
        // it in place.
        Contact& contact = roster[address];
        contact.address = address;
        contact.name = Attribute(item, "name").left(64);
        // The subscription is seen from this account: "to" means that it sees the contact, "from"
        // that the contact sees it, and "both" sets both flags. Any other value clears both.
        contact.seen = subscription == QLatin1String("to") || subscription == QLatin1String("both");
        contact.seesUs = subscription == QLatin1String("from") || subscription == QLatin1String("both");
        contact.asked = Attribute(item, "ask") == QLatin1String("subscribe");
    }
    // Sends the whole list each time, in the order of the addresses. The client replaces its copy,
    // so there are no partial updates to keep in step.
    void TellContacts() {
        QList<Contact> list;
        // The pair is copied, so online is set in the outgoing copy and the stored roster stays
        // without it.
        for (auto [address, contact] : roster) {
            auto it = available.find(address);
            contact.online = it != available.end() && !it->second.empty();
            list.push_back(contact);
        }
        Tell([list](XmppClient* cl) {
            cl->contacts_ = list;
            emit cl->contactsChanged();
        });
    }
    // whole is true for the answer to our own request, which replaces the roster and so drops
    // contacts that are no longer in it. A push names just what changed and is merged.
    void TakeRoster(xmpp_stanza_t* s, bool whole) {
        xmpp_stanza_t* q = strophe::xmpp_stanza_get_child_by_name_and_ns(s, "query", kRosterNs);
        if (!q) return;
        if (whole) roster.clear();
        for (xmpp_stanza_t* i = strophe::xmpp_stanza_get_children(q); i; i = strophe::xmpp_stanza_get_next(i))
            if (const char* name = strophe::xmpp_stanza_get_name(i); name && std::string_view(name) == "item")
                TakeRosterItem(i);
        TellContacts();
    }
    // Presence from outside the table's room: a contact's sessions coming and going, or a request
    // to see this account's presence, which waits for the player's answer.
    void TakeContactPresence(xmpp_stanza_t* s) {
        const QString from = Attribute(s, "from");
        const QString address = Bare(from);
        if (address.isEmpty() || address.size() > 320) return;  // no address a person would type
        const QString type = Attribute(s, "type");
        if (type == QLatin1String("subscribe")) {
            // Passed on and not answered here; the reply comes later through AnswerContact.
            if (address != self) Tell([address](XmppClient* cl) { emit cl->contactAsked(address); });
            return;
        }
        // An empty type means available. The remaining types, such as the answers to
        // subscriptions, do not describe a session.
        if (!type.isEmpty() && type != QLatin1String("unavailable")) return;
        if (address == self) return;  // this account's own other sessions
        // An account can be online from several places, each under its own resource. The reference
        // creates an empty set for a new address, which is removed again below if it stays empty.
        std::set<QString>& sessions = available[address];
        const std::size_t before = sessions.size();
        if (type.isEmpty())
            sessions.insert(Resource(from));
        else
            sessions.erase(Resource(from));
        const bool gone = sessions.empty();
        if (gone) available.erase(address);  // `sessions` goes with it
        // Tells the client only when the contact as a whole comes or goes. From 0 to 1 session or
        // from 1 to 0 counts, while 2 to 1 does not, nor does an "unavailable" from an address
        // that had no session. Addresses outside the roster are not reported.
        if ((before == 0) == gone || roster.count(address) == 0) return;
        TellContacts();
    }

    // Answers requests from others and carries on our own, chosen by the prefix of the id. The
    // return value 1 keeps the handler registered with libstrophe; 0 would remove it.
    static int OnIq(xmpp_conn_t*, xmpp_stanza_t* s, void* data) {
        auto* c = static_cast<Connection*>(data);
        const QString id = Attribute(s, "id");
        const QString type = Attribute(s, "type");
        if (type == QLatin1String("set") && strophe::xmpp_stanza_get_child_by_name_and_ns(s, "query", kRosterNs)) {
            // A roster push comes from the account itself (no address, or its own bare one).
            const QString from = Attribute(s, "from");
            if (!from.isEmpty() && Bare(from) != c->self) return 1;
            c->TakeRoster(s, false);
            // The server expects every roster push to be acknowledged under its own id.
            c->Send(QStringLiteral("<iq type='result' id='%1'/>").arg(Escape(id)));
            return 1;
        }
        if (type != QLatin1String("result") && type != QLatin1String("error")) {
            // Answer requests we do not serve, as the protocol asks (ping included).
            if (type == QLatin1String("get") || type == QLatin1String("set")) {
                const QString from = Attribute(s, "from");
                if (type == QLatin1String("get") &&
                    strophe::xmpp_stanza_get_child_by_name_and_ns(s, "ping", "urn:xmpp:ping"))
                    c->Send(QStringLiteral("<iq type='result' id='%1' to='%2'/>").arg(Escape(id), Escape(from)));
                else
                    c->Send(QStringLiteral("<iq type='error' id='%1' to='%2'><error type='cancel'>"
                                           "<service-unavailable xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
                                           "</error></iq>")
                                .arg(Escape(id), Escape(from)));
            }
            return 1;
        }
        const bool ok = type == QLatin1String("result");
        if (id.startsWith(QLatin1String("items-"))) {
            c->discoItems.clear();
            if (xmpp_stanza_t* q = strophe::xmpp_stanza_get_child_by_name(s, "query"))
                for (xmpp_stanza_t* i = strophe::xmpp_stanza_get_children(q); i; i = strophe::xmpp_stanza_get_next(i))
                    if (const char* jid = strophe::xmpp_stanza_get_attribute(i, "jid"))
                        c->discoItems.push_back(QString::fromUtf8(jid));
            c->AskNextInfo();
        } else if (id.startsWith(QLatin1String("info-"))) {
            const QString item = c->discoItems.empty() ? QString() : c->discoItems.front();
            // The service just asked leaves the list whatever it answered, so the search moves on
            // and ends.
            if (!c->discoItems.empty()) c->discoItems.erase(c->discoItems.begin());
            bool conference = false;
            if (xmpp_stanza_t* q = strophe::xmpp_stanza_get_child_by_name(s, "query"))
                for (xmpp_stanza_t* i = strophe::xmpp_stanza_get_children(q); i; i = strophe::xmpp_stanza_get_next(i))
                    if (std::string_view(strophe::xmpp_stanza_get_name(i) ? strophe::xmpp_stanza_get_name(i) : "") ==
                            "identity" &&
                        Attribute(i, "category") == QLatin1String("conference") &&
                        Attribute(i, "type") == QLatin1String("text"))
                        conference = true;
            // The first service that calls itself a text conference is used, and the rest are not
            // asked.
            if (ok && conference) {
                c->discoItems.clear();
                c->service = item;
                c->EnterNewRoom();
            } else {
                c->AskNextInfo();
            }
        } else if (id.startsWith(QLatin1String("roster-"))) {
            if (ok) c->TakeRoster(s, true);
        } else if (id.startsWith(QLatin1String("room-"))) {
            TellRoomStanding(c, s, ok);
        } else if (id.startsWith(QLatin1String("config-"))) {
            if (ok)
                c->MakeMembers();
            else
                c->RoomFailed(QStringLiteral("the room could not be made members-only"));
        } else if (id.startsWith(QLatin1String("more-"))) {
            // Finds the account that this request was about; an id that InviteMore did not issue
            // is ignored.
            auto it = c->moreMembers.find(id);
            if (it != c->moreMembers.end()) {
                const QString member = it->second;
                c->moreMembers.erase(it);
                // The invitation waits for the membership, because a members-only room would turn
                // the guest away before that.
                if (ok && c->joined) c->SendInvitations({member});
            }
        } else if (id.startsWith(QLatin1String("members-"))) {
            // With three invitees the count goes 3, 2, 1, 0 and the last answer sends the
            // invitations. A refusal does not lower it, so zero is not reached and nobody is
            // invited.
            if (!ok)
                c->RoomFailed(QStringLiteral("the invitees could not be made members"));
            else if (--c->membersPending == 0)
                c->Invite();
        }
        return 1;
    }

    // The answer to AskRoom: an error that says the room is not there, or its occupants as the
    // room's information form gives them (muc#roominfo_occupants).
    static void TellRoomStanding(Connection* c, xmpp_stanza_t* s, bool ok) {
        const QString room = Bare(Attribute(s, "from"));
        if (!ok) {
            xmpp_stanza_t* e = strophe::xmpp_stanza_get_child_by_name(s, "error");
            // Just these two errors mean that the room is gone. After another error, such as a
            // refusal to answer, nothing is reported, because the room may well be there.
            const bool missing = e && (strophe::xmpp_stanza_get_child_by_name(e, "item-not-found") ||
                                       strophe::xmpp_stanza_get_child_by_name(e, "gone"));
            if (missing) c->Tell([room](XmppClient* cl) { emit cl->roomStanding(room, false, 0); });
            return;
        }
        // Stays -1 when the room exists but gives no usable number of occupants.
        int occupants = -1;
        xmpp_stanza_t* q = strophe::xmpp_stanza_get_child_by_name(s, "query");
        xmpp_stanza_t* form = q ? strophe::xmpp_stanza_get_child_by_name_and_ns(q, "x", "jabber:x:data") : nullptr;
        for (xmpp_stanza_t* f = form ? strophe::xmpp_stanza_get_children(form) : nullptr; f;
             f = strophe::xmpp_stanza_get_next(f)) {
            if (Attribute(f, "var") != QLatin1String("muc#roominfo_occupants")) continue;
            xmpp_stanza_t* value = strophe::xmpp_stanza_get_child_by_name(f, "value");
            char* text = nullptr;
            size_t length = 0;
            if (!value || strophe::xmpp_stanza_to_text(value, &text, &length) != XMPP_EOK) break;
            const QString serialised = QString::fromUtf8(text, static_cast<qsizetype>(length));
            // The text was allocated by libstrophe, so it goes back through libstrophe's own
            // function with the same context.
            strophe::xmpp_free(c->loop->ctx, text);
            // <value>N</value>
            const qsizetype open = serialised.indexOf(QLatin1Char('>')),
                            close = serialised.lastIndexOf(QLatin1Char('<'));
            bool number = false;
            // Takes what lies between the first '>' and the last '<': "<value>3</value>" gives 3.
            // For "<value/>" the last '<' comes before the '>', so number stays false and the
            // count unknown.
            const int n =
                open >= 0 && close > open ? serialised.mid(open + 1, close - open - 1).trimmed().toInt(&number) : 0;
            if (number && n >= 0) occupants = n;
            break;
        }
        c->Tell([room, occupants](XmppClient* cl) { emit cl->roomStanding(room, true, occupants); });
    }

    // Asks one service at a time. The front item stays in the list until its answer arrives, when
    // OnIq removes it and either uses it or calls this again; an empty list ends the hosting
    // attempt.
    void AskNextInfo() {
        if (discoItems.empty()) {
            RoomFailed(QStringLiteral("no conference service on %1").arg(self.section(QLatin1Char('@'), 1)));
            return;
        }
        Send(
            QStringLiteral("<iq type='get' id='%1' to='%2'><query xmlns='http://jabber.org/protocol/disco#info'/></iq>")
                .arg(NewId("info"), Escape(discoItems.front())));
    }

    static int OnPresence(xmpp_conn_t*, xmpp_stanza_t* s, void* data) {
        auto* c = static_cast<Connection*>(data);
        const QString from = Attribute(s, "from");
        // Presences of the table's room and those of contacts come through the same handler, and
        // the bare address decides. The room's name is lowered because Bare lowers the other side.
        if (c->room.isEmpty() || Bare(from) != c->room.toLower()) {
            c->TakeContactPresence(s);
            return 1;
        }
        const QString nick = Resource(from);
        const QString type = Attribute(s, "type");
        if (type == QLatin1String("error")) {
            // Once in the room, an error presence, for example about a refused nick, does not mean
            // that the entry failed.
            if (!c->joined) {
                QString condition = QStringLiteral("refused");
                if (xmpp_stanza_t* e = strophe::xmpp_stanza_get_child_by_name(s, "error"))
                    if (xmpp_stanza_t* first = strophe::xmpp_stanza_get_children(e))
                        if (strophe::xmpp_stanza_get_name(first))
                            condition = QString::fromUtf8(strophe::xmpp_stanza_get_name(first));
                // A destroyed room may be remembered as gone; a server may also say it is not there.
                if (!c->creating &&
                    (condition == QLatin1String("gone") || condition == QLatin1String("item-not-found"))) {
                    // Forgotten, so that a later reconnection does not try to enter it.
                    c->room.clear();
                    c->Tell([](XmppClient* cl) { emit cl->roomGone(); });
                    return 1;
                }
                c->RoomFailed(QStringLiteral("the room refused to let this machine in: %1").arg(condition));
            }
            return 1;
        }
        xmpp_stanza_t* x = strophe::xmpp_stanza_get_child_by_name_and_ns(s, "x", kMucUserNs);
        // The numeric codes of the room: 110 marks this machine's own presence, 201 a room just
        // created, 303 a change of nick.
        std::set<QString> statuses;
        QString real, full, newNick;
        if (x) {
            for (xmpp_stanza_t* i = strophe::xmpp_stanza_get_children(x); i; i = strophe::xmpp_stanza_get_next(i)) {
                const char* name = strophe::xmpp_stanza_get_name(i);
                if (!name) continue;
                if (std::string_view(name) == "status") statuses.insert(Attribute(i, "code"));
                if (std::string_view(name) == "item") {
                    full = Attribute(i, "jid");
                    real = Bare(full);
                    newNick = Attribute(i, "nick");
                }
            }
        }
        if (type == QLatin1String("unavailable")) {
            // The room is gone (its owner destroyed it): a lost connection no longer takes this
            // machine back in, which would make the room anew.
            if (nick == c->nick && x && strophe::xmpp_stanza_get_child_by_name(x, "destroy")) {
                c->joined = false;
                c->Tell([](XmppClient* cl) { emit cl->roomGone(); });
            }
            auto it = c->occupants.find(nick);
            if (it != c->occupants.end()) {
                const QString who = it->second;
                c->occupants.erase(it);
                c->sessions.erase(nick);
                // A new nick (status 303) is the same occupant under another name: it has not gone,
                // and its presence under the new nick that follows is no entry.
                if (statuses.count(QStringLiteral("303")) && !newNick.isEmpty()) {
                    c->occupants[newNick] = who;
                    if (auto session = c->sessions.find(nick); session != c->sessions.end())
                        c->sessions[newNick] = session->second;
                    // The test for a destroyed room and LeaveRoom both go by this nick, so it has
                    // to follow the room's confirmation.
                    if (nick == c->nick) c->nick = newNick;
                    return 1;
                }
                // This machine's own departure is not reported as another occupant's.
                if (who != c->self) c->Tell([who](XmppClient* cl) { emit cl->occupantLeft(who); });
            }
            return 1;
        }
        // Without a real address the occupant is not recorded, and OnMessage then drops its
        // messages.
        if (!real.isEmpty()) {
            // A new session under a nick already there (the same account back after a lost
            // connection that the room had not noticed yet) is an entry too.
            bool entered = c->occupants.emplace(nick, real).second;
            // The nick can stay the same while the full address changes, which shows a new
            // session. When the room gives a bare address, full equals real and there is no
            // session to compare.
            auto session = c->sessions.find(nick);
            if (session != c->sessions.end() && session->second != full && full != real) entered = true;
            if (auto before = c->sessionsBefore.find(nick);
                entered && before != c->sessionsBefore.end() && before->second == full && full != real)
                entered = false;
            c->sessions[nick] = full;
            c->occupants[nick] = real;
            // Reports others only: neither this account nor the presence marked as this machine's
            // own.
            if (entered && real != c->self && !statuses.count(QStringLiteral("110")))
                c->Tell([real](XmppClient* cl) { emit cl->occupantJoined(real); });
        }
        // The room sends this presence last in its list of occupants, so the list is complete here
        // and the sessions from before the loss have served their purpose.
        if (statuses.count(QStringLiteral("110"))) {
            c->occupants[nick] = c->self;
            c->sessionsBefore.clear();
            if (!c->creating && !c->joined && !c->reentering && statuses.count(QStringLiteral("201"))) {
                // The server made a new room of that name: the table's room is gone. This
                // machine owns the new one and takes it away again.
                c->Send(QStringLiteral("<iq type='set' id='%1' to='%2'><query "
                                       "xmlns='http://jabber.org/protocol/muc#owner'><destroy/></query></iq>")
                            .arg(c->NewId("destroy"), Escape(c->room)));
                c->room.clear();
                c->Tell([](XmppClient* cl) { emit cl->roomGone(); });
                return 1;
            }
            // Only a room that this request created, marked by 201, is configured; without the
            // mark it belongs to someone else.
            if (c->creating) {
                if (statuses.count(QStringLiteral("201")))
                    c->Configure();
                else
                    c->RoomFailed(QStringLiteral("a room of that name exists already"));
            } else if (!c->joined) {
                c->joined = true;
                const QString r = c->room;
                // Reads and clears the flag in one step, so a later ordinary entry is reported as
                // roomJoined again.
                if (std::exchange(c->reentering, false))
                    c->Tell([r](XmppClient* cl) {
                        cl->room_ = r;
                        emit cl->roomRejoined(r);
                    });
                else
                    c->Tell([r](XmppClient* cl) {
                        cl->room_ = r;
                        emit cl->roomJoined(r);
                    });
            }
        }
        return 1;
    }

    // Passes on table messages, invitations and declines, and ignores everything else without an
    // answer.
    static int OnMessage(xmpp_conn_t*, xmpp_stanza_t* s, void* data) {
        auto* c = static_cast<Connection*>(data);
        const QString from = Attribute(s, "from");
        const QString type = Attribute(s, "type");
        if (type == QLatin1String("error")) return 1;
        if (type == QLatin1String("groupchat")) {
            // Messages count only from the table's own room and only after the entry is complete,
            // when the occupants are known.
            if (c->room.isEmpty() || Bare(from) != c->room.toLower() || !c->joined) return 1;
            if (strophe::xmpp_stanza_get_child_by_name_and_ns(s, "delay", "urn:xmpp:delay")) return 1;  // history
            xmpp_stanza_t* payload = strophe::xmpp_stanza_get_child_by_name_and_ns(s, "table", kTableNs);
            if (!payload) return 1;
            auto who = c->occupants.find(Resource(from));
            if (who == c->occupants.end()) return 1;  // an occupant whose address the room did not give
            // The room sends this account's own messages back to it; they are not limited.
            if (who->second != c->self) {
                Rate& rate = c->rates[who->second];
                const auto now = std::chrono::steady_clock::now();
                // The first message more than a second after the window's start opens a new window
                // with the count at 0. The next line makes it 1, so up to kStanzasPerSecond
                // messages of a window pass and the rest are dropped.
                if (now - rate.start > std::chrono::seconds(1)) rate = Rate{now, 0};
                if (++rate.count > kStanzasPerSecond) return 1;
            }
            char* text = nullptr;
            size_t length = 0;
            if (strophe::xmpp_stanza_to_text(payload, &text, &length) != XMPP_EOK) return 1;
            // libstrophe writes tabs and line ends in attributes as they are, so they are turned
            // into references before the receiver parses the text again.
            const QByteArray bytes = KeepingControlCharacters(text, length);
            strophe::xmpp_free(c->loop->ctx, text);
            // The receiver gets the sender's address as the room gave it, not the nick.
            const QString sender = who->second;
            c->Tell([sender, bytes](XmppClient* cl) { emit cl->roomMessage(sender, bytes); });
            return 1;
        }
        // A direct invitation, or a decline relayed by the room.
        if (xmpp_stanza_t* x = strophe::xmpp_stanza_get_child_by_name_and_ns(s, "x", "jabber:x:conference")) {
            // An invitation is passed on whatever room it names; whether to accept it is the
            // receiver's decision. The sender of the message counts as the inviter, and the reason
            // is cut to 200 characters.
            const QString room = Bare(Attribute(x, "jid"));
            const QString inviter = Bare(from);
            const QString reason = Attribute(x, "reason").left(200);
            if (!room.isEmpty())
                c->Tell([room, inviter, reason](XmppClient* cl) { emit cl->invited(room, inviter, reason); });
            return 1;
        }
        if (xmpp_stanza_t* x = strophe::xmpp_stanza_get_child_by_name_and_ns(s, "x", kMucUserNs)) {
            // A decline is accepted from the current room alone, as it is the room that relays it.
            if (!c->room.isEmpty() && Bare(from) == c->room.toLower())
                if (xmpp_stanza_t* d = strophe::xmpp_stanza_get_child_by_name(x, "decline")) {
                    const QString who = Bare(Attribute(d, "from"));
                    if (!who.isEmpty()) c->Tell([who](XmppClient* cl) { emit cl->declined(who); });
                }
        }
        return 1;
    }
};

// The Connection is shared because every posted closure holds a reference to it, and so it stays
// alive until the last of them has run.
XmppClient::XmppClient(XmppLoop& loop, QObject* parent)
    : QObject(parent), loop_(loop), connection_(std::make_shared<Connection>()) {
    connection_->loop = &loop.Inside();
    connection_->owner = this;
}

// First cuts the way back, so no further calls are queued for this object, then waits until the
// loop has stopped the connection. It must not run on the loop's own thread, which would then wait
// for itself.
XmppClient::~XmppClient() {
    {
        std::lock_guard lock(connection_->ownerMutex);
        connection_->owner = nullptr;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    // The locals may be captured by reference because this function does not return before done is
    // set. Notifying under the lock keeps cv from being destroyed while the loop's thread still
    // uses it.
    const bool posted = loop_.Post([c = connection_, &m, &cv, &done] {
        c->Stop();
        std::lock_guard lock(m);
        done = true;
        cv.notify_one();
    });
    if (!posted) return;  // no loop runs: nothing was ever connected
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
}

void XmppClient::Connect(const XmppAccount& account) {
    // Set at once, on the caller's thread, so the address is known before any answer.
    self_ = Bare(account.jid);
    if (!loop_.Post([c = connection_, account] { c->Start(account); })) {
        const SignInFailure failure{SignInFailure::Kind::Unreachable,
                                    self_.section(QLatin1Char('@'), 1),
                                    {},
                                    QStringLiteral("online play is not available: ") + loop_.Unavailable()};
        // Queued like every other failure, so the caller gets the signal after Connect has
        // returned.
        QMetaObject::invokeMethod(
            this,
            [this, failure] {
                emit failedBecause(failure);
                emit failed(failure.detail);
            },
            Qt::QueuedConnection);
    }
}

void XmppClient::CreateRoom(const QString& service, const QStringList& members, const QString& reason) {
    // Emitted at once on the caller's thread, before the request is posted; the outcome follows as
    // roomJoined or roomFailed.
    emit enteringRoom();
    loop_.Post([c = connection_, service, members, reason] {
        c->reason = reason;
        c->Create(service, members);
    });
}

// Repeats invitations to accounts on the member list; other names are dropped without a word,
// since the room would not admit them.
void XmppClient::InviteAgain(const QStringList& invitees) {
    loop_.Post([c = connection_, invitees] {
        if (!c->joined || c->room.isEmpty()) return;
        QStringList members;
        for (const QString& who : invitees)
            if (c->members.contains(who, Qt::CaseInsensitive)) members << who;  // members only
        c->SendInvitations(members);
    });
}

// Adds guests to a room that is already open. Each needs its own membership request, and OnIq
// sends the invitation when the answer to that id arrives. Naming a member again is allowed and
// leads to another invitation.
void XmppClient::InviteMore(const QStringList& invitees) {
    loop_.Post([c = connection_, invitees] {
        if (!c->joined || c->room.isEmpty()) return;
        for (const QString& who : invitees) {
            const QString member = Bare(who);
            if (member.isEmpty() || member == c->self) continue;
            if (!c->members.contains(member, Qt::CaseInsensitive)) c->members << member;
            const QString id = c->NewId("more");
            c->moreMembers[id] = member;
            c->Send(QStringLiteral("<iq type='set' id='%1' to='%2'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                                   "<item affiliation='member' jid='%3'/></query></iq>")
                        .arg(id, Escape(c->room), Escape(member)));
        }
    });
}

// Enters a room made by another account. With creating false, OnPresence takes a room that the
// server makes new on entry as a sign that the table's room is gone, and removes it.
void XmppClient::JoinRoom(const QString& room) {
    emit enteringRoom();
    loop_.Post([c = connection_, room] {
        c->room = Bare(room);
        c->creating = false;
        c->joined = false;
        c->Enter();
    });
}

// Sent to the room, which passes it on to the host; this machine need not be in the room.
void XmppClient::Decline(const QString& room, const QString& host) {
    loop_.Post([c = connection_, room, host] {
        c->Send(QStringLiteral("<message to='%1'><x xmlns='%2'><decline to='%3'/></x></message>")
                    .arg(Escape(Bare(room)), QLatin1String(kMucUserNs), Escape(Bare(host))));
    });
}

// The payload is inserted as XML, without escaping, so it must be a complete element. To be
// received it has to be a "table" element in the table's namespace.
void XmppClient::SendToRoom(const QByteArray& payload) {
    // Counts the calls on the client's thread, before the loop's thread decides whether there is a
    // room to send to.
    ++sent_;
    loop_.Post([c = connection_, payload] {
        if (c->room.isEmpty()) return;
        // The two-argument form of arg() fills both places in one pass, so a percent sign followed
        // by a digit inside the payload is left as it is.
        c->Send(QStringLiteral("<message type='groupchat' to='%1'><body>Velkaro table message</body>%2</message>")
                    .arg(Escape(c->room), QString::fromUtf8(payload)));
    });
}

// Works from outside the room. The id's prefix sends the answer to TellRoomStanding, which emits
// roomStanding.
void XmppClient::AskRoom(const QString& room) {
    loop_.Post([c = connection_, room] {
        c->Send(
            QStringLiteral("<iq type='get' id='%1' to='%2'><query xmlns='http://jabber.org/protocol/disco#info'/></iq>")
                .arg(c->NewId("room"), Escape(room)));
    });
}

// Needs a completed entry. The local state is left alone here and changes when the room announces
// its end, which also brings roomGone.
void XmppClient::DestroyRoom() {
    loop_.Post([c = connection_] {
        if (c->room.isEmpty() || !c->joined) return;
        c->Send(QStringLiteral("<iq type='set' id='%1' to='%2'><query xmlns='http://jabber.org/protocol/muc#owner'>"
                               "<destroy/></query></iq>")
                    .arg(c->NewId("destroy"), Escape(c->room)));
    });
}

void XmppClient::LeaveRoom() {
    loop_.Post([c = connection_] {
        if (c->room.isEmpty()) return;
        c->Send(QStringLiteral("<presence type='unavailable' to='%1/%2'/>").arg(Escape(c->room), Escape(c->nick)));
        // Cleared without waiting for the room's answer: table messages that still arrive are
        // dropped, and a connection lost after this is not retried for the sake of the table.
        c->joined = false;
    });
}

// Only asks; the stored nick changes when the room confirms it with status 303.
void XmppClient::ChangeNick(const QString& nick) {
    loop_.Post([c = connection_, nick] {
        if (c->room.isEmpty() || !c->joined || nick.isEmpty()) return;
        c->Send(QStringLiteral("<presence to='%1/%2'/>").arg(Escape(c->room), Escape(nick)));
    });
}

// The other half of the retry planned in ConnectionEvent. The same libstrophe connection is used
// again, with the address and password it was given in Start.
void XmppClient::Reconnect() {
    loop_.Post([c = connection_] {
        // The delay has passed meanwhile: the client may have been stopped, or may have begun a
        // new connection that is already under way.
        if (c->stopping || !c->conn || !strophe::xmpp_conn_is_disconnected(c->conn)) return;
        const QByteArray host = c->account.host.toUtf8();
        if (strophe::xmpp_connect_client(c->conn, c->account.host.isEmpty() ? nullptr : host.constData(),
                                         c->account.port, &Connection::ConnectionEvent, c.get()) != XMPP_EOK) {
            // An attempt that cannot even start ends the retries, since no event would come to
            // plan the next one.
            c->reentering = false;
            c->Tell([](XmppClient* cl) { emit cl->disconnected(); });
        }
    });
}

// Asks to see the contact's presence. The roster is not changed here; the server's push brings the
// new entry.
void XmppClient::AddContact(const QString& address) {
    loop_.Post([c = connection_, address = Bare(address)] {
        if (address.isEmpty() || address == c->self) return;
        c->Send(QStringLiteral("<presence to='%1' type='subscribe'/>").arg(Escape(address)));
    });
}

// Accepting also asks for the contact's presence in return, so that both sides see each other,
// unless this account sees it already or has a request pending. Refusing sends the one answer and
// stops there.
void XmppClient::AnswerContact(const QString& address, bool accept) {
    loop_.Post([c = connection_, address = Bare(address), accept] {
        if (address.isEmpty()) return;
        c->Send(QStringLiteral("<presence to='%1' type='%2'/>")
                    .arg(Escape(address), accept ? QStringLiteral("subscribed") : QStringLiteral("unsubscribed")));
        if (!accept) return;
        auto it = c->roster.find(address);
        if (it == c->roster.end() || (!it->second.seen && !it->second.asked))
            c->Send(QStringLiteral("<presence to='%1' type='subscribe'/>").arg(Escape(address)));
    });
}

// Returns at once, unlike the destructor, and the closing happens later on the loop's thread.
// Connect may follow directly, since the two run in the order in which they were posted.
void XmppClient::Disconnect() {
    loop_.Post([c = connection_] { c->Stop(); });
}

}  // namespace velkaro::online
