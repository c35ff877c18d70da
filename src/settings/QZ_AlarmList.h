#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The alarm clocks of one watch as the alarm screen edits them, in the order the watch reported
// them. An alarm is the watch's record ("time", "enabled", "week", "ringType"); keys the screen
// does not know go back to the watch unchanged.
class QZ_AlarmList {
public:
    // {enabled true, time "0600", ringType 3, week "1111111"}: the alarm made on the phone.
    static QVariantMap defaultAlarm();

    const QVariantList &alarms() const { return mSetArr; }
    QVariantMap alarm(int row) const { return mSetArr.value(row).toMap(); }
    int count() const { return int(mSetArr.size()); }

    // The alarms of this watch from an answer's "content" ([{imei, ars}, ...]), other watches'
    // skipped; the default alarm when none is left. True when the content named this watch.
    bool rebuildFromContent(const QVariant &content, const QString &imei);
    // Whether an answer's "content" holds a record of this watch.
    static bool namesWatch(const QVariant &content, const QString &imei);
    void addDefault();
    // Each change ignores a row outside the list.
    void setTime(int row, const QString &wire);
    void setEnabled(int row, bool enabled);
    void setWeek(int row, const QString &mask);

private:
    void change(int row, const QString &key, const QVariant &value);

    QVariantList mSetArr;
};
