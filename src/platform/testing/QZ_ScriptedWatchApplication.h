#pragma once

#include "QZ_LoopbackBleWorld.h"

#include <QObject>

// A watch's application on the loopback adapter, as its firmware behaves: a Nordic UART service
// (RX written, TX notified). The reboot command for its own IMEI ("vq*btota*" and the last four
// digits of the IMEI's MD5, then "*") is answered with "RESTART" replies, after which the watch
// leaves the air and its boot loader appears; "@getinfo@" is answered with its name and version.
class QZ_ScriptedWatchApplication : public QObject, public QZ_LoopbackGattResponder {
    Q_OBJECT
public:
    static inline const QString kUartService = QStringLiteral("6e400001-b5a3-f393-e0a9-e50e24dcca9e");
    static inline const QString kUartRx = QStringLiteral("6e400002-b5a3-f393-e0a9-e50e24dcca9e");
    static inline const QString kUartTx = QStringLiteral("6e400003-b5a3-f393-e0a9-e50e24dcca9e");

    struct Script {
        QString imei;
        QString name;              // its Bluetooth name
        QString address;
        QString bootLoaderAddress; // empty: the watch restarts into nothing the test sees
        QString version = QStringLiteral("V2.0.1");
        int restartReplies = 1;    // "RESTART" notifications, 1 s apart
        qint64 restartAfterMsecs = 1500;
        bool withoutTx = false;
        // How it is on the air, as any scripted peripheral.
        QList<QZ_ScriptedPeripheral::Signal> rssiTimeline;
        qint64 connectDelayMsecs = 300;
        bool answersServiceDiscovery = true;
        qint64 dropsLinkForMsecs = 0;
    };

    QZ_ScriptedWatchApplication(QZ_LoopbackBleWorld *world, Script script, QObject *parent = nullptr);
    ~QZ_ScriptedWatchApplication() override;

    int rebootCommands() const { return mRebootCommands; }
    // The address the boot loader of a watch at this address takes: the next one.
    static QString nextAddress(const QString &address);

    void didReceiveWrite(const QString &service, const QString &characteristic, const QByteArray &value) override;

private:
    QByteArray expectedRebootCommand() const;
    void reply(const QByteArray &text);

    QZ_LoopbackBleWorld *mWorld;
    Script mScript;
    int mRebootCommands = 0;
};
