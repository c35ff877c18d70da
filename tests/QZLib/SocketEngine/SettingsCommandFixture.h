#pragma once

#include "QZ_Clock.h"
#include "QZ_NotificationCenter.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"

#include <QJsonDocument>
#include <QObject>
#include <QStringList>
#include <QVariantList>

// What the watch-setting command classes did: the payloads their packers sent (through a sink
// that stands in for the connection) and the socket-result notifications their parsers posted.
class SettingsCommandFixture : public QObject {
public:
    static constexpr char kImei[] = "860000000000011";

    QStringList sent;
    QList<QZ_Notification> posted;
    bool connectionUp = true;

    SettingsCommandFixture()
    {
        QZ_SocketPackageSender::setSink([this](const QString &payload) {
            if (!connectionUp)
                return false;
            sent << payload;
            return true;
        });
        QZ_NotificationCenter::defaultCenter()->addObserver(this, QString::fromLatin1(QZ_SocketObject::kSocketReadData),
                                                            [this](const QZ_Notification &n) { posted << n; });
    }
    ~SettingsCommandFixture() override { QZ_SocketPackageSender::setSink({}); }

    // A fixed phone clock: 2026-03-05 09:07:08.123 local time.
    static void fixClock() { QZ_Clock::setFixedNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 8, 123))); }
    static QString stamp() { return QStringLiteral("20260305090708123"); }

    QVariantList postedUserInfos() const
    {
        QVariantList all;
        for (const QZ_Notification &n : posted)
            all << n.userInfo;
        return all;
    }

    // Expected records are written as JSON in the tests; "{imei}" stands for kImei.
    static QVariant json(QString text)
    {
        text.replace(QStringLiteral("{imei}"), QString::fromLatin1(kImei));
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            qFatal("expected record is not JSON (%s): %s", qPrintable(error.errorString()), qPrintable(text));
        return document.toVariant();
    }
};
