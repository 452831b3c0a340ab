#pragma once
// A private prosody for tests and benchmarks: Debian's prosody started on 127.0.0.1 with free
// ports, a temporary data folder, a certificate made here for `localhost` and its conference
// service, accounts made with prosodyctl, and a multi-user chat component. Nothing outside the
// temporary folder is read or written (the system's prosody service is neither used nor needed).
// Waits are on conditions (the port answering, the process ending) with generous bounds.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace velkaro::testing {

// Runs the event loop until `done` holds or `ms` pass; false when the time ran out. The bound only
// guards against a hang: the wait ends as soon as the condition holds.
bool WaitUntil(const std::function<bool()>& done, qint64 ms = 120'000);

class ProsodyServer {
public:
    ProsodyServer();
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

    QString Domain() const { return QStringLiteral("localhost"); }
    QString Conference() const { return QStringLiteral("conference.localhost"); }
    quint16 Port() const { return port_; }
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

    QTemporaryDir dir_;
    quint16 port_ = 0;
    std::unique_ptr<QProcess> process_;
};

}  // namespace velkaro::testing
