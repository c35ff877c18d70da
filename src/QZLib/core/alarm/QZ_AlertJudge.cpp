/*
 * Decides whether a new position is a departure from the fences or an arrival at a mark, by
 * comparing it with what was remembered for the same watch. The fence state is one flag per watch,
 * while the arrival state holds a status and the time of the last alarm for each mark and is
 * loaded from and saved to the preferences around each judgement. Both judgements change the
 * remembered state, so positions must be judged in the order they came.
 */
#include "QZ_AlertJudge.h"

#include "QZ_JsonNumber.h"
#include "QZ_Preferences.h"
#include "QZ_SocketKeys.h"

#include <algorithm>

namespace {
using QZ_SocketKeys::kStatus;
const QString kArrivePrompt = QStringLiteral("arrivePrompt");
const QString kDate = QStringLiteral("date");

QString markKey(const QVariantMap &mark)
{
    return QString::number(QZ_JsonNumber::integerOf(mark.value(QStringLiteral("locationMarkID"))).value_or(0));
}

double arrivalRadius(const QVariantMap &mark)
{
    // A missing or non-numeric deviation reads as 0, and anything not above 0 falls back to the
    // default: a deviation of 50 gives 50 metres, an empty notice 200.
    const double deviation = mark.value(QStringLiteral("notice")).toMap().value(QStringLiteral("deviation")).toDouble();
    return deviation > 0 ? deviation : QZ_AlertJudge::kDefaultArrivalRadius;
}

QZ_GeoArea markArea(const QVariantMap &mark)
{
    bool latOk = false, lonOk = false;
    const double lat = mark.value(QStringLiteral("lat")).toDouble(&latOk);
    const double lon = mark.value(QStringLiteral("lon")).toDouble(&lonOk);
    if (!latOk || !lonOk)
        return QZ_GeoArea(); // a mark without a place holds no watch
    return QZ_GeoArea::circle(QPointF(lat, lon), arrivalRadius(mark));
}
} // namespace

bool QZ_AlertJudge::judgeFences(const QString &imei, const QList<QZ_GeoArea> &fences, const QPointF &position)
{
    const bool inside = std::any_of(fences.cbegin(), fences.cend(),
                                    [&position](const QZ_GeoArea &fence) { return fence.contains(position); });
    // A reference into the hash, so the old value must be read before the assignment below. A new
    // watch judged outside, outside, inside, outside returns true, false, false, true.
    bool &within = withinAreaOf(imei);
    const bool wasOutside = !within;
    within = inside;
    return !inside && !wasOutside;
}

bool &QZ_AlertJudge::withinAreaOf(const QString &imei)
{
    if (!mLastJudgedImei || *mLastJudgedImei != imei) {
        auto entry = mWithinAreaDic.find(imei);
        if (entry == mWithinAreaDic.end())
            entry = mWithinAreaDic.insert(imei, true); // a watch judged for the first time was not outside
        // Inserting may rehash and move the entries, so both pointers are taken again after it.
        mLastJudgedImei = &entry.key();
        mLastJudgedWithin = &entry.value();
    }
    return *mLastJudgedWithin;
}

std::optional<QString> QZ_AlertJudge::judgeArrival(const QString &imei, const QVariantList &marks,
                                                   const QPointF &position, const QDateTime &now)
{
    const std::unique_ptr<QZ_Preferences> preferences = QZ_Preferences::openForWorkerThread();
    mArrivalMarkDic = preferences->value(kArrivePrompt).toMap();

    std::optional<QString> due;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const QVariantMap mark = marks.at(i).toMap();
        QVariantMap states = mArrivalMarkDic.value(imei).toMap();
        const QString key = markKey(mark);
        QVariantMap state = states.value(key).toMap();
        due.reset();
        if (markArea(mark).contains(position)) {
            const QDateTime last = state.value(kDate).toDateTime();
            // With an alarm at 10:00, a departure at 10:20 and a return at 10:50, only 3000
            // seconds have passed and nothing is due. The status still becomes inside, so staying
            // on past 11:00 raises nothing either; the watch must leave and come back.
            if (!state.value(kStatus).toBool() && (!last.isValid() || last.secsTo(now) >= kRealarmSeconds)) {
                due = mark.value(QStringLiteral("name")).toString();
                state.insert(kDate, now);
            }
            state.insert(kStatus, true);
        } else {
            state.insert(kStatus, false);
        }
        states.insert(key, state);
        mArrivalMarkDic.insert(imei, states);

        // If marks A and B overlap and the watch is in both, A is inside and B is not. Leaving A
        // while still within B then counts as arriving at B.
        if (state.value(kStatus).toBool()) {
            // Only the first mark holding the watch counts; later marks are no longer "inside".
            for (qsizetype j = i + 1; j < marks.size(); ++j) {
                const QString laterKey = markKey(marks.at(j).toMap());
                if (!states.contains(laterKey))
                    continue;
                QVariantMap later = states.value(laterKey).toMap();
                later.insert(kStatus, false);
                states.insert(laterKey, later);
            }
            mArrivalMarkDic.insert(imei, states);
            break;
        }
    }
    // Saved even when no alarm is due, since the statuses may have changed.
    preferences->setValue(kArrivePrompt, mArrivalMarkDic);
    return due;
}
