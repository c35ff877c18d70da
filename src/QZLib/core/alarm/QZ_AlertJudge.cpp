#include "QZ_AlertJudge.h"

#include "QZ_AlertEnigne.h"
#include "QZ_Preferences.h"
#include "QZ_SocketKeys.h"

#include <cmath>
#include <limits>

namespace {
using QZ_SocketKeys::kStatus;
const QString kArrivePrompt = QStringLiteral("arrivePrompt");
const QString kDate = QStringLiteral("date");

QString markKey(const QVariantMap &mark)
{
    return QString::number(mark.value(QStringLiteral("locationMarkID")).toLongLong());
}

double arrivalRadius(const QVariantMap &mark)
{
    const double deviation = mark.value(QStringLiteral("notice")).toMap().value(QStringLiteral("deviation")).toDouble();
    return deviation > 0 ? deviation : QZ_AlertJudge::kDefaultArrivalRadius;
}

double distanceToMark(const QVariantMap &mark, const QPointF &position)
{
    bool latOk = false, lonOk = false;
    const double lat = mark.value(QStringLiteral("lat")).toDouble(&latOk);
    const double lon = mark.value(QStringLiteral("lon")).toDouble(&lonOk);
    if (!latOk || !lonOk)
        return std::numeric_limits<double>::infinity(); // a mark without a place holds no watch
    return QZ_AlertJudge::distanceMeters(position, QPointF(lat, lon));
}
} // namespace

bool QZ_AlertJudge::judgeFences(const QString &imei, const QVariantList &fences, const QPointF &position)
{
    const auto previous = mWithinAreaDic.constFind(imei);
    const bool wasOutside = previous != mWithinAreaDic.constEnd() && !previous.value();
    bool inside = false;
    for (const QVariant &fence : fences) {
        const QVariantList cors = fence.toMap().value(QStringLiteral("cors")).toList();
        if (QZ_AlertEnigne::isPointInPolygonPositions(position, cors) == 1) {
            inside = true;
            break;
        }
    }
    mWithinAreaDic.insert(imei, inside);
    return !inside && !wasOutside;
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
        if (distanceToMark(mark, position) <= arrivalRadius(mark)) {
            const QDateTime last = state.value(kDate).toDateTime();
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
    preferences->setValue(kArrivePrompt, mArrivalMarkDic);
    return due;
}

double QZ_AlertJudge::distanceMeters(const QPointF &from, const QPointF &to)
{
    constexpr double kEarthMeanRadius = 6371007.2; // metres
    const auto radians = [](double degrees) { return degrees * M_PI / 180.0; };
    const double dLat = radians(to.x() - from.x());
    const double dLon = radians(to.y() - from.y());
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(radians(from.x())) * std::cos(radians(to.x())) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthMeanRadius * std::asin(std::min(1.0, std::sqrt(a)));
}
