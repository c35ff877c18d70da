/*
 * Collects the device-change events a test provokes, to compare whole or by their kind alone, and
 * words a single event for the log when a comparison fails.
 */
#pragma once

#include "QZ_DeviceNotices.h"

#include <QList>
#include <QObject>
#include <QtTest/qtestcase.h>

// Hears every QZ_DeviceChanged published while it lives, in order.
class DeviceChangeCapture : public QObject {
public:
    using What = QZ_DeviceChanged::What;

    QList<QZ_DeviceChanged> changes;

    DeviceChangeCapture()
    {
        QZ_AppEvent<QZ_DeviceChanged>::subscribe(this, [this](const QZ_DeviceChanged &change) { changes << change; });
    }

    QList<What> whats() const
    {
        QList<What> out;
        for (const QZ_DeviceChanged &change : changes)
            out << change.what;
        return out;
    }
};

// For QCOMPARE's failure messages.
inline char *toString(const QZ_DeviceChanged &change)
{
    // The text is a new array that QtTest deletes after printing, so ownership goes to the caller.
    return QTest::toString(QStringLiteral("{what %1, imei \"%2\", wearer \"%3\"}")
                               .arg(int(change.what))
                               .arg(change.imei, change.wearerId));
}
