#pragma once

#include "QZ_LatestReport.h"

#include <QObject>
#include <QVariantMap>
#include <functional>

class QZ_Timer;

// The live location screen's exchange with the server: a locate of the current watch now, the
// latest positions of every bound watch, and the current watch kept reporting (locate 1 now and
// every 480 s, locate 0 when left). The screen follows whichever watch is current and shows
// every bound watch, so the replies it needs are heard for every watch and come back as signals.
class QZ_LiveLocationLink : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kKeepAliveMsecs = 480 * 1000;

    // currentImei: the watch the screen follows at the moment of asking.
    QZ_LiveLocationLink(std::function<QString()> currentImei, QObject *parent);

    void hearWatchReplies();

    void socketCall_Loc(const QVariantMap &record);
    void socketCall_GetAllLoc();
    // Locate 1 now and every 480 s.
    void keepReporting();
    // The timer stopped and locate 0.
    void stopReporting();
    bool isKeepAliveRunning() const;

signals:
    // A locate or the positions of all watches were asked for: until the answer, or none.
    void locatingStarted();
    void locatingEnded();
    // The newest data of a watch, pushed or asked for: each report of the message in its order.
    void positionReported(const QZ_LatestReport &report);
    void allLocationsReported(const QVariantMap &para);
    void wearersChanged();
    // A watch was bound, in the SDK build, which follows the new watch.
    void watchBound();

private:
    void socketSetLocationAction(int locate);

    std::function<QString()> mCurrentImei;
    QZ_Timer *mKeepAlive;
};
