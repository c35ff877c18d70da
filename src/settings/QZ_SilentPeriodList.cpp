/*
 * Holds the editable list of silent periods and converts it between the cache, the screen and the
 * watch requests. Loading splits each "range" into a start and an end, the edits work on those
 * two, and the request and cache builders join them again. saveRefusal() is the check to run
 * before a request is built, since the builders themselves check nothing. The weekly flag decides
 * which keys a new period gets and which form the cache keeps.
 */
#include "QZ_SilentPeriodList.h"

#include "QZ_ClockText.h"
#include "QZ_Localizable.h"

#include <QSet>
#include <algorithm>

namespace {
const QString kNo = QStringLiteral("no");
const QString kIndex = QStringLiteral("index");
const QString kEnabled = QStringLiteral("enabled");
const QString kRange = QStringLiteral("range");
const QString kWeek = QStringLiteral("week");
const QString kMuteBg = QStringLiteral("muteBg");
const QString kMuteEd = QStringLiteral("muteEd");
const QString kEveryDay = QStringLiteral("1111111");
} // namespace

// Joins start and end without a separator, "0800" and "1600" giving "08001600", the eight
// characters that loadFromCache() demands.
QString QZ_SilentPeriodList::rangeOf(const QVariantMap &period)
{
    return period.value(kMuteBg).toString() + period.value(kMuteEd).toString();
}

void QZ_SilentPeriodList::loadFromCache(const QVariant &cached)
{
    mSilentArr.clear();
    for (const QVariant &element : cached.toList()) {
        QVariantMap period = element.toMap();
        const QString range = period.value(kRange).toString();
        // Both halves are cut at fixed places, so a record of another length is dropped from the
        // list.
        if (range.size() != 8)
            continue;
        period.insert(kIndex, period.value(kNo).toInt());
        period.insert(kMuteBg, range.left(4));
        period.insert(kMuteEd, range.mid(4));
        mSilentArr << period;
    }
    // Equal numbers keep their cached order because the sort is stable. A record without "no"
    // counts as 0.
    std::stable_sort(mSilentArr.begin(), mSilentArr.end(), [](const QVariant &a, const QVariant &b) {
        return a.toMap().value(kIndex).toInt() < b.toMap().value(kIndex).toInt();
    });
}

int QZ_SilentPeriodList::nextWeeklyNumber() const
{
    // Numbers can have gaps after a removal, so the count alone may already be taken: with 0, 1
    // and 3 listed the count is 3, which is in use, and the result is 4.
    QSet<int> used;
    for (const QVariant &element : mSilentArr)
        used.insert(element.toMap().value(kNo).toInt());
    int number = count();
    while (used.contains(number))
        ++number;
    return number;
}

void QZ_SilentPeriodList::add()
{
    if (!canAdd())
        return;
    QVariantMap period{{kEnabled, true}, {kMuteBg, QStringLiteral("0800")}, {kMuteEd, QStringLiteral("1600")}};
    if (mWeekly) {
        period.insert(kNo, nextWeeklyNumber());
        period.insert(kRange, QStringLiteral("08001600"));
        period.insert(kWeek, kEveryDay);
    } else {
        // The daily form stores no "range" yet; rangeOf() works it out from the two times when the
        // cache records are made.
        period.insert(kIndex, count());
    }
    mSilentArr << period;
}

void QZ_SilentPeriodList::remove(int row)
{
    if (row >= 0 && row < count())
        mSilentArr.removeAt(row);
}

void QZ_SilentPeriodList::setEnabled(int row, bool enabled)
{
    if (row < 0 || row >= count())
        return;
    // The list stores maps by value inside QVariant, so a change is made on a copy that must be
    // written back to the row.
    QVariantMap period = mSilentArr[row].toMap();
    period.insert(kEnabled, enabled);
    mSilentArr[row] = period;
}

void QZ_SilentPeriodList::setTime(int row, const QString &field, const QString &wire)
{
    if (row < 0 || row >= count() || (field != kMuteBg && field != kMuteEd))
        return;
    QVariantMap period = mSilentArr[row].toMap();
    period.insert(field, wire);
    // "range" is rebuilt with every time change so that it does not lag behind the two fields, as
    // the weekly cache keeps the stored map unchanged.
    period.insert(kRange, rangeOf(period));
    mSilentArr[row] = period;
}

void QZ_SilentPeriodList::setWeek(int row, const QString &mask)
{
    if (row < 0 || row >= count())
        return;
    QVariantMap period = mSilentArr[row].toMap();
    period.insert(kWeek, mask);
    mSilentArr[row] = period;
}

QString QZ_SilentPeriodList::saveRefusal(bool forbidWording) const
{
    if (mSilentArr.isEmpty())
        return forbidWording ? QZ_Localizable::text("请至少设置一个静默时段") : QZ_Localizable::text("请至少设置一个静音时段");
    // Switched-off periods are compared too. Each one is checked only against those after it,
    // which covers every pair once.
    for (int i = 0; i < count(); ++i) {
        const QVariantMap period = mSilentArr[i].toMap();
        const int start = QZ_ClockText::minuteOfDay(period.value(kMuteBg).toString());
        const int end = QZ_ClockText::minuteOfDay(period.value(kMuteEd).toString());
        if (start == end)
            return QZ_Localizable::text("起始结束时间不能相同");
        for (int j = i + 1; j < count(); ++j) {
            const QVariantMap later = mSilentArr[j].toMap();
            if (QZ_ClockText::minuteOfDay(later.value(kMuteBg).toString()) == start
                && QZ_ClockText::minuteOfDay(later.value(kMuteEd).toString()) == end)
                return QZ_Localizable::text("请勿设置相同的时间段");
        }
    }
    if (mWeekly) {
        for (const QVariant &element : mSilentArr) {
            const QVariantMap period = element.toMap();
            // The mask is read as a decimal number: "0000000" gives 0 and is refused, "0000001"
            // gives 1 and passes. Empty or non-numeric text also reads as 0.
            if (period.value(kEnabled).toBool() && period.value(kWeek).toString().toInt() < 1)
                return QZ_Localizable::text("请选择重复周期");
        }
    }
    return {};
}

QVariantList QZ_SilentPeriodList::dailyRequestPeriods() const
{
    QVariantList periods;
    for (int i = 0; i < count(); ++i) {
        QVariantMap period = mSilentArr[i].toMap();
        // Renumbered on the copy, because the stored "index" comes from "no" and keeps its gaps: 1
        // and 3 left after a removal go out as 0 and 1.
        period.insert(kIndex, i);
        periods << period;
    }
    return periods;
}

QVariantList QZ_SilentPeriodList::weeklyRequestPeriods() const
{
    QVariantList periods;
    for (const QVariant &element : mSilentArr) {
        const QVariantMap period = element.toMap();
        periods << QVariantMap{{kEnabled, period.value(kEnabled)},
                               {kNo, period.value(kNo)},
                               {kRange, rangeOf(period)},
                               {kWeek, period.value(kWeek)}};
    }
    return periods;
}

QVariantList QZ_SilentPeriodList::confirmedCacheRecords() const
{
    if (mWeekly)
        return mSilentArr;
    QVariantList records;
    for (int i = 0; i < count(); ++i) {
        const QVariantMap period = mSilentArr[i].toMap();
        // "index", "muteBg" and "muteEd" are left out, since loadFromCache() derives them again
        // from "no" and "range".
        records << QVariantMap{{kNo, i + 1}, {kEnabled, period.value(kEnabled)}, {kRange, rangeOf(period)}};
    }
    return records;
}
