#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

// A request description the module declares; nothing creates one.
class BTRequestData {
public:
    BTRequestData() = default;
    // Keeps only a zero stamp: the command id given is not stored.
    explicit BTRequestData(qint64 cid);

    qint64 cid = 0;
    qint64 stamp = 0;
    QString machine;
    QString version;
    QString identifier;
    QString os;
    qint64 channel = 0;
    QVariantMap request;
    QVariantList requestArray;
    qint64 appName = 0;
};
