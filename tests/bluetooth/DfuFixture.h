#pragma once

#include "QZTestWorld.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_Paths.h"
#include "QZ_ScriptedDfuBootLoader.h"
#include "QZ_ScriptedWatchApplication.h"
#include "QZ_Timing.h"
#include "QZ_WatchAutoDFUManager.h"
#include "QZ_WatchFirmwareImage.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <memory>

// The update manager on a loopback world holding the demo's vq71 application ("A5856D" at
// AC:00:00:00:00:11) and its boot loader at the next address, out of reach until the watch restarts
// into it. The image is a HEX file with a gap and an extended linear address in the image folder;
// what the boot loader expects is objcopy's binary of it. Records the manager's messages in order.
struct DfuFixture {
    static inline const QString imei = QStringLiteral("860000000000011");
    static inline const QString watchName = QStringLiteral("A5856D");
    static inline const QString watchAddress = QStringLiteral("AC:00:00:00:00:11");
    static inline const QString bootAddress = QStringLiteral("AC:00:00:00:00:12");
    static inline const QString hexName = QStringLiteral("VQ71_BT_F2.hex");

    std::unique_ptr<QZ_LoopbackBleWorld> world;
    std::unique_ptr<QZ_ScriptedWatchApplication> watch;
    std::unique_ptr<QZ_ScriptedDfuBootLoader> bootLoader;
    QZ_WatchAutoDFUManager *manager = nullptr;
    QStringList events; // "error:…", "opened:n", "percent:n", "all", "finish", "version:…"
    QByteArray binary;  // objcopy's bytes of the image

    // One record line, its length and checksum computed.
    static QByteArray record(quint8 type, quint16 address, const QByteArray &data)
    {
        QByteArray bytes;
        bytes.append(char(data.size())).append(char(address >> 8)).append(char(address & 0xFF)).append(char(type));
        bytes.append(data);
        unsigned sum = 0;
        for (char byte : bytes)
            sum += quint8(byte);
        bytes.append(char((0x100 - (sum & 0xFF)) & 0xFF));
        return ":" + bytes.toHex().toUpper() + "\r\n";
    }
    // About `size` bytes of data in 16-byte records from 0x0001FF00 on, a 48-byte gap in the middle.
    static QByteArray imageHex(int size)
    {
        QByteArray hex;
        quint32 address = 0x1FF00;
        for (int at = 0; at < size; at += 16) {
            if (at == (size / 32) * 16)
                address += 48;
            QByteArray chunk;
            for (int i = 0; i < qMin(16, size - at); ++i)
                chunk.append(char((at + i) * 7 % 253));
            if ((address >> 16) != ((address - 1) >> 16) || at == 0)
                hex += record(0x04, 0, QByteArray(1, char(address >> 24)) + char((address >> 16) & 0xFF));
            hex += record(0x00, quint16(address & 0xFFFF), chunk);
            address += quint32(chunk.size());
        }
        return hex + record(0x01, 0, {});
    }
    static QByteArray objcopy(const QByteArray &hex)
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
        const QString in = QZTestWorld::path() + QStringLiteral("/oracle.hex");
        const QString out = QZTestWorld::path() + QStringLiteral("/oracle.bin");
        QFile file(in);
        if (tool.isEmpty() || !file.open(QIODevice::WriteOnly))
            return {};
        file.write(hex);
        file.close();
        QProcess process;
        process.start(tool, {"-I", "ihex", "-O", "binary", in, out});
        QFile result(out);
        if (!process.waitForFinished(30000) || process.exitCode() != 0 || !result.open(QIODevice::ReadOnly))
            return {};
        return result.readAll();
    }
    static bool storeImage(const QString &name, const QByteArray &bytes)
    {
        QFile file(QZ_WatchFirmwareImage::folder() + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // False when objcopy is missing (the oracle).
    bool setUp(int imageBytes = 1000, QZ_DfuBootLoaderSwitches switches = QZ_DfuBootLoaderSwitches(),
               std::function<void(QZ_ScriptedWatchApplication::Script &)> tweak = {})
    {
        QZTestWorld::reset();
        QZ_WatchAutoDFUManager::destroyShareWatchAutoDFUManager();
        world = std::make_unique<QZ_LoopbackBleWorld>();
        QZ_BleCentralSource::install(world.get());
        QZ_ScriptedWatchApplication::Script script;
        script.imei = imei;
        script.name = watchName;
        script.address = watchAddress;
        script.bootLoaderAddress = bootAddress;
        if (tweak)
            tweak(script);
        watch = std::make_unique<QZ_ScriptedWatchApplication>(world.get(), script);
        const QByteArray hex = imageHex(imageBytes);
        binary = objcopy(hex);
        bootLoader = std::make_unique<QZ_ScriptedDfuBootLoader>(world.get(), bootAddress, binary, switches);
        listenToManager();
        return !binary.isEmpty() && storeImage(hexName, hex);
    }

    // The world a deployment's "bluetooth" section scripts, the HEX image in the image folder.
    bool setUpFromDeployment(const QJsonObject &section, const QByteArray &hex)
    {
        QZTestWorld::reset();
        QZ_WatchAutoDFUManager::destroyShareWatchAutoDFUManager();
        world = QZ_LoopbackBleWorld::fromJson(section);
        QZ_BleCentralSource::install(world.get());
        listenToManager();
        return storeImage(hexName, hex);
    }

    void listenToManager()
    {
        manager = QZ_WatchAutoDFUManager::shareWatchAutoDFUManager();
        manager->setDeviceName(watchName);
        manager->setHexName(hexName);
        manager->setWatchImei(imei);
        manager->setImageDigest({});
        events.clear();
        QObject::connect(manager, &QZ_WatchAutoDFUManager::didError, manager, [this](const QString &text) { events << "error:" + text; });
        QObject::connect(manager, &QZ_WatchAutoDFUManager::didFileOpened, manager,
                         [this](quint32 bytes) { events << "opened:" + QString::number(bytes); });
        QObject::connect(manager, &QZ_WatchAutoDFUManager::didTransferPercentage, manager,
                         [this](int percentage) { events << "percent:" + QString::number(percentage); });
        QObject::connect(manager, &QZ_WatchAutoDFUManager::didAllPacketsTranferred, manager, [this] { events << "all"; });
        QObject::connect(manager, &QZ_WatchAutoDFUManager::didFinishUpgrade, manager, [this] { events << "finish"; });
        QObject::connect(manager, &QZ_WatchAutoDFUManager::didGetDeviceVersion, manager,
                         [this](const QString &version) { events << "version:" + version; });
    }

    void tearDown()
    {
        QZ_WatchAutoDFUManager::destroyShareWatchAutoDFUManager();
        bootLoader.reset();
        watch.reset();
        QZ_BleCentralSource::install(nullptr);
        world.reset();
    }

    // Lets virtual time pass in small steps until the condition holds; false after the limit.
    static bool runUntil(const std::function<bool()> &condition, qint64 limitMsecs = 30000)
    {
        for (qint64 spent = 0; spent <= limitMsecs; spent += 10) {
            if (condition())
                return true;
            QZ_Timing::advance(10);
        }
        return condition();
    }
    static void run(qint64 msecs) { QZ_Timing::advance(msecs); }

    QString feedbackText() const
    {
        return QStringLiteral("由于手机功能限制，请重启手机蓝牙开关并等待手表重新启动后，再次点击[开始升级]按钮！");
    }
    // The first run to its end: the reboot command, the lost link, the feedback alert.
    bool rebootIntoBootLoader()
    {
        manager->startUpgrade();
        return runUntil([this] { return events.contains("error:" + feedbackText()); });
    }
    QStringList errors() const { return events.filter(QRegularExpression("^error:")); }
};
