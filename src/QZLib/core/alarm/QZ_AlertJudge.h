#pragma once

#include "QZ_GeoArea.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The fence and arrival judgements. Lives on the alarm engine's worker thread, which alone reads and
// writes its state: the fence state per watch (memory only) and the arrival state per watch and mark
// (also kept in the preference "arrivePrompt", through a preferences object of this thread).
class QZ_AlertJudge : public QObject {
    Q_OBJECT
public:
    static constexpr double kDefaultArrivalRadius = 200; // metres, when a mark gives none
    static constexpr qint64 kRealarmSeconds = 3600;

    // Judges one location against the watch's fences; true when it is a departure: outside every
    // fence now, and not known to be outside before.
    bool judgeFences(const QString &imei, const QList<QZ_GeoArea> &fences, const QPointF &position);

    // Judges one location against the enabled marks, in list order; only the first mark whose radius
    // holds the watch counts. Returns that mark's name when its arrival alarm is due: not inside
    // before, and no alarm for it within the last hour before now.
    std::optional<QString> judgeArrival(const QString &imei, const QVariantList &marks, const QPointF &position,
                                        const QDateTime &now);

private:
    bool &withinAreaOf(const QString &imei);

    QHash<QString, bool> mWithinAreaDic; // imei -> inside a fence at the last judgement
    // The entry of the watch judged last, so that judging it again needs no hash lookup. Entries
    // move only when one is added, and the added one then becomes the last judged.
    const QString *mLastJudgedImei = nullptr;
    bool *mLastJudgedWithin = nullptr;
    QVariantMap mArrivalMarkDic; // imei -> {mark key -> {"status", "date"}}
};
