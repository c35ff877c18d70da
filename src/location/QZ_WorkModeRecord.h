#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QObject;
class QZ_BaseViewController;

// What the continuous-location and location-mode screens share about a watch's work-mode record
// and its replies.
class QZ_WorkModeRecord {
public:
    static constexpr qint64 kBackDelayMsecs = 1000;

    // A copy for the weekly form: the server's bookkeeping ("id", "lastUpdatedBy", "lut") removed.
    static QVariantMap weeklyCopy(QVariantMap record);
    // The first record of a query reply's "sets" that is for the watch (or names none); empty
    // when there is none, so a reply for another watch never becomes this one's record.
    static QVariantMap setFor(const QVariantMap &para, const QString &imei);
    // The toast after a save (the server's "successMsg" when it gave one, else "设置成功"), then
    // the screen goes back a second later.
    static void confirmSaved(QZ_BaseViewController *screen, const QString &successMsg);
};
