/*
 * Finds or creates an identifier in a chain of callbacks: the secret store is read first, then the
 * fallback file, and only when both have nothing is a UUID made and written. The answer is handed
 * on from whichever step ends the chain, so callers must not expect it before deviceUuid()
 * returns.
 */
#include "DeviceUuidStore.h"

#include "QZ_KeptFile.h"
#include "QZ_Paths.h"
#include "QZ_SecretStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUuid>

#include <memory>

namespace {
const QString kKey = QStringLiteral("device_uuid");

QString recordOf(const QString &uuid)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{kKey, uuid}}).toJson(QJsonDocument::Compact));
}

// The identifier of a kept record; empty when the record holds none.
QString uuidOf(const QByteArray &record)
{
    const QJsonValue value = QJsonDocument::fromJson(record).object().value(kKey);
    return value.isString() ? value.toString() : QString();
}

bool writePrivateFile(const QString &path, const QString &record)
{
    // Made with the owner's permissions only, never readable by others even for a moment.
    return QZ_KeptFile::writeNew(path, record.toUtf8(), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
           == QZ_KeptFile::NewFile::Written;
}
} // namespace

QString DeviceUuidStore::gen_uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void DeviceUuidStore::getDeviceUUID(std::function<void(const QString &uuid)> onAnswer)
{
    deviceUuid(QString::fromLatin1(kDeviceUuidService), std::move(onAnswer));
}

QString DeviceUuidStore::fallbackFile(const QString &service)
{
    return QZ_Paths::documentsFolder() + QStringLiteral("/.") + service;
}

void DeviceUuidStore::deviceUuid(const QString &service, std::function<void(const QString &uuid)> onAnswer)
{
    // Both nested callbacks need the caller's function, so they share one copy that lives as long
    // as either of them.
    auto answer = std::make_shared<std::function<void(const QString &)>>(std::move(onAnswer));
    QZ_SecretStore::instance().readSecret(service, [service, answer](bool found, const QString &record) {
        // A record that is found settles the matter even when it holds no identifier: the answer
        // is then empty and nothing new is made.
        if (found) {
            (*answer)(uuidOf(record.toUtf8()));
            return;
        }
        // Tried before making a new UUID, so an identifier that went to the file because the store
        // refused it is found again.
        QFile kept(fallbackFile(service));
        if (kept.open(QIODevice::ReadOnly)) {
            (*answer)(uuidOf(kept.readAll()));
            return;
        }
        const QString uuid = gen_uuid();
        QZ_SecretStore::instance().writeSecret(service, recordOf(uuid), [service, uuid, answer](bool stored) {
            if (!stored)
                writePrivateFile(fallbackFile(service), recordOf(uuid));
            (*answer)(uuid);
        });
    });
}
