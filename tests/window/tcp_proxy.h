#pragma once
// A TCP proxy between one client and a server on 127.0.0.1, so that one connection alone can be
// cut (and the port opened again) while the others go on.

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <utility>
#include <vector>

namespace velkaro::testing {

// A TCP proxy between one client and the server, so that one connection alone can be cut.
class TcpProxy : public QObject {
public:
    explicit TcpProxy(quint16 target) : target_(target) {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* in = server_.nextPendingConnection()) {
                auto* out = new QTcpSocket(this);
                out->connectToHost(QStringLiteral("127.0.0.1"), target_);
                pairs_.push_back({in, out});
                connect(in, &QTcpSocket::readyRead, out, [in, out] { out->write(in->readAll()); });
                connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
                connect(in, &QTcpSocket::disconnected, out, &QTcpSocket::disconnectFromHost);
                connect(out, &QTcpSocket::disconnected, in, &QTcpSocket::disconnectFromHost);
            }
        });
        Open();
    }
    bool Open() { return server_.listen(QHostAddress::LocalHost, port_) && (port_ = server_.serverPort()) != 0; }
    // Stops listening and drops every connection at once.
    void Cut() {
        server_.close();
        for (auto& [in, out] : pairs_) {
            if (in) in->abort();
            if (out) out->abort();
        }
        pairs_.clear();
    }
    quint16 Port() const { return port_; }

private:
    QTcpServer server_;
    quint16 target_;
    quint16 port_ = 0;
    std::vector<std::pair<QPointer<QTcpSocket>, QPointer<QTcpSocket>>> pairs_;
};

}  // namespace velkaro::testing
