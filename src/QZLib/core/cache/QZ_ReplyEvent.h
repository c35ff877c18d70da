#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// One parsed reply or push as its command posted it: the record {cmd, id, para} with its wire keys,
// and the bytes some replies carry beside it (an avatar's picture).
struct QZ_ReplyEvent {
    QVariantMap userInfo;
    QVariant object;

    QString cmd() const { return userInfo.value(QStringLiteral("cmd")).toString(); }
    QVariant id() const { return userInfo.value(QStringLiteral("id")); }
    QVariantMap para() const { return userInfo.value(QStringLiteral("para")).toMap(); }
    // The watch the reply names (para's imei, else the record's own); empty when it names none.
    QString imei() const
    {
        const QString inPara = para().value(QStringLiteral("imei")).toString();
        return inPara.isEmpty() ? userInfo.value(QStringLiteral("imei")).toString() : inPara;
    }
};
