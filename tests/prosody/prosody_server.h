#pragma once
// A private prosody for tests and benchmarks: Debian's prosody started on 127.0.0.1 with free
// ports, a temporary data folder, a certificate made here for `localhost` and its conference
// service, accounts made with prosodyctl, and a multi-user chat component. Nothing outside the
// temporary folder is read or written (the system's prosody service is neither used nor needed).
// Waits are on conditions (the port answering, the process ending) with generous bounds.
//
// Two of them for two domains may be federated (Federate, before Start): each then also listens
// for servers on a free port of 127.0.0.1 and reaches the other's domain and conference service
// there, by a static route in its own configuration (a small module of the fixture that answers
// the lookup of the other's domains with 127.0.0.1 and that port); no name is looked up and no
// DNS is needed. The servers authenticate each other by dialback: their certificates, made here,
// prove nothing to each other.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velkaro::testing {

// Runs the event loop until `done` holds or `ms` pass; false when the time ran out. The bound only
// guards against a hang: the wait ends as soon as the condition holds.
bool WaitUntil(const std::function<bool()>& done, qint64 ms = 120'000);

class ProsodyServer {
public:
    // `domain`: the accounts' domain, with a conference service at "conference." + domain.
    explicit ProsodyServer(QString domain = QStringLiteral("localhost"));
    ~ProsodyServer();  // stops the server

    // Makes the folder, certificates and configuration, and starts the server. Returns an empty
    // string, or what failed.
    QString Start();
    // SIGTERM, and waits for the end; then Start again resumes with the same data and port.
    void Stop();
    QString Restart();
    // SIGSTOP and SIGCONT: a server that takes no part until resumed, as one too busy to answer.
    void Pause();
    void Resume();
    bool Running() const;

    // An account with a fresh random password and nothing stored, in place of any account of that
    // name before; returns the password file's path (mode 0600), or an empty string.
    QString AddUser(const QString& name);
    QString PasswordOf(const QString& name) const;

    // Makes `a` and `b` reach each other's domains server to server; before either starts.
    static void Federate(ProsodyServer& a, ProsodyServer& b);

    QString Domain() const { return domain_; }
    QString Conference() const { return QStringLiteral("conference.") + domain_; }
    quint16 Port() const { return port_; }
    quint16 ServerPort() const { return s2sPort_; }  // 0 unless federated
    // The certificate authority that signed the server's certificate (it signs itself).
    QString CaFile() const;
    // A certificate of another authority: a client trusting only it refuses the server.
    QString OtherCaFile() const;
    // The server certificate's SHA-256 fingerprint, "AB:CD:…".
    QString Fingerprint() const;
    // CPU time the server process has used so far, in milliseconds (user + system).
    qint64 CpuMilliseconds() const;
    QString Folder() const { return dir_.path(); }
    // Whether the conference service keeps the room `room` (its address): a persistent room in
    // its storage, not destroyed.
    bool RoomStored(const QString& room) const;

private:
    QString Run(const QString& program, const QStringList& arguments);
    QString WriteConfig();
    bool ReservePorts();

    QString domain_;
    QTemporaryDir dir_;
    quint16 port_ = 0;
    quint16 s2sPort_ = 0;
    std::vector<std::pair<QString, quint16>> routes_;  // a federated server's domains, its s2s port
    std::unique_ptr<QProcess> process_;
};

}  // namespace velkaro::testing
