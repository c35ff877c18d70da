#pragma once

#include "QZ_NetHud.h"

#include <QObject>
#include <QVariantList>
#include <optional>

// The activity page's exchange with the server for the selected watch's wearer: the days asked
// for, today's count, a new step target and the watch told to upload its steps; the replies come
// back as signals, the busy indicator runs while a request does.
class QZ_ActivityRequests : public QObject {
    Q_OBJECT
public:
    explicit QZ_ActivityRequests(QObject *parent);

    // Subscribes for the watch selected now; the page calls it as it loads.
    void hearWatchReplies();

    // True when the request left.
    bool socketCall_getOneMonthActivity(const QString &from, const QString &to);
    void socketCall_getTodayActivity(const QString &today);
    void socketCall_setNewActivityTarget(qint64 target);
    void socketCall_notifyWatchUploadStep();
    bool isBusy() const { return mNetHud.isShown(); }

signals:
    // The watch's live count.
    void stepsPushed(qint64 steps);
    // Days answered: today's record alone after a request for today, else a span of days.
    void daysArrived(const QVariantList &days, bool todayOnly);
    void targetSet(qint64 target);

private:
    bool canRequest();
    void showNetHud();

    QZ_NetHud mNetHud;
    std::optional<qint64> mSentTarget; // the target of the S_ACT_CFG in flight
};
