#pragma once

#include "QZ_ScreenAwake.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Remembers each request as "<holder> on" or "<holder> off" and who holds the screen awake now.
class QZ_RecordingScreenAwake : public QZ_ScreenAwake {
public:
    QStringList calls;
    QSet<QString> holders;

    void keepAwake(const char *holder, bool awake) override
    {
        const QString name = QString::fromLatin1(holder);
        calls << name + (awake ? QStringLiteral(" on") : QStringLiteral(" off"));
        if (awake)
            holders.insert(name);
        else
            holders.remove(name);
    }
    bool isAwake() const { return !holders.isEmpty(); }
};
