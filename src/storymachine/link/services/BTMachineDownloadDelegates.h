#pragma once

#include <QObject>

// Told when the radish-squat game's tips are ready or could not be fetched.
class LuoBoDunDownloadDelegate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void luoBoDunDownloadFinish() = 0;
    virtual void luoBoDunDownloadFailed() = 0;
};

// The same for the freeze game's tips.
class MuTouRenDownloadDelegate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void muTouRenDownloadFinish() = 0;
    virtual void muTouRenDownloadFailed() = 0;
};

// The same for the sleep story pack.
class SleepDownloadDelegate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void sleepDownloadFinish() = 0;
    virtual void sleepDownloadFailed() = 0;
};
