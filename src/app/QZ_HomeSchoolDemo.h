#pragma once

#include "HomeShoolTimeInfo.h"

#include <QObject>
#include <QString>
#include <functional>

// The demo's home-school reminder: the vq71's day starts afresh and the watch is asked where it
// is; its report at school in the morning period makes the engine's event, whose toast is shot.
// The world's school day has fixed times and the run any time of day: while the watch is asked,
// the engine's copy of the periods is moved so that school started a quarter of an hour ago.
class QZ_HomeSchoolDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_HomeSchoolDemo(Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void waitForArrival(int triesLeft);
    void finish();

    Screenshot mScreenshot;
    std::function<void()> mDone;
    QString mWearId;
    HomeShoolTimeInfo mWorldPeriods;
};
