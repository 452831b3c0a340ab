// Contacts through a real XMPP server (a private prosody, tests/prosody): the roster that the
// client fetches, the contacts' presence, and requests to see an account's presence, which are
// answered only by the player.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <memory>
#include <optional>

#include "online/xmpp_client.h"
#include "tests/prosody/prosody_server.h"

namespace velkaro::online {
namespace {

using velkaro::testing::ProsodyServer;
using velkaro::testing::WaitUntil;

// One server and its three accounts serve the whole suite, so rosters outlive the test that filled
// them; the first test needs ann's still empty and has to run before any that gives her contacts.
class Roster : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new ProsodyServer;
        const QString error = server->Start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        for (const char* name : {"ann", "ben", "cy"}) ASSERT_FALSE(server->AddUser(name).isEmpty()) << name;
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static XmppAccount Login(const QString& name) {
        XmppAccount a;
        // The JID keeps the domain localhost while host and port say where to connect. The port is
        // the one the running server reports, so this works only after SetUpTestSuite.
        a.jid = name + QStringLiteral("@localhost");
        a.password = server->PasswordOf(name);
        a.host = QStringLiteral("127.0.0.1");
        a.port = server->Port();
        a.caFile = server->CaFile();
        return a;
    }
    static ProsodyServer* server;
    XmppLoop loop;
};
ProsodyServer* Roster::server = nullptr;

// One signed-in account and what it was told.
struct Account {
    // The handlers are connected before Connect so that no early signal is lost. They hold this,
    // so an Account must stay where it was built.
    Account(XmppLoop& loop, const XmppAccount& account) : client(std::make_unique<XmppClient>(loop)) {
        QObject::connect(client.get(), &XmppClient::connected, [this] { connected = true; });
        QObject::connect(client.get(), &XmppClient::contactsChanged, [this] { ++rosters; });
        QObject::connect(client.get(), &XmppClient::contactAsked, [this](const QString& who) { asked << who; });
        client->Connect(account);
        // The first roster may come after the sign-in, so both are awaited; an empty Contacts then
        // means no contacts, not a list still on its way.
        EXPECT_TRUE(WaitUntil([this] { return connected && rosters > 0; })) << account.jid.toStdString();
    }
    // Gives a copy of the contact as it stands now, so tests call it again in every wait rather
    // than keeping the result.
    std::optional<Contact> Find(const QString& address) const {
        for (const Contact& c : client->Contacts())
            if (c.address == address) return c;
        return std::nullopt;
    }
    // A pointer, so a test can end the session in mid-test; after that Find may not be called on
    // this Account.
    std::unique_ptr<XmppClient> client;
    bool connected = false;
    int rosters = 0;
    QStringList asked;
};

TEST_F(Roster, AContactIsSeenOnlyOnceThePlayerHasAcceptedAndGoesOfflineWithItsSession) {
    Account ann(loop, Login("ann"));
    Account ben(loop, Login("ben"));
    EXPECT_TRUE(ann.client->Contacts().isEmpty()) << "a new account has no contacts";

    const QString annAddress = QStringLiteral("ann@localhost"), benAddress = QStringLiteral("ben@localhost");
    // Asked for with a capital, found in lower case: Find compares addresses exactly, so the
    // address must have been normalised on the way into the roster.
    ann.client->AddContact(QStringLiteral("Ben@localhost"));
    ASSERT_TRUE(WaitUntil([&] { return ann.Find(benAddress) && ann.Find(benAddress)->asked; }));
    EXPECT_FALSE(ann.Find(benAddress)->seen);
    EXPECT_FALSE(ann.Find(benAddress)->online) << "not seen before ben answers";
    ASSERT_TRUE(WaitUntil([&] { return ben.asked.contains(annAddress); }));

    // This one call also sends ben's request in return: he makes no AddContact of his own, yet ann
    // is asked below.
    ben.client->AnswerContact(annAddress, true);
    ASSERT_TRUE(WaitUntil([&] { return ann.Find(benAddress) && ann.Find(benAddress)->online; }));
    EXPECT_TRUE(ann.Find(benAddress)->seen);
    EXPECT_FALSE(ann.Find(benAddress)->seesUs) << "ann has not answered ben's own request";
    // Ben asks back; ann is asked, and nothing is accepted for her.
    ASSERT_TRUE(WaitUntil([&] { return ann.asked.contains(benAddress); }));
    ASSERT_TRUE(WaitUntil([&] { return ben.Find(annAddress) && ben.Find(annAddress)->asked; }));
    EXPECT_FALSE(ben.Find(annAddress)->online);
    ann.client->AnswerContact(benAddress, true);
    ASSERT_TRUE(WaitUntil([&] { return ben.Find(annAddress) && ben.Find(annAddress)->online; }));
    EXPECT_TRUE(WaitUntil([&] { return ann.Find(benAddress)->seesUs && ben.Find(annAddress)->seen; }));

    // Ben signs out: ann sees him offline, and online again when he is back, his roster kept.
    ben.client.reset();
    ASSERT_TRUE(WaitUntil([&] { return !ann.Find(benAddress)->online; }));
    Account again(loop, Login("ben"));
    ASSERT_TRUE(again.Find(annAddress).has_value());
    EXPECT_TRUE(again.Find(annAddress)->seen);
    EXPECT_TRUE(WaitUntil([&] { return again.Find(annAddress)->online; }));
    EXPECT_TRUE(WaitUntil([&] { return ann.Find(benAddress)->online; }));
}

TEST_F(Roster, ARefusedRequestLeavesTheAskerUnseenAndARequestWaitsForTheNextSignIn) {
    const QString annAddress = QStringLiteral("ann@localhost"), cyAddress = QStringLiteral("cy@localhost");
    {
        Account cy(loop, Login("cy"));
        cy.client->AddContact(annAddress);  // ann is offline
        // Waited for before cy's session ends with the block, so that the server has the request
        // and can keep it for ann.
        ASSERT_TRUE(WaitUntil([&] { return cy.Find(annAddress) && cy.Find(annAddress)->asked; }));
    }
    // Ann signs in later: the request is there, and she refuses it.
    Account ann(loop, Login("ann"));
    ASSERT_TRUE(WaitUntil([&] { return ann.asked.contains(cyAddress); }));
    Account cy(loop, Login("cy"));
    ann.client->AnswerContact(cyAddress, false);
    // Refusal clears asked but leaves ann in cy's roster, which is why the entry must still be
    // found.
    ASSERT_TRUE(WaitUntil([&] { return cy.Find(annAddress) && !cy.Find(annAddress)->asked; }));
    EXPECT_FALSE(cy.Find(annAddress)->seen);
    EXPECT_FALSE(cy.Find(annAddress)->online);
    EXPECT_FALSE(ann.Find(cyAddress).has_value() && ann.Find(cyAddress)->seesUs);
}

}  // namespace
}  // namespace velkaro::online

int main(int argc, char** argv) {
    // Qt's event delivery needs an application object, so it is created before any test runs and
    // outlives them.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
