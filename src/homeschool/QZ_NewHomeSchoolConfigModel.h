#pragma once

#include "HomeShoolEventInfo.h"
#include "HomeShoolTimeInfo.h"
#include "QZ_HomeSchoolPeriodBounds.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One wearer's home-school configuration: school and homes, the four periods, the day mask, the
// switches, the radius and the events of the last seven days; the device server's item, the
// stored form and the event list's operations.
class QZ_NewHomeSchoolConfigModel {
public:
    QString wearID;
    QString imei;
    double deviation = 0; // metres; 0 means 200
    bool onOroff = false;
    QString weekType; // seven characters, Sunday first
    bool noonReminderSwitch = true;
    QList<QVariantMap> homePostionArray;
    QVariantMap schoolPostion;
    HomeShoolTimeInfo homeSchoolTimeInfo;
    QList<QVariantMap> invalidNetPostionArray; // places to delete on the server
    QList<QVariantMap> invalidNetTimeArray;    // periods to delete on the server
    QList<HomeShoolEventInfo> eventArray;      // ascending by time text
    // homeSchoolTimeInfo's bounds as times of day, read again only when its texts change.
    mutable QZ_HomeSchoolPeriodBounds periodBounds;

    // The value under the key as text: text unchanged, a number as its decimal text, a boolean as
    // "1" or "0"; empty when the key is absent or null. A list or record is no text: empty, and
    // *readable (when given) becomes false.
    static QString safeGetDicStr(const QVariantMap &record, const QString &key, bool *readable = nullptr);
    // A boolean text as the server writes it: "1", "true", "YES"...
    static bool isTrueText(const QString &text);
    // Whether a seven-character mask, Sunday first, has the date's weekday on.
    static bool isDayOn(const QString &mask, const QDate &date);

    // Takes one item of the server's configuration reply (records already known to be records).
    void netConfigDataToModel(const QVariantMap &item);
    QVariantMap modelDataToStoreData() const;
    static QZ_NewHomeSchoolConfigModel storeDataToModelData(const QVariantMap &stored);

    // Hand out the pending deletes and forget them.
    QList<QVariantMap> getAllInvalidPostionInfo();
    QList<QVariantMap> getAllInvalidTimesInfo();

    void addHomePostion(const QVariantMap &home);
    void updateHomePostion(const QVariantMap &home);
    void setShoolPostionDic(const QVariantMap &school) { schoolPostion = school; }
    void delPostionByID(const QString &id);
    void delTimePeriodByID(const QString &id);

    // Events.
    void addEventByTime(const HomeShoolEventInfo &event);
    void addEvent(const HomeShoolEventInfo &event) { eventArray.append(event); }
    void addEvente(const QList<HomeShoolEventInfo> &events);
    void removeSamePostionEvent(const HomeShoolEventInfo &event);
    // The last event, when it falls on the day of the given time or day text.
    std::optional<HomeShoolEventInfo> getLastEvent(const QString &timeOrDay) const;
    void clrEventbyDay(const QString &timeOrDay);
    // Drops events of days before today minus seven days; true when any went.
    bool checkTheEventArray();
    void synchronousServerLog(const QVariantList &entries);
};
