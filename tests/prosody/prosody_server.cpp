/*
 * Runs a private prosody server in a temporary folder for tests that need a live XMPP service. The
 * first start picks a port and writes certificates and a configuration there; later starts reuse
 * them, so accounts and rooms survive a restart. Accounts are made by prosodyctl against that same
 * configuration, so a start must come first. Other methods learn about the server from outside it,
 * through its files, its process and /proc. Starting reports success as an empty string and
 * failure as a message, while adding a user returns a path and an empty string means failure.
 */
#include "tests/prosody/prosody_server.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

namespace velkaro::testing {

// Runs the Qt event loop until the condition holds. The condition is tested before the deadline,
// so one that already holds succeeds even with 0 ms.
bool WaitUntil(const std::function<bool()>& done, qint64 ms) {
    QDeadlineTimer deadline(ms);
    QTimer wake;
    // WaitForMoreEvents blocks until some event arrives. This tick guarantees one about every 20
    // ms, without which a silent connection would keep the deadline from being looked at.
    wake.start(20);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
namespace {

// Port 0 lets the system choose. The probe stops listening on return, which leaves the port for
// prosody to bind; 0 means that listening failed.
quint16 FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// Four 32-bit numbers in base 36 give at most 28 digits and lower-case letters, so the password
// holds no space or line break that would upset line-based input or trimming.
QString RandomPassword() {
    QString text;
    for (int i = 0; i < 4; ++i) text += QString::number(QRandomGenerator::system()->generate(), 36);
    return text;
}

}  // namespace

ProsodyServer::ProsodyServer() { dir_.setAutoRemove(true); }

// The body runs before the members are destroyed, so the server has ended by the time its folder
// is removed.
ProsodyServer::~ProsodyServer() { Stop(); }

// Returns an empty string on success, else a message. Merged channels put the program's error
// output into that message, cut to 400 characters.
QString ProsodyServer::Run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted(60'000)) return program + QStringLiteral(" does not start");
    if (!p.waitForFinished(120'000)) {
        p.kill();
        p.waitForFinished();
        return program + QStringLiteral(" does not finish");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()).left(400);
    return {};
}

QString ProsodyServer::CaFile() const { return dir_.filePath(QStringLiteral("localhost.crt")); }
QString ProsodyServer::OtherCaFile() const { return dir_.filePath(QStringLiteral("other.crt")); }

// Needs port_ to be set already. Only the client port is opened, on the loopback address; the
// empty lists turn the other listeners off.
QString ProsodyServer::WriteConfig() {
    const QString d = dir_.path();
    QFile f(dir_.filePath(QStringLiteral("prosody.cfg.lua")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QStringLiteral("cannot write the configuration");
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream out(&f);
    out << "-- A private server for Velkaro's tests; everything lives in " << d << "\n"
        << "run_as_root = true\n"
        << "daemonize = false\n"
        << "pidfile = \"" << d << "/prosody.pid\"\n"
        << "data_path = \"" << d << "/data\"\n"
        << "log = { warn = \"" << d << "/prosody.log\" }\n"
        << "interfaces = { \"127.0.0.1\" }\n"
        << "c2s_ports = { " << port_ << " }\n"
        << "c2s_direct_tls_ports = {}\n"
        << "legacy_ssl_ports = {}\n"
        << "s2s_ports = {}\n"
        << "component_ports = {}\n"
        << "http_ports = {}\n"
        << "https_ports = {}\n"
        << "admin_socket = \"" << d
        << "/admin.sock\"\n"
        // A queue for connections not yet taken far beyond prosody's 128: the load benchmark
        // connects 300 clients at once, and libstrophe gives up on a connection that is not
        // established within five seconds, which a busy server does not take in time.
        << "network_settings = { nagle = false; tcp_backlog = 1024 }\n"
        << "modules_enabled = { \"roster\"; \"saslauth\"; \"tls\"; \"disco\"; \"ping\"; \"posix\" }\n"
        << "modules_disabled = { \"s2s\"; \"offline\"; \"admin_shell\"; \"c2s_limits\" }\n"
        << "authentication = \"internal_hashed\"\n"
        << "storage = \"internal\"\n"
        << "c2s_require_encryption = true\n"
        << "allow_unencrypted_plain_auth = false\n"
        << "certificates = \"" << d << "/certs\"\n"
        << "ssl = { key = \"" << d << "/localhost.key\"; certificate = \"" << d << "/localhost.crt\" }\n"
        << "VirtualHost \"localhost\"\n"
        << "Component \"conference.localhost\" \"muc\"\n"
        << "  restrict_room_creation = \"local\"\n"
        << "  max_history_messages = 0\n";
    return {};
}

QString ProsodyServer::Start() {
    if (!dir_.isValid()) return QStringLiteral("no temporary folder");
    const QString d = dir_.path();
    // A zero port marks the first start. Clients can keep the same port and trusted certificate
    // across Restart().
    if (port_ == 0) {
        port_ = FreePort();
        if (port_ == 0) return QStringLiteral("no free port");
        QDir(d).mkpath(QStringLiteral("data"));
        QDir(d).mkpath(QStringLiteral("certs"));
        // Both certificates are self-signed for the same host names but have different keys. The
        // server presents only the first, so a client that trusts just the other one has to refuse
        // the connection.
        for (const QString& name : {QStringLiteral("localhost"), QStringLiteral("other")}) {
            const QString subject = name == QLatin1String("localhost") ? QStringLiteral("/CN=localhost")
                                                                       : QStringLiteral("/CN=Another authority");
            if (QString e = Run(QStringLiteral("openssl"),
                                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout",
                                 d + "/" + name + ".key", "-out", d + "/" + name + ".crt", "-subj", subject, "-addext",
                                 "subjectAltName=DNS:localhost,DNS:conference.localhost"});
                !e.isEmpty())
                return e;
        }
        if (QString e = WriteConfig(); !e.isEmpty()) return e;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the output of earlier runs across a restart, and a file needs nobody to
    // drain it as a pipe would.
    process_->setStandardOutputFile(d + QStringLiteral("/prosody.out"), QIODevice::Append);
    // The server ends with the test program, even when that crashes.
    process_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -F keeps prosody in the foreground, so the process held here is the server itself, which the
    // signals and the CPU reading rely on.
    process_->start(QStringLiteral("prosody"), {"-F", "--config", d + "/prosody.cfg.lua"});
    if (!process_->waitForStarted(60'000)) return QStringLiteral("prosody does not start");
    // Ready when the client port answers; a server that ends first has failed.
    QDeadlineTimer deadline(120'000);
    while (!deadline.hasExpired()) {
        if (process_->state() != QProcess::Running) {
            QFile out(d + QStringLiteral("/prosody.out"));
            out.open(QIODevice::ReadOnly);
            return QStringLiteral("prosody ended: ") + QString::fromLocal8Bit(out.readAll().right(400));
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(500)) return {};
        // Returns at once if the server ends, so the next round reports that instead of waiting
        // out the deadline.
        process_->waitForFinished(100);  // gives the server time without sleeping blindly
    }
    return QStringLiteral("prosody does not answer on port %1").arg(port_);
}

// Does nothing if no server was started. A server held by Pause() acts on SIGTERM only once
// resumed; until then the full 60 seconds pass before the kill ends it.
void ProsodyServer::Stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(60'000)) {
            process_->kill();
            process_->waitForFinished(60'000);
        }
    }
    process_.reset();
}

QString ProsodyServer::Restart() {
    Stop();
    return Start();
}

namespace {

// prosody's file storage names what it keeps of a user or room by its node, every character other
// than a letter or digit written as %xx.
QString StoredName(const QString& node) {
    QString file;
    // Works on UTF-8 bytes, not characters: "a-b" becomes "a%2db" and "é" becomes "%c3%a9".
    for (const char c : node.toUtf8()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        file += plain ? QString(QLatin1Char(c))
                      : QStringLiteral("%%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    }
    return file;
}

}  // namespace

bool ProsodyServer::RoomStored(const QString& room) const {
    const QString file = StoredName(room.section(QLatin1Char('@'), 0, 0));
    // A destroyed room stays there for a while as a tombstone, marked destroyed.
    QFile f(dir_.filePath(QStringLiteral("data/conference%2elocalhost/config/") + file + QStringLiteral(".dat")));
    return f.open(QIODevice::ReadOnly) && !f.readAll().contains("[\"destroyed\"] = true");
}

// The stopped process still exists and QProcess still reports it as running, which is what lets
// Resume() reach it.
void ProsodyServer::Pause() {
    if (Running()) kill(static_cast<pid_t>(process_->processId()), SIGSTOP);
}

void ProsodyServer::Resume() {
    if (Running()) kill(static_cast<pid_t>(process_->processId()), SIGCONT);
}

bool ProsodyServer::Running() const { return process_ && process_->state() == QProcess::Running; }

// Returns the path of a file holding the new password, or an empty string on failure. Adding a
// name again gives a fresh account with another password.
QString ProsodyServer::AddUser(const QString& name) {
    // Whatever the server keeps of an account of that name goes first: the account itself, its
    // roster and every other store of the user.
    const QString stored = StoredName(name);
    QDir host(dir_.filePath(QStringLiteral("data/localhost")));
    // Each store is a folder with files per user, such as "roster/anna%2db.dat" for "anna-b".
    // Before the first account there may be no folders, and removing an absent file does no harm.
    for (const QString& store : host.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const char* suffix : {".dat", ".list", ".lidx"})
            QFile::remove(host.filePath(store + QLatin1Char('/') + stored + QLatin1String(suffix)));
    const QString password = RandomPassword();
    const QString file = dir_.filePath(name + QStringLiteral(".password"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    // Done before the write, so the password goes into a file already limited to its owner.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(password.toUtf8() + '\n');
    f.close();
    // prosodyctl reads the password twice from its input, as a person would type it.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("prosodyctl"),
            {"--config", dir_.filePath(QStringLiteral("prosody.cfg.lua")), "adduser", name + "@localhost"});
    if (!p.waitForStarted(60'000)) return {};
    p.write((password + "\n" + password + "\n").toUtf8());
    // Sends end of input after the pending lines, so prosodyctl cannot wait for more.
    p.closeWriteChannel();
    if (!p.waitForFinished(120'000) || p.exitCode() != 0) return {};
    return file;
}

QString ProsodyServer::PasswordOf(const QString& name) const {
    QFile f(dir_.filePath(name + QStringLiteral(".password")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

// openssl prints a label, an equals sign and the colon-separated hex digest; only the part after
// the sign is returned.
QString ProsodyServer::Fingerprint() const {
    QProcess p;
    p.start(QStringLiteral("openssl"), {"x509", "-noout", "-fingerprint", "-sha256", "-in", CaFile()});
    p.waitForFinished(60'000);
    const QString line = QString::fromLatin1(p.readAll()).trimmed();
    return line.section(QLatin1Char('='), 1);
}

qint64 ProsodyServer::CpuMilliseconds() const {
    if (!Running()) return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process_->processId()));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QString text = QString::fromLatin1(stat.readAll());
    // The program name stands in parentheses and may itself contain spaces or brackets, so
    // splitting starts after the last ")". Index 0 is then the third field of the line, the state,
    // which puts fields 14 and 15 at indexes 11 and 12.
    const QStringList fields = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    if (fields.size() < 13) return 0;
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();  // utime, stime
    // Multiplying first keeps the fraction of a second: at 100 ticks a second, 257 ticks give 2570
    // ms.
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

}  // namespace velkaro::testing
