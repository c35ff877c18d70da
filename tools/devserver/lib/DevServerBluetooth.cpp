/*
 * Rewrites the world's Bluetooth section, entry by entry, into a new object; the caller's section
 * is left as it was. The two demo getters read the same built-in resource afresh on each call and
 * keep nothing between calls: one passes its "bluetooth" object through the rewrite, the other
 * returns its "phoneMotion" object. Both give an empty object when the resource cannot be opened.
 */
#include "DevServerBluetooth.h"

#include "DevServerFirmwareService.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

QJsonObject DevServerBluetooth::deploymentSection(const QJsonObject &worldSection)
{
    QJsonArray peripherals;
    for (const QJsonValue &entry : worldSection.value(QStringLiteral("peripherals")).toArray()) {
        QJsonObject peripheral = entry.toObject();
        // take() removes the IMEI from the copy, so the entry goes out without it unless an
        // "application" object carries it on.
        const QString imei = peripheral.take(QStringLiteral("imei")).toString();
        if (imei.isEmpty() || peripheral.value(QStringLiteral("address")).toString().isEmpty())
            continue;
        // MD5 gives 32 hex digits; the name keeps the first 6, in upper case because toHex()
        // writes lower case.
        const QByteArray digest = QCryptographicHash::hash(imei.toUtf8(), QCryptographicHash::Md5).toHex().toUpper();
        peripheral.insert(QStringLiteral("name"), QString::fromLatin1(digest.left(6)));
        // The watch's application checks its reboot command against its own IMEI; its boot loader
        // validates what it receives against the image the firmware service offers.
        if (peripheral.contains(QStringLiteral("application"))) {
            // value() hands out a copy, so the changed object has to be inserted again or the IMEI
            // would be lost; the same goes for the boot loader.
            QJsonObject application = peripheral.value(QStringLiteral("application")).toObject();
            application.insert(QStringLiteral("imei"), imei);
            peripheral.insert(QStringLiteral("application"), application);
        }
        if (peripheral.contains(QStringLiteral("bootLoader"))) {
            QJsonObject bootLoader = peripheral.value(QStringLiteral("bootLoader")).toObject();
            bootLoader.insert(QStringLiteral("expectedImage"),
                              QString::fromLatin1(DevServerFirmwareService::vq71Image().toBase64()));
            peripheral.insert(QStringLiteral("bootLoader"), bootLoader);
        }
        peripherals.append(peripheral);
    }
    // The story toy is known by its own name; it passes as it stands.
    return {{QStringLiteral("peripherals"), peripherals},
            {QStringLiteral("storyToys"), worldSection.value(QStringLiteral("storyToys"))}};
}

QJsonObject DevServerBluetooth::demoDeploymentSection()
{
    QFile file(QStringLiteral(":/devserver/demo-world.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Malformed JSON or a missing "bluetooth" key turns into an empty object on the way, which
    // yields an empty peripheral list.
    return deploymentSection(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("bluetooth")).toObject());
}

QJsonObject DevServerBluetooth::demoPhoneMotion()
{
    QFile file(QStringLiteral(":/devserver/demo-world.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject motion = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("phoneMotion")).toObject();
    motion.remove(QStringLiteral("about"));
    return motion;
}
