#pragma once

#include "QZ_LatestReport.h"
#include "QZ_ReplyWord.h"
#include "QZ_SocketKeys.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One parsed reply or push as its command posted it: the record {cmd, id, para} with its wire keys,
// the bytes some replies carry beside it (an avatar's picture), the typed reports of a latest-data
// word as its decoder read them, and the word it came under, whose rule says whether it succeeded.
struct QZ_ReplyEvent {
    QZ_ReplyEvent(QZ_ReplyWord replyWord, QVariantMap record, QVariant bytes = {}, QList<QZ_LatestReport> latest = {})
        : word(replyWord)
        , userInfo(std::move(record))
        , object(std::move(bytes))
        , reports(std::move(latest))
    {
    }

    QZ_ReplyWord word;
    QVariantMap userInfo;
    QVariant object;
    QList<QZ_LatestReport> reports; // one per watch, in the message's order; empty for other words

    QString cmd() const { return userInfo.value(QZ_SocketKeys::kCmd).toString(); }
    QVariant id() const { return userInfo.value(QZ_SocketKeys::kId); }
    QVariantMap para() const { return userInfo.value(QZ_SocketKeys::kPara).toMap(); }
    // The reply's status text, from where its word carries it; empty for a push without one.
    QString status() const { return word.statusOf(userInfo).toString(); }
    // Whether the reply says its request was done, by the rule of its word.
    bool succeeded() const { return word.succeeded(userInfo); }
    // The watch the reply names (para's imei, else the record's own); empty when it names none.
    QString imei() const { return imeiOf(userInfo); }
    static QString imeiOf(const QVariantMap &record)
    {
        const QString inPara = record.value(QZ_SocketKeys::kPara).toMap().value(QZ_SocketKeys::kImei).toString();
        return inPara.isEmpty() ? record.value(QZ_SocketKeys::kImei).toString() : inPara;
    }
};
