#pragma once

// A device's messages, a page at a time (10).

#include "QZ_RX27Call.h"
#include "QZ_RX27Id.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One element of operation 10's list.
struct QZ_RX27Message {
    QZ_RX27Id id;
    // "startTime" as a number, whether it came as one or as its text; none for anything else.
    std::optional<double> startTime;
    QString lastUpdatedTime;
    QString message;

    static QZ_RX27Message fromJson(const QJsonObject &message);
};

struct QZ_RX27QueryMessages {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::QueryMessages;
    // The messages screen asks for a page of this many; a longer reply is cut to the page. The
    // service's range holds both its ends, so a page comes with one message of the page before.
    static constexpr qsizetype kPageSize = 20;
    static constexpr qsizetype kMaxReplyMessages = kPageSize + 1;
    struct Info {
        QString imei;
        QString relationshipId; // the login uid
        int firstResult = 0;
        int maxResults = 0;
        QJsonObject toJson() const;
    };
    struct Result {
        QList<QZ_RX27Message> list; // in the service's order; none without "list"
        static std::optional<Result> fromJson(const QJsonObject &reply, QString *problem);
    };
};
