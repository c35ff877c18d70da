#pragma once

#include <QByteArrayList>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QString>

class DevServer;
class DevServerLatestDataWords;
class DevServerSettingsWords;
class DevServerWorldEvents;
class QZ_Timer;
struct DevServerFrame;

// Teaches a DevServer how a watch locates when the phone asks:
//   CMD&<id>&<imei>&vq*cxwz*<imei>*  ACM&0&<id>&<imei>&cxwz at once, then, once the watch has
//                                    located (kLocateAnswerMs later), TLD&{"data":[report]} with a
//                                    fresh fix time to that connection (every other watch command
//                                    goes on to the settings words)
//   SET_LOCATE_ACTION&<stamp>&{"locate":"1","imei":..}  no reply; the report comes back at once
//                                    as a TLD and, while the watch's locate state stays 1, the
//                                    watch moves a little and reports to the connections that
//                                    asked every locatePeriodMs (QZ_Timing time: virtual in tests)
//   SET_LOCATE_ACTION&..&{"locate":"0",..}  that connection's locate state 0; the watch stops
//                                    reporting once no connection keeps it at 1
// An offline watch is answered by the world events' interceptor and reports nothing.
//
//   DevServerLocateWords locate(server, settings, latestData, events);
//   locate.isLocating(imei);
class DevServerLocateWords : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultLocatePeriodMs = 5000; // demo-scaled; a watch reports every minute or so
    static constexpr qint64 kLocateAnswerMs = 3000;
    static constexpr double kStepDegrees = 0.0003;

    DevServerLocateWords(DevServer &server, DevServerSettingsWords &settings, DevServerLatestDataWords &latestData,
                         DevServerWorldEvents &events);

    bool isLocating(const QString &imei) const { return mAsking.contains(imei); }
    void setLocatePeriodMs(qint64 periodMs) { mPeriodMs = qMax<qint64>(1, periodMs); }

private:
    QByteArrayList watchCommand(const DevServerFrame &frame);
    QByteArrayList locateAction(const DevServerFrame &frame);
    // The watch's report fixed now, at the step's corner of its square (step 0: where it is).
    QByteArray freshReport(const QString &imei, int step);
    void tick(const QString &imei);

    DevServer &mServer;
    DevServerSettingsWords &mSettings;
    DevServerLatestDataWords &mLatestData;
    DevServerWorldEvents &mEvents;
    QHash<QString, QSet<int>> mAsking; // imei -> the connections that keep it locating
    QHash<QString, QZ_Timer *> mTimers;
    QHash<QString, int> mSteps;
    QHash<QString, QPointF> mHomes; // latitude, longitude where a watch stood when first asked
    qint64 mPeriodMs = kDefaultLocatePeriodMs;
};
