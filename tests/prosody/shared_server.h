#pragma once
// The prosody that the tests of one test program share (ctest runs such a program as one
// process: see velkaro_test's ONE_PROCESS), started when a test first asks for it and stopped at
// the end of the program's tests. Each test makes its accounts afresh on it (a new password,
// nothing stored from an earlier test), so that the tests stay independent of each other. A test
// that stops, restarts or pauses its server has a server of its own instead.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "tests/prosody/prosody_server.h"

namespace velkaro::testing {

class SharedProsody : public ::testing::Environment {
public:
    // The program's server, started at the first call; null when it does not start (`error`
    // says why, at every call).
    static ProsodyServer* Get(QString& error) {
        if (!Held()) {
            Held() = std::make_unique<ProsodyServer>();
            StartError() = Held()->Start();
        }
        error = StartError();
        return error.isEmpty() ? Held().get() : nullptr;
    }
    // The end of the program's tests (of each round, with --gtest_repeat), while the application
    // object still stands.
    void TearDown() override {
        Held().reset();
        StartError().clear();
    }

private:
    static std::unique_ptr<ProsodyServer>& Held() {
        static std::unique_ptr<ProsodyServer> server;
        return server;
    }
    static QString& StartError() {
        static QString error;
        return error;
    }
};

inline ::testing::Environment* const kSharedProsody = ::testing::AddGlobalTestEnvironment(new SharedProsody);

// Makes the accounts `names` afresh on `server`.
inline ::testing::AssertionResult MakeAccounts(ProsodyServer& server, const QStringList& names) {
    for (const QString& name : names)
        if (server.AddUser(name).isEmpty())
            return ::testing::AssertionFailure() << "cannot make the account " << name.toStdString();
    return ::testing::AssertionSuccess();
}

// For a fixture's SetUp: points `server` at the program's server, with the accounts `names` made
// afresh on it.
inline ::testing::AssertionResult UseSharedServer(ProsodyServer*& server, const QStringList& names) {
    QString error;
    server = SharedProsody::Get(error);
    if (!server) return ::testing::AssertionFailure() << error.toStdString();
    return MakeAccounts(*server, names);
}

// For a test that stops, restarts or pauses its server: starts `own`, a server of this test alone,
// with the accounts `names`, and points `server` at it.
inline ::testing::AssertionResult UseOwnServer(std::unique_ptr<ProsodyServer>& own, ProsodyServer*& server,
                                               const QStringList& names) {
    own = std::make_unique<ProsodyServer>();
    server = own.get();
    if (const QString error = own->Start(); !error.isEmpty())
        return ::testing::AssertionFailure() << error.toStdString();
    return MakeAccounts(*own, names);
}

}  // namespace velkaro::testing
