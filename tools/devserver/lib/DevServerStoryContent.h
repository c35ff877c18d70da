#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The story toy's content host on a loopback port of its own, over TLS with the shared test CA:
// the device-name list ".../ReroZoduPicAudio/machineres/machinelinklist_online.txt" (its six keys:
// "stamp", "deviceNames", and the addresses of the four tip packs) and the four packs, zip archives
// of the simulator's own short MP3s, and the guide's pictures and story audio. Control commands
// change the list and the packs' delivery.
class DevServerStoryContent : public QAbstractHttpServer {
    Q_OBJECT
public:
    enum class Fault { Normal, NotFound, Escaping, Cut };
    // How the story audio is answered: ranges honoured ("206"), ranges ignored (the whole story
    // as "200"), every range refused ("416"), missing, without "Content-Length", sent slowly
    // (kDripBytes every kDripMsecs), the next answer cut after half its body, a story of
    // kHugeStoryBytes (its length announced, or the end of the connection its end) made as the
    // socket drains, or "500" to every request.
    // Trickle: every answer announces the rest of the story and ends after kTrickleBytes of it.
    enum class AudioFault { Normal, IgnoreRange, RangeRefused, NotFound, NoLength, Drip, Cut, Huge, HugeUnannounced,
                            ServerError, Trickle };
    static constexpr qsizetype kTrickleBytes = 4;
    static constexpr qsizetype kDripBytes = 4096;
    static constexpr qint64 kHugeStoryBytes = qint64(1) << 30;
    static constexpr int kDripMsecs = 150;

    static inline const QString kListPath = QStringLiteral("/ReroZoduPicAudio/machineres/machinelinklist_online.txt");
    static inline const QString kPackFolder = QStringLiteral("/ReroZoduPicAudio/machineres/packs/");
    // The good-habit guide's pictures and story audio that the story server's replies point at.
    static inline const QString kGuideFolder = QStringLiteral("/ReroZoduPicAudio/guide/");
    // The Bluetooth names the list accepts: the demo toy's and one of the simulator's own.
    static inline const QStringList kDeviceNames{QStringLiteral("VedeVeve"), QStringLiteral("LuvetraStoryToy")};

    explicit DevServerStoryContent(QObject *parent = nullptr);

    bool start(const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const { return mPort; }

    QJsonObject list() const;
    // A pack by its archive name ("radishTip.zip", "klutz.zip", "sleepcommontip.zip",
    // "magiccommontip.zip"); empty for another name.
    static QByteArray pack(const QString &name);
    // A guide file by its path under kGuideFolder: "audio/..." a short MP3, "logo/..." and
    // "icon/..." a picture of the album's own colour, as many pixels square as the address's last
    // number (110 when it names none), or a body that is no picture when the path says
    // "notapicture"; empty for another path.
    static QByteArray guideFile(const QString &path);
    // The guide's story audio: "...-high.mp3" the long story (well over the player's first 15
    // buffers), any other the short one.
    static QByteArray longStory();
    static QByteArray shortStory();
    void setAudioFault(AudioFault fault) { mAudioFault = fault; }
    // The "Range" header of each story audio request, in order ("" without one).
    const QList<QByteArray> &audioRanges() const { return mAudioRanges; }
    void setFault(Fault fault) { mFault = fault; }
    void raiseStamp() { ++mStamp; }
    void setSeventhKey(bool on) { mSeventhKey = on; }
    // The paths asked for, in order.
    const QStringList &requested() const { return mRequested; }

    static QString help();
    // The words after "content"; answers end with "ok" or "error: <why>".
    QStringList execute(const QStringList &words);
    // The words after "audio".
    QStringList executeAudio(const QStringList &words);

protected:
    void answerAudio(const QHttpServerRequest &request, QTcpSocket *socket, const QByteArray &story);
    // The long story over and over up to kHugeStoryBytes, written as the socket takes it.
    static void answerHugeStory(QHttpServerResponder &responder, QTcpSocket *socket, bool announced);
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    quint16 mPort = 0;
    QHostAddress mAddress;
    qint64 mStamp = 1;
    bool mSeventhKey = false;
    Fault mFault = Fault::Normal;
    AudioFault mAudioFault = AudioFault::Normal;
    QList<QByteArray> mAudioRanges;
    QStringList mRequested;
};
