// The keyring module, libvelkaro_keyring.so: KeyringBackend on libsecret. The only code that links
// libsecret; Keyring loads it on its first request.

#include <libsecret/secret.h>

#include <QByteArray>
#include <string_view>
#include <type_traits>

#include "window/keyring_backend.h"

namespace velkaro {
namespace {

constexpr char kSecretsName[] = "org.freedesktop.secrets";
// Limit for one bus call. Available makes at most two, so a bus that does not answer them holds up
// the request for about 10 seconds.
constexpr int kBusTimeoutMs = 5000;

// One item per address. The schema's name keeps the items of this program apart from others'.
const SecretSchema* Schema() {
    // The entry with the null name ends the attribute list; the 0 and the null pointers after it
    // fill the struct's reserved fields. With SECRET_SCHEMA_NONE the schema's name is matched
    // along with the address, so under another name the passwords stored before would not be
    // found.
    static const SecretSchema schema = {
        "org.velkaro.Velkaro.Password",
        SECRET_SCHEMA_NONE,
        {{"address", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

// The message of `error`, which it frees; `fallback` when there is none.
QString Taken(GError* error, const char* fallback) {
    if (error == nullptr) return QString::fromUtf8(fallback);
    // The text is copied before the error that owns it is freed, and cut to 200 characters to stay
    // short enough to show.
    QString text = QString::fromUtf8(error->message).left(200);
    g_error_free(error);
    return text;
}

// Asks the bus itself whether it knows the Secret Service. The type of the reply tells the two
// methods apart: one boolean, or a list of names to search. A failed call counts as not found.
bool BusHas(GDBusConnection* bus, const char* method) {
    GError* error = nullptr;
    // Only NameHasOwner takes an argument. The call takes over the floating variant, so it is not
    // freed here.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        std::string_view(method) == "NameHasOwner" ? g_variant_new("(s)", kSecretsName) : nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, &error);
    if (reply == nullptr) {
        g_clear_error(&error);
        return false;
    }
    bool found = false;
    if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)"))) {
        // g_variant_get writes a gboolean, which is an int; the address of a bool would be too
        // small for it.
        gboolean has = FALSE;
        g_variant_get(reply, "(b)", &has);
        found = has;
    } else if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(as)"))) {
        GVariantIter* names = nullptr;
        // The iterator is allocated for the caller and freed below. The names read with "&s" point
        // into the reply, so they are compared before it is released.
        g_variant_get(reply, "(as)", &names);
        const gchar* name = nullptr;
        while (!found && g_variant_iter_next(names, "&s", &name)) found = std::string_view(name) == kSecretsName;
        g_variant_iter_free(names);
    }
    g_variant_unref(reply);
    return found;
}

class SecretServiceKeyring final : public KeyringBackend {
public:
    bool Available(QString& problem) override {
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (bus == nullptr) {
            problem = Taken(error, "no session bus");
            return false;
        }
        // The first question finds a service that is running, the second one that the bus can
        // start; the second is asked only if the first fails.
        const bool found = BusHas(bus, "NameHasOwner") || BusHas(bus, "ListActivatableNames");
        g_object_unref(bus);
        if (!found) problem = QStringLiteral("no Secret Service on the session bus");
        return found;
    }

    QString Lookup(const QString& address, QString& problem) override {
        GError* error = nullptr;
        const QByteArray key = address.toUtf8();
        gchar* stored = secret_password_lookup_sync(Schema(), nullptr, &error, "address", key.constData(), nullptr);
        if (stored == nullptr) {
            // Null without an error means that nothing is stored: `problem` stays as it was, and
            // Keyring::Lookup emits found with an empty password.
            if (error != nullptr) problem = Taken(error, "");
            return {};
        }
        QString password = QString::fromUtf8(stored);
        secret_password_free(stored);  // clears the memory before it frees it
        return password;
    }

    bool Store(const QString& address, const QString& password, QString& problem) override {
        GError* error = nullptr;
        const QByteArray key = address.toUtf8();
        // The label is for people looking through their keyring; lookups go by the address
        // attribute.
        const QByteArray label = QStringLiteral("Velkaro online play: %1").arg(address).toUtf8();
        QByteArray secret = password.toUtf8();
        const gboolean done =
            secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(),
                                       nullptr, &error, "address", key.constData(), nullptr);
        secret.fill('\0');
        if (!done) problem = Taken(error, "the keyring did not store the password");
        return done;
    }

    bool Remove(const QString& address, QString& problem) override {
        GError* error = nullptr;
        const QByteArray key = address.toUtf8();
        secret_password_clear_sync(Schema(), nullptr, &error, "address", key.constData(), nullptr);
        // The call's own result is false also when there was nothing to remove, so only the error
        // counts as a failure.
        if (error == nullptr) return true;
        problem = Taken(error, "");
        return false;
    }
};

}  // namespace
}  // namespace velkaro

// C linkage keeps the name unmangled, as Keyring resolves it by kCreateKeyringSymbol. The caller
// owns the object.
extern "C" Q_DECL_EXPORT velkaro::KeyringBackend* VelkaroCreateKeyring() { return new velkaro::SecretServiceKeyring; }

// Only the type is compared here; a renamed function needs kCreateKeyringSymbol changed by hand.
static_assert(std::is_same_v<decltype(&VelkaroCreateKeyring), velkaro::CreateKeyringFunction>,
              "the export and the type Keyring resolves it as must agree");
