#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// How far each linked watch is, from the signal strength its advertisements report: at every tick
// of the accompany engine a fresh reading becomes a distance, and five far readings in a row mean
// the watch has gone out of range (the count then starts again). Readings are by Bluetooth name.
class QZ_AccompanyDistance {
public:
    static constexpr float kNearMetres = 10.0f;
    static constexpr int kFarReadings = 5;
    // A watch silent this long while linked is logged once.
    static constexpr qint64 kSilentMsecs = 90000;

    // 10 ^ ((|rssi| - 60) / 25) metres.
    static float calcDistByRSSI(int rssi);

    // A reading of a linked watch; 0 dBm and above (127 is "unavailable") tell nothing.
    void noteReading(const QString &name, int rssi, qint64 seenMsecs);
    // The tick's judgement for a linked watch: true when this reading was the last far one of a
    // row (the count is then back to 0). Only a reading taken after the previous tick counts;
    // without one the count stays.
    bool checkAtTick(const QString &name, qint64 previousTickMsecs, qint64 nowMsecs);
    // A new link, a stop or a logout starts counting from 0.
    void reset(const QString &name);
    void resetAll();
    int farCount(const QString &name) const { return mWarningDic.value(name); }

private:
    struct Reading {
        int rssi = 0;
        qint64 seenMsecs = 0;
    };
    QHash<QString, Reading> mLatest;
    QHash<QString, int> mWarningDic;
    QHash<QString, qint64> mSilentSince;
    QSet<QString> mSilenceLogged;
};
