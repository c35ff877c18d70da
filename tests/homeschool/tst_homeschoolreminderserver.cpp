/*
 * Runs the reminder engine through whole exchanges with the simulated server. A query fetches the
 * marks of a wearer, the engine turns them into a configuration kept in memory and in the
 * preferences of the logged-in account, and an update turns such a configuration back into marks.
 * The tests look at both ends: the frames the server received, and the configuration, busy
 * indicator, alerts and update events on the client. Frames are cleared at the end of init(), so
 * the helpers that search them see what came after the login.
 */
#include "AppOnDemoWorld.h"
#include "DevServerControl.h"
#include "HomeSchoolReminderManager.h"
#include "QZTest.h"
#include "QZLib.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_Preferences.h"

#include <QJsonDocument>

// The older reminder's configuration against the simulated server: read from the home and school
// marks (Q_LOC_MARK, 8035), sent back as two marks (U_LOC_MARK state 1, 8032), and the answer told.
class TstHomeSchoolReminderServer : public QObject {
    Q_OBJECT
    AppOnDemoWorld app;
    QList<QZ_ArrivalMarkUpdated> updates;
    // The subscription in init() hangs on this object and writes to "updates", so cleanup() drops
    // it before the world is torn down.
    std::unique_ptr<QObject> observer;
    static inline const QString kVq71 = QStringLiteral("860000000000011");
    static inline const QString kVq18w = QStringLiteral("860000000000045");

    static HomeSchoolReminderManager *engine() { return HomeSchoolReminderManager::shareManager(); }
    // Bodies come in the order the frames were received, so first() is the earliest since the last
    // clearing.
    QVariantList bodiesOf(const QString &word) const
    {
        QVariantList bodies;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                bodies << QJsonDocument::fromJson(frame.field(2, true).toUtf8()).toVariant();
        return bodies;
    }
    QStringList stampsOf(const QString &word) const
    {
        QStringList stamps;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                stamps << frame.field(1);
        return stamps;
    }
    // False may also mean that the frame has not arrived yet: a test expecting it polls, and a
    // test expecting none makes a round trip first.
    bool locatedNow(const QString &imei) const
    {
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == QLatin1String("CMD") && frame.field(2) == imei && frame.field(3, true).contains("cxwz"))
                return true;
        return false;
    }
    // Each mark gets a latitude of its own from the caller, which lets a test tell from the
    // configuration which mark was chosen.
    static QVariantMap mark(int type, const QString &day, const QVariantMap &notice, double lat)
    {
        return {{"wearerId", 5001}, {"imei", kVq71}, {"locationType", type}, {"name", "地点"}, {"address", "深圳"},
                {"lat", lat}, {"lon", 114.05}, {"coordinateType", 4}, {"lastUpdateTime", day}, {"notice", notice}};
    }
    // The read words pile up over a test, so the count is taken before sending: with one reply
    // already there it waits for the second and is not satisfied by the old one.
    bool query(const QVariant &wearerId)
    {
        const int before = int(app.readWords.count(QStringLiteral("R_Q_LOC_MARK")));
        engine()->socketCallQueryHSMinder(wearerId);
        return app.waitForRead(QStringLiteral("R_Q_LOC_MARK"), before + 1);
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    void init()
    {
        app.setUp();
        QVERIFY(app.logIn(QStringLiteral("13800000000"), QStringLiteral("demo1234")));
        updates.clear();
        observer = std::make_unique<QObject>();
        QZ_AppEvent<QZ_ArrivalMarkUpdated>::subscribe(observer.get(), [this](const QZ_ArrivalMarkUpdated &update) {
            updates.append(update);
        });
        // Asks for the shared engine before the clearing, so that anything sent on its account is
        // not counted as the test's.
        engine();
        app.server.clearReceived();
    }
    void cleanup()
    {
        observer.reset();
        app.tearDown();
    }

    // The newest home and school marks with a notice make the configuration; a mark whose day or
    // times do not read is passed over.
    void theNewestMarksBecomeTheConfiguration()
    {
        DevServerPeoplePlaces &places = app.simulation->peoplePlaces();
        const QVariantMap homeNotice{{"enabled", true}, {"noticeTrigger", "1111100"}, {"inTime", "1800"}, {"outTime", ""},
                                     {"deviation", 150}};
        // Older than the home mark of 10 December below; were it chosen, the home time would be
        // 17:00 and no weekday would be set.
        places.addMark(mark(1, "20261201", QVariantMap{{"inTime", "1700"}, {"noticeTrigger", "0000000"}}, 22.50));
        const QVariantMap home = places.addMark(mark(1, "20261210", homeNotice, 22.51));
        // Times may have four digits, as in the home notice, or six; "163059" keeps its seconds
        // and is expected back as 16:30:59.
        const QVariantMap school =
            places.addMark(mark(2, "20261210", QVariantMap{{"inTime", "080000"}, {"outTime", "163059"}}, 22.52));
        // This mark and the next are newer than the school mark of 10 December and would win if
        // they were read. The first has a dated text in place of eight digits, the second a start
        // time of "8:00".
        places.addMark(mark(2, "2026-12-12 10:00:00", QVariantMap{{"inTime", "0900"}, {"outTime", "1500"}}, 22.53));
        places.addMark(mark(2, "20261213", QVariantMap{{"inTime", "8:00"}, {"outTime", "1500"}}, 22.54));
        // The newest day of all, with a notice that reads well; its type 0 alone keeps it out.
        places.addMark(mark(0, "20261214", homeNotice, 22.55)); // a saved place

        QVERIFY(query(5001));
        QCOMPARE(stampsOf("Q_LOC_MARK").size(), 1);
        QVERIFY(stampsOf("Q_LOC_MARK").first().endsWith("_8035"));
        QCOMPARE(bodiesOf("Q_LOC_MARK").first().toMap().value("locationTypes"), (QVariantList{1, 2}));

        const std::optional<QVariantMap> config = engine()->getConfigDicByImei(kVq71);
        QVERIFY(config);
        // Switch, frequency and deviation can be checked against the home notice alone, as the
        // school's notice above carries none of the three.
        QCOMPARE(config->value("onoff").toBool(), true);
        QCOMPARE(config->value("frequency").toString(), QStringLiteral("1111100"));
        QCOMPARE(config->value("deviation").toInt(), 150);
        QCOMPARE(config->value("reachHomeTime").toDateTime().time(), QTime(18, 0));
        QCOMPARE(config->value("reachSchoolTime").toDateTime().time(), QTime(8, 0));
        QCOMPARE(config->value("leaveSchoolTime").toDateTime().time(), QTime(16, 30, 59));
        // The ids given by addMark() prove which marks were taken, not merely that the times
        // agree.
        QCOMPARE(config->value("homePostion").toMap().value("id"), home.value("id"));
        QCOMPARE(config->value("schoolPosition").toMap().value("id"), school.value("id"));
        QCOMPARE(config->value("schoolPosition").toMap().value("lat").toDouble(), 22.52);
        const QVariantList stored = QZ_Preferences::standard()
                                        .value("homeSchoolReminderConfig" + QZ_GlobalData::shareQZData()->mLoginUidStr)
                                        .toList();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toMap().value("imei").toString(), kVq71);
    }

    // After a logout the configurations are gone from memory; the next guardian neither reads the
    // last one's nor stores them under their own key.
    void anotherAccountNeitherReadsNorStoresTheLastOnes()
    {
        QVERIFY(query(5003));
        QVERIFY(engine()->getConfigDicByImei(kVq18w));
        const QString firstUid = QZ_GlobalData::shareQZData()->mLoginUidStr;
        QZLib::shareQZ()->qzSureLogout();
        // Checked before the next login, so it is the logout itself that empties the memory.
        QVERIFY(!engine()->getConfigDicByImei(kVq18w));
        engine()->updateHomeSchoolReminderConfig({{"imei", kVq71}, {"onoff", false}}); // a late reply
        QZLib::destoryLib();
        // Drops the words read during the first login, so that they cannot be taken for replies to
        // the second.
        app.readWords.clear();
        QVERIFY(app.logIn(QStringLiteral("13800000002"), QStringLiteral("demo5678")));
        const QString secondUid = QZ_GlobalData::shareQZData()->mLoginUidStr;
        QVERIFY(secondUid != firstUid);
        QVERIFY(!engine()->getConfigDicByImei(kVq18w));
        // Storing writes the configurations held in memory under the current account's key. A
        // vq18w left over from the first guardian would make two entries here instead of one.
        engine()->updateHomeSchoolReminderConfig({{"imei", kVq71}, {"onoff", true}});
        const QVariantList stored = QZ_Preferences::standard().value("homeSchoolReminderConfig" + secondUid).toList();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toMap().value("imei").toString(), kVq71);
        QStringList firstImeis;
        for (const QVariant &config : QZ_Preferences::standard().value("homeSchoolReminderConfig" + firstUid).toList())
            firstImeis << config.toMap().value("imei").toString();
        QVERIFY(firstImeis.contains(kVq18w)); // the first guardian's stay theirs
    }

    // The demo world's vq18w has a home and a school mark with their times.
    void theDemoVq18wIsConfigured()
    {
        QVERIFY(query(5003));
        const std::optional<QVariantMap> config = engine()->getConfigDicByImei(kVq18w);
        QVERIFY(config);
        QVERIFY(config->value("onoff").toBool());
        QCOMPARE(config->value("reachSchoolTime").toDateTime().time(), QTime(8, 0));
        QCOMPARE(config->value("leaveSchoolTime").toDateTime().time(), QTime(16, 30));
        QCOMPARE(config->value("reachHomeTime").toDateTime().time(), QTime(18, 0));
    }

    void anUpdateSendsBothMarksAndLocatesOnSuccess()
    {
        QVERIFY(query(5003));
        // A copy: removing the school's id below changes what is sent, not what the engine holds.
        QVariantMap config = engine()->getConfigDicByImei(kVq18w).value();
        QVariantMap school = config.value("schoolPosition").toMap();
        school.remove("id"); // a place the server never had
        config.insert("schoolPosition", school);
        QVERIFY(engine()->socketCallUpdateJXTXSwitch(config));
        // The busy indicator is up as soon as the call returns, and is gone once the answer has
        // been told.
        QCOMPARE(app.notifier.visibleBusyCount(), 1);
        QTRY_COMPARE(updates.size(), 1);
        QCOMPARE(updates.first(), (QZ_ArrivalMarkUpdated{QZ_ArrivalMarkUpdated::Request::Switch, true}));
        QCOMPARE(app.notifier.visibleBusyCount(), 0);

        QVERIFY(stampsOf("U_LOC_MARK").first().endsWith("_8032"));
        // The home mark comes first and the school mark second.
        const QVariantList marks = bodiesOf("U_LOC_MARK").first().toList();
        QCOMPARE(marks.size(), 2);
        const QVariantMap home = marks.at(0).toMap();
        const QVariantMap sentSchool = marks.at(1).toMap();
        QCOMPARE(home.value("locationType").toInt(), 1);
        QVERIFY(home.contains("id"));
        // Times go out with six digits, 18:00 as "180000", and home has no leaving time, hence the
        // empty text. The whole map is compared, so one more key, such as the deviation, would
        // fail here.
        QCOMPARE(home.value("notice").toMap(), (QVariantMap{{"enabled", true}, {"noticeTrigger", config.value("frequency")},
                                                             {"inTime", "180000"}, {"outTime", ""}}));
        QCOMPARE(sentSchool.value("locationType").toInt(), 2);
        // A place without an id is sent without the key, not with an empty value.
        QVERIFY(!sentSchool.contains("id"));
        QCOMPARE(sentSchool.value("notice").toMap().value("outTime").toString(), QStringLiteral("163000"));
        // The wearer id comes from the currently selected device, and the locating command that
        // follows a success goes to that device's imei.
        const QVariantMap current = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
        QCOMPARE(home.value("wearerId").toString(), current.value("wearID").toString());
        QCOMPARE(sentSchool.value("coordinateType").toInt(), 4);
        QTRY_VERIFY(locatedNow(current.value("imei").toString()));
    }

    void aRefusalAnswersNoAndLocatesNothing()
    {
        QVERIFY(query(5003));
        DevServerControl control(app.server, *app.simulation);
        // The refusal text contains a space, which checks that it reaches the alert whole.
        QCOMPARE(control.execute("marks refuse 服务器 忙").last(), QStringLiteral("ok"));
        QVERIFY(engine()->socketCallUpdateJXTXSwitch(engine()->getConfigDicByImei(kVq18w).value()));
        QTRY_COMPARE(updates.size(), 1);
        // A refusal is told as an event too, with false, so a listener is not left waiting.
        QCOMPARE(updates.first(), (QZ_ArrivalMarkUpdated{QZ_ArrivalMarkUpdated::Request::Switch, false}));
        QCOMPARE(app.notifier.visibleBusyCount(), 0);
        QVERIFY(app.notifier.textsOfKind("alert").contains("服务器 忙"));
        // Gives a wrongly sent locating command time to reach the server; checked at once, its
        // absence would prove nothing.
        QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL"));
        QVERIFY(!locatedNow(QZ_GlobalData::shareQZData()->mCurDeviceInfo().value("imei").toString()));
        QCOMPARE(control.execute("marks accept").last(), QStringLiteral("ok"));
    }

    void withNeitherIdNothingIsSent()
    {
        QVERIFY(query(5003));
        QVariantMap config = engine()->getConfigDicByImei(kVq18w).value();
        // One missing id is accepted, as the school's is in the update test; with both gone the
        // call returns false and no busy indicator stays. toMap() returns a copy, so each record
        // has to be put back.
        for (const char *place : {"homePostion", "schoolPosition"}) {
            QVariantMap record = config.value(place).toMap();
            record.remove("id");
            config.insert(place, record);
        }
        QVERIFY(!engine()->socketCallUpdateJXTXSwitch(config));
        QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL"));
        QVERIFY(stampsOf("U_LOC_MARK").isEmpty());
        QCOMPARE(app.notifier.visibleBusyCount(), 0);
    }
};

QZ_TEST_REGISTER(TstHomeSchoolReminderServer)
#include "tst_homeschoolreminderserver.moc"
