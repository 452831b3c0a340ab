/*
 * Runs each keyring request as a job on a pool of one thread and hands the result back to the
 * object's own thread, where it is emitted as a signal. The jobs reach the backend through
 * Backend(), which loads the module when the first of them runs. After construction only the jobs
 * touch backend_, one at a time, so it needs no lock; a module directory has to be set before the
 * first request.
 */
#include "window/keyring.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMetaObject>

namespace velkaro {
namespace {

// Where the module is missing or refuses to load: a keyring that never answers.
class NoKeyring final : public KeyringBackend {
public:
    explicit NoKeyring(QString why) : why_(std::move(why)) {}
    bool Available(QString& problem) override {
        problem = why_;
        return false;
    }
    // An empty password alone would read as none stored; the reason set here makes Keyring::Lookup
    // emit problem instead of found.
    QString Lookup(const QString&, QString& problem) override {
        problem = why_;
        return {};
    }
    bool Store(const QString&, const QString&, QString& problem) override {
        problem = why_;
        return false;
    }
    bool Remove(const QString&, QString& problem) override {
        problem = why_;
        return false;
    }

private:
    QString why_;
};

}  // namespace

Keyring::Keyring(std::shared_ptr<KeyringBackend> backend, QObject* parent)
    : QObject(parent), backend_(std::move(backend)) {
    // A single thread that never expires (the negative timeout) runs every request, so Backend()
    // cannot load the module twice at once.
    pool_.setMaxThreadCount(1);
    pool_.setExpiryTimeout(-1);
}

Keyring::~Keyring() {
    // The running job uses this object and backend_, so it has to end before they go. An answer it
    // has already posted is dropped by Qt together with the object.
    pool_.clear();
    pool_.waitForDone();
}

KeyringBackend& Keyring::Backend() {
    if (backend_ == nullptr) {
        const QString dir = moduleDirectory_.isEmpty() ? QCoreApplication::applicationDirPath() : moduleDirectory_;
        QLibrary module(QDir(dir).filePath(QString::fromLatin1(kKeyringModuleBaseName)));
        // GLib and libsecret keep threads and types that must outlive any unloading.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        const auto create = reinterpret_cast<CreateKeyringFunction>(module.resolve(kCreateKeyringSymbol));
        // resolve() loads the module first, so null means either that it did not load or that it
        // lacks the symbol. NoKeyring then stays in backend_, and no later request tries to load
        // again.
        if (create == nullptr) {
            backend_ = std::make_shared<NoKeyring>(QStringLiteral("the keyring module is missing"));
        } else {
            backend_.reset(create());
        }
    }
    return *backend_;
}

void Keyring::CheckAvailable() {
    pool_.start([this] {
        QString why;
        const bool available = Backend().Available(why);
        QMetaObject::invokeMethod(
            this, [this, available, why] { emit availability(available, why); }, Qt::QueuedConnection);
    });
}

void Keyring::Lookup(const QString& address) {
    pool_.start([this, address] {
        QString why;
        QString password = Backend().Lookup(address, why);
        QMetaObject::invokeMethod(
            this,
            [this, address, why, password = std::move(password)]() mutable {
                // Judged by the reason, as an empty password is also the answer when nothing is
                // stored.
                if (!why.isEmpty()) {
                    emit problem(address, why);
                } else {
                    emit found(address, password);
                }
                password.fill(QLatin1Char('\0'));
                password.clear();
            },
            Qt::QueuedConnection);
    });
}

void Keyring::Store(const QString& address, QString password) {
    pool_.start([this, address, password = std::move(password)]() mutable {
        QString why;
        const bool done = Backend().Store(address, password, why);
        password.fill(QLatin1Char('\0'));
        password.clear();
        QMetaObject::invokeMethod(
            this,
            [this, address, done, why] {
                if (done) {
                    emit stored(address);
                } else {
                    emit problem(address, why);
                }
            },
            Qt::QueuedConnection);
    });
}

void Keyring::Remove(const QString& address) {
    pool_.start([this, address] {
        QString why;
        const bool done = Backend().Remove(address, why);
        QMetaObject::invokeMethod(
            this,
            [this, address, done, why] {
                if (done) {
                    emit removed(address);
                } else {
                    emit problem(address, why);
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace velkaro
