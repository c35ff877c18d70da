#pragma once

#include "DevServerStoryGuides.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <array>
#include <memory>
#include <vector>

// The story toy's partner server on a loopback port of its own, over TLS with the shared test CA:
// POSTs to the root path carrying a gzip-compressed, TEA-encrypted WUP packet under the stat
// headers ("QQ-S-Encrypt: zzpfat0", "QQ-S-ZIP: gzip"), answered the same way. The servant
// "machine" answers from the demo world's guide content: the guide list (guide types and a page of
// albums), an album's stories (a page after the last story shown, with uTotal) and one story with
// its play addresses (code -1 for an unknown story); the servant "stat" records MAC reports.
// The simulator has TEA keys of its own, written into the deployment it writes.
class DevServerStoryService : public QAbstractHttpServer {
    Q_OBJECT
public:
    // How the next calls are answered, until set back to Normal.
    enum class Fault { Normal, Garbage, BadLength, WrongAttribute, Http500, Stall, Refuse, Hold };
    struct Received {
        QList<std::pair<QByteArray, QByteArray>> headers;
        QString servant;
        QString function;
        QByteArray request; // the "req" attribute's bytes
    };

    static constexpr std::array<quint32, 4> kStatKey{0x53696d75, 0x6c61746f, 0x72537461, 0x744b6579};
    static constexpr std::array<quint32, 4> kCidKey{0x53696d43, 0x69644b65, 0x79466f72, 0x54657374};
    static constexpr std::array<quint32, 4> kUploadImageKey{0x53696d55, 0x706c6f61, 0x64496d61, 0x67654b79};

    explicit DevServerStoryService(QObject *parent = nullptr);
    ~DevServerStoryService() override;

    bool start(const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const { return mPort; }

    // The code every reply carries from now on (0: success).
    void setReturnCode(int code) { mReturnCode = code; }
    void setFault(Fault fault);
    const QList<Received> &received() const { return mReceived; }
    // Answers the calls held meanwhile, as a normal server would, and answers normally from now on.
    int release();
    int heldCalls() const { return int(mHeld.size()); }
    DevServerStoryGuides &guides() { return mGuides; }
    // The MAC addresses reported, in order.
    const QStringList &macReports() const { return mMacReports; }
    static QByteArray statKey();

    static QString help();
    // The words after "story"; answers end with "ok" or "error: <why>".
    QStringList execute(const QStringList &words);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    QByteArray answer(const Received &in) const;

    quint16 mPort = 0;
    QHostAddress mAddress;
    int mReturnCode = 0;
    Fault mFault = Fault::Normal;
    QList<Received> mReceived;
    QStringList mMacReports;
    QList<QPointer<QTcpSocket>> mStalled;
    struct Held {
        Received in;
        QPointer<QTcpSocket> socket;
        std::unique_ptr<QHttpServerResponder> responder;
    };
    std::vector<Held> mHeld;
    DevServerStoryGuides mGuides;
};
