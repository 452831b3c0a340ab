#pragma once
// The boundary between Keyring and the module that holds everything needing libsecret (and with it
// GLib's D-Bus): linked into the program, those libraries would be mapped before main() runs;
// behind this interface they are mapped on the first "Play Online..." instead.

#include <QString>

namespace velkaro {

// The desktop's keyring (the Secret Service over D-Bus), holding one password per XMPP address.
// Every call blocks until the service answers (it may ask the user to unlock the keyring first);
// Keyring makes them on a thread of its own. A call that fails says why in `problem`, in one
// line fit to show.
class KeyringBackend {
public:
    virtual ~KeyringBackend() = default;

    // Whether a Secret Service answers on the session bus (or can be started by it).
    virtual bool Available(QString& problem) = 0;
    // The password stored for `address`; empty when there is none or on a failure.
    virtual QString Lookup(const QString& address, QString& problem) = 0;
    virtual bool Store(const QString& address, const QString& password, QString& problem) = 0;
    // True also when nothing was stored.
    virtual bool Remove(const QString& address, QString& problem) = 0;
};

// The module's one export, looked up by this name; never returns null.
using CreateKeyringFunction = KeyringBackend* (*)();
inline constexpr char kCreateKeyringSymbol[] = "VelkaroCreateKeyring";

// The module's file: "libvelkaro_keyring.so" on Linux; QLibrary adds the platform's prefix and
// suffix.
inline constexpr char kKeyringModuleBaseName[] = "velkaro_keyring";

}  // namespace velkaro
