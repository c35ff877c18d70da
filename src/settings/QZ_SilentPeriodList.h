#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The silent periods of one watch as the silent-time screen edits them, in display order: read
// from the per-watch cache, added, deleted and changed on the phone, checked before a save, and
// turned into the request of either form and into what the cache keeps after a confirmed save.
// A period is the watch's record ("no", "enabled", "range", in the weekly form "week") with the
// screen's keys "index", "muteBg" and "muteEd"; every other key it was read with is kept.
class QZ_SilentPeriodList {
public:
    static constexpr int kMaxPeriods = 4;

    explicit QZ_SilentPeriodList(bool weekly) : mWeekly(weekly) {}

    bool isWeekly() const { return mWeekly; }
    const QVariantList &periods() const { return mSilentArr; }
    QVariantMap period(int row) const { return mSilentArr.value(row).toMap(); }
    int count() const { return int(mSilentArr.size()); }
    bool canAdd() const { return count() < kMaxPeriods; }

    // The cached records that have an 8-character range, sorted by their number.
    void loadFromCache(const QVariant &cached);
    // A period 08:00-16:00, on, every day in the weekly form.
    void add();
    void remove(int row);
    void setEnabled(int row, bool enabled);
    // Field "muteBg" or "muteEd", four digits; the range follows. A row outside the list is ignored.
    void setTime(int row, const QString &field, const QString &wire);
    void setWeek(int row, const QString &mask);

    // The alert text that refuses a save, or empty: an empty list (the forbid wording names the
    // silent periods "静默时段"), a period whose start equals its end, two identical spans whatever
    // their days, and in the weekly form an enabled period without a day.
    QString saveRefusal(bool forbidWording) const;
    // Daily "mrs": copies in list order with "index" 0, 1, 2 ... (the packer numbers them from 1).
    QVariantList dailyRequestPeriods() const;
    // Weekly "mrs": {"enabled", "no", "range", "week"} per period in list order.
    QVariantList weeklyRequestPeriods() const;
    // What the cache keeps once the watch confirmed a save: in the daily form the numbers that
    // were sent (position + 1), in the weekly form the periods as they stand.
    QVariantList confirmedCacheRecords() const;

private:
    // The number a weekly period added now gets: the count of listed periods when no period uses
    // it, else the smallest unused number above it.
    int nextWeeklyNumber() const;
    static QString rangeOf(const QVariantMap &period);

    bool mWeekly;
    QVariantList mSilentArr;
};
