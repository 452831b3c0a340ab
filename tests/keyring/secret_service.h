#pragma once
// A private Secret Service for tests: a session bus of its own (dbus-daemon) and gnome-keyring's
// secrets component on it, unlocked with a password made here, everything under a temporary
// HOME and XDG folders, so that no keyring of the user is read or written. Waits are on
// conditions (the bus address printed, the service's name owned) with generous bounds.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace velkaro::testing {

class SecretService {
public:
    SecretService();
    ~SecretService();  // stops the keyring, then the bus

    // Whether this machine has the programs (dbus-daemon, dbus-send, gnome-keyring-daemon).
    static bool Installed();
    // Starts the bus and the keyring. Returns an empty string, or what failed.
    QString Start();
    // The session bus's address, for DBUS_SESSION_BUS_ADDRESS; empty before Start.
    QString Address() const { return address_; }

private:
    bool SecretsOwned();

    QTemporaryDir dir_;
    QProcessEnvironment env_;
    QString address_;
    std::unique_ptr<QProcess> bus_, keyring_;
};

}  // namespace velkaro::testing
