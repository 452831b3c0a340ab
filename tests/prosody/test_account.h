#pragma once
// A client's settings for an account of the tests' prosody (tests/prosody): the address, its
// password, the server on 127.0.0.1 and the certificate authority that signed the server.

#include <QString>

#include "online/xmpp_client.h"
#include "tests/prosody/prosody_server.h"

namespace velkaro::testing {

// The account `name` of `server` (made with AddUser), through `port` when given (a proxy's),
// else straight to the server.
inline online::XmppAccount AccountOf(const ProsodyServer& server, const QString& name, quint16 port = 0) {
    online::XmppAccount account;
    account.jid = name + QLatin1Char('@') + server.Domain();
    account.password = server.PasswordOf(name);
    account.host = QStringLiteral("127.0.0.1");
    account.port = port != 0 ? port : server.Port();
    account.caFile = server.CaFile();
    return account;
}

}  // namespace velkaro::testing
