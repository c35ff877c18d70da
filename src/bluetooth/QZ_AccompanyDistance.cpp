/*
 * Judges whether a watch is out of range from stored signal readings. noteReading() keeps just the
 * latest reading per name, and checkAtTick() turns it into a distance and a running count of far
 * results. A reading therefore weighs once per tick, however many arrive between two ticks.
 */
#include "QZ_AccompanyDistance.h"

#include "QZ_AccompanyLog.h"

#include <QDebug>

#include <cmath>
#include <cstdlib>

namespace {
constexpr int kUnavailableRssi = 127;
} // namespace

float QZ_AccompanyDistance::calcDistByRSSI(int rssi)
{
    // -60 dBm gives 0 and 1 metre; -85 gives 25 / 25 = 1 and 10 metres, still near. -86 is the
    // first far value, at about 11 metres.
    const int above = std::abs(rssi) - 60;
    const float power = float(above) / 25.0f;
    return float(std::pow(10.0, double(power)));
}

void QZ_AccompanyDistance::noteReading(const QString &name, int rssi, qint64 seenMsecs)
{
    // abs() in the distance formula would treat +70 like -70, so such values must not get in.
    if (rssi >= 0 || rssi == kUnavailableRssi)
        return;
    mLatest.insert(name, Reading{rssi, seenMsecs});
    mSilentSince.remove(name);
    mSilenceLogged.remove(name);
}

bool QZ_AccompanyDistance::checkAtTick(const QString &name, qint64 previousTickMsecs, qint64 nowMsecs)
{
    const auto latest = mLatest.constFind(name);
    if (latest == mLatest.constEnd() || latest->seenMsecs <= previousTickMsecs) {
        // Whether a linked watch keeps advertising depends on the watch and the phone's stack.
        const qint64 since = mSilentSince.value(name, latest == mLatest.constEnd() ? previousTickMsecs : latest->seenMsecs);
        mSilentSince.insert(name, since);
        if (nowMsecs - since >= kSilentMsecs && !mSilenceLogged.contains(name)) {
            mSilenceLogged.insert(name);
            qCDebug(lcAccompany).noquote() << "accompany: no signal reading from watch" << name << "for" << (nowMsecs - since) / 1000
                              << "s; its distance is not judged";
        }
        return false;
    }
    const bool far = calcDistByRSSI(latest->rssi) > kNearMetres;
    // One near reading clears the row.
    const int count = far ? mWarningDic.value(name) + 1 : 0;
    if (count >= kFarReadings) {
        mWarningDic.insert(name, 0);
        return true;
    }
    mWarningDic.insert(name, count);
    return false;
}

void QZ_AccompanyDistance::reset(const QString &name)
{
    mWarningDic.remove(name);
    mLatest.remove(name);
    mSilentSince.remove(name);
    mSilenceLogged.remove(name);
}

void QZ_AccompanyDistance::resetAll()
{
    mWarningDic.clear();
    mLatest.clear();
    mSilentSince.clear();
    mSilenceLogged.clear();
}
