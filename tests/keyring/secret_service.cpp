/*
 * Runs a session bus and a keyring daemon as child processes and takes them down again. Start
 * builds one environment in env_ and hands it to both daemons, and SecretsOwned gives it to each
 * dbus-send probe. The order is fixed: the folders come first, then the bus, then its printed
 * address goes into env_, because the keyring and the probes find the bus only through that
 * variable. A failed Start returns text and leaves whatever is running to the destructor.
 */
#include "tests/keyring/secret_service.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace velkaro::testing {
namespace {

// Asks politely first and kills after 30 seconds. Null is accepted because Start may have returned
// before making one or both processes.
void Halt(QProcess* process) {
    if (process == nullptr || process->state() == QProcess::NotRunning) return;
    process->terminate();
    if (!process->waitForFinished(30'000)) {
        process->kill();
        process->waitForFinished(30'000);
    }
}

}  // namespace

SecretService::SecretService() = default;

SecretService::~SecretService() {
    // The keyring is a client of the bus, so it ends while the bus still runs.
    Halt(keyring_.get());
    Halt(bus_.get());
}

bool SecretService::Installed() {
    for (const char* program : {"dbus-daemon", "dbus-send", "gnome-keyring-daemon"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) return false;
    return true;
}

QString SecretService::Start() {
    if (!dir_.isValid()) return QStringLiteral("no temporary folder");
    for (const char* sub : {"home", "data", "config", "cache", "runtime"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    // The XDG rules want the runtime folder open to its owner alone (mode 0700).
    QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
    env_.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env_.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath(QStringLiteral("cache")));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
    env_.remove(QStringLiteral("DISPLAY"));  // no prompts on a screen

    bus_ = std::make_unique<QProcess>();
    bus_->setProcessEnvironment(env_);
    bus_->setProcessChannelMode(QProcess::SeparateChannels);
    // With --nofork the daemon stays our child, so state() and Halt act on the real process.
    bus_->start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!bus_->waitForStarted(60'000)) return QStringLiteral("dbus-daemon does not start");
    // One deadline covers both waits below: time spent on the address is taken from the keyring's.
    const QDeadlineTimer deadline(120'000);
    // canReadLine holds out for a whole line, so a half-written address is not taken.
    while (!bus_->canReadLine()) {
        if (bus_->state() != QProcess::Running || deadline.hasExpired())
            return QStringLiteral("dbus-daemon gives no address: ") +
                   QString::fromLocal8Bit(bus_->readAllStandardError());
        bus_->waitForReadyRead(500);
    }
    address_ = QString::fromLocal8Bit(bus_->readLine()).trimmed();
    env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);

    keyring_ = std::make_unique<QProcess>();
    keyring_->setProcessEnvironment(env_);
    keyring_->setProcessChannelMode(QProcess::MergedChannels);
    keyring_->start(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                                             QStringLiteral("--components=secrets")});
    if (!keyring_->waitForStarted(60'000)) return QStringLiteral("gnome-keyring-daemon does not start");
    // The login keyring's password, made on the first unlock; read until the end of input.
    keyring_->write("velkaro-test-keyring");
    keyring_->closeWriteChannel();
    while (!SecretsOwned()) {
        if (keyring_->state() != QProcess::Running || deadline.hasExpired())
            return QStringLiteral("gnome-keyring-daemon does not serve: ") +
                   QString::fromLocal8Bit(keyring_->readAll());
        keyring_->waitForFinished(100);  // gives the daemon time without sleeping blindly
    }
    return {};
}

// Asks the bus itself, which does not start the service. A failed or slow probe counts as "not
// yet", and Start asks again.
bool SecretService::SecretsOwned() {
    QProcess ask;
    ask.setProcessEnvironment(env_);
    ask.start(QStringLiteral("dbus-send"),
              {QStringLiteral("--session"), QStringLiteral("--print-reply"),
               QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
               QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.freedesktop.secrets")});
    if (!ask.waitForFinished(60'000)) return false;
    return ask.readAllStandardOutput().contains("boolean true");
}

}  // namespace velkaro::testing
