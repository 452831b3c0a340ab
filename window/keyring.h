#pragma once
// The desktop's keyring as the sign-in dialog uses it: one password per XMPP address, kept only
// when the player asks for it. Each request runs on a thread of its own, in the order made, so
// that a keyring that asks to be unlocked never freezes the window; its answer arrives as a
// signal. The backend is the libsecret module, loaded on the first request (never at start-up),
// or one given (tests).

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <memory>

#include "window/keyring_backend.h"

namespace velkaro {

class Keyring : public QObject {
    Q_OBJECT
public:
    // Without a backend, the module beside the program (or in `moduleDirectory`) is loaded on
    // the first request; a module that cannot be loaded makes a keyring that is never available.
    explicit Keyring(std::shared_ptr<KeyringBackend> backend = {}, QObject* parent = nullptr);
    ~Keyring() override;  // waits for a request that has begun; drops those not begun

    void SetModuleDirectory(const QString& directory) { moduleDirectory_ = directory; }

    // availability follows.
    void CheckAvailable();
    // found follows (with an empty password when none is stored), or problem.
    void Lookup(const QString& address);
    // stored follows, or problem.
    void Store(const QString& address, QString password);
    // removed follows, or problem.
    void Remove(const QString& address);

signals:
    void availability(bool available, const QString& problem);
    // The receiver clears `password` once it has used it (QString::fill, then clear).
    void found(const QString& address, const QString& password);
    void stored(const QString& address);
    void removed(const QString& address);
    void problem(const QString& address, const QString& problem);

private:
    // On the pool's thread: the backend, loaded on the first call.
    KeyringBackend& Backend();

    std::shared_ptr<KeyringBackend> backend_;
    QString moduleDirectory_;
    QThreadPool pool_;  // one thread: the requests run in the order made
};

}  // namespace velkaro
