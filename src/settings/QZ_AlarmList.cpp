/*
 * Keeps an editable list of alarm records for one watch, filled from an answer's content and then
 * changed row by row. The rebuild and the name check share one ownership test. The three setters
 * all go through one helper, which checks the row and writes the record back.
 */
#include "QZ_AlarmList.h"
#include "QZ_SocketKeys.h"

#include <algorithm>

QVariantMap QZ_AlarmList::defaultAlarm()
{
    return {{QStringLiteral("enabled"), true},
            {QStringLiteral("time"), QStringLiteral("0600")},
            {QStringLiteral("ringType"), 3},
            {QStringLiteral("week"), QStringLiteral("1111111")}};
}

namespace {
bool isRecordOf(const QVariantMap &record, const QString &imei)
{
    // The owner must be stored as text: a number with the same digits does not match, and an empty
    // imei owns nothing.
    const QVariant owner = record.value(QZ_SocketKeys::kImei);
    return !imei.isEmpty() && owner.typeId() == QMetaType::QString && owner.toString() == imei;
}
} // namespace

bool QZ_AlarmList::namesWatch(const QVariant &content, const QString &imei)
{
    const QVariantList records = content.toList();
    return std::any_of(records.cbegin(), records.cend(), [&imei](const QVariant &element) { return isRecordOf(element.toMap(), imei); });
}

bool QZ_AlarmList::rebuildFromContent(const QVariant &content, const QString &imei)
{
    // Clearing comes first, so an answer that does not name the watch still replaces the old
    // alarms with the single default one.
    mSetArr.clear();
    bool named = false;
    for (const QVariant &element : content.toList()) {
        const QVariantMap record = element.toMap();
        if (!isRecordOf(record, imei))
            continue;
        named = true;
        const QVariantList alarms = record.value(QStringLiteral("ars")).toList();
        for (const QVariant &alarm : alarms)
            mSetArr << alarm.toMap();
    }
    if (mSetArr.isEmpty())
        addDefault();
    return named;
}

void QZ_AlarmList::addDefault()
{
    mSetArr << defaultAlarm();
}

void QZ_AlarmList::change(int row, const QString &key, const QVariant &value)
{
    if (row < 0 || row >= count())
        return;
    // This is a copy, so the edited map has to be stored back into the row.
    QVariantMap alarm = mSetArr[row].toMap();
    alarm.insert(key, value);
    mSetArr[row] = alarm;
}

void QZ_AlarmList::setTime(int row, const QString &wire)
{
    change(row, QStringLiteral("time"), wire);
}

void QZ_AlarmList::setEnabled(int row, bool enabled)
{
    change(row, QStringLiteral("enabled"), enabled);
}

void QZ_AlarmList::setWeek(int row, const QString &mask)
{
    change(row, QStringLiteral("week"), mask);
}
