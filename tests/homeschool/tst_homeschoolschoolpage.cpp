#include "HomeSchoolPlacesFixture.h"
#include "QZTest.h"
#include "QZ_HomeSchoolAroundTableView.h"
#include "QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell.h"
#include "QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell.h"
#include "QZ_NewHomeSchoolSchoolAddressInfoPageViewController.h"

#include <QLabel>

using SchoolPage = QZ_NewHomeSchoolSchoolAddressInfoPageViewController;

// The school place page of the vq71 against the simulated server: opened from the main page's
// school row, its nearby schools through the geocoding service, a school picked on the map and
// saved as an add or an edit.
class TstHomeSchoolSchoolPage : public QObject {
    Q_OBJECT
    HomeSchoolPlacesFixture s;
    HomeSchoolFixture &f = s.f;
    const QGeoCoordinate kSchool{22.5431, 114.058}; // the demo world's school

    static QStringList rowNames(SchoolPage *page)
    {
        QStringList names;
        for (QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell *row : page->aroundTableView()->rows())
            names << row->titleLabel()->text();
        return names;
    }
    // The vq71 without its school: the main page opens the page to add one.
    void forgetTheSchool()
    {
        DevServerPeoplePlaces &places = f.app.simulation->peoplePlaces();
        QVariantList kept;
        for (const QVariant &place : places.homeSchoolPlaces())
            if (place.toMap().value("type").toInt() != 2)
                kept << place;
        places.setHomeSchool(kept, places.homeSchoolTimes());
    }
    static QStringList &logged()
    {
        static QStringList lines;
        return lines;
    }
    static HomeShoolEventInfo eventOfToday()
    {
        HomeShoolEventInfo event;
        event.time = QDate::currentDate().toString("yyyyMMdd") + "073000";
        event.eventCode = 4;
        return event;
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { s.setUp(); }
    void cleanup() { s.tearDown(); }

    // The saved school: its address shows and the schools around it are asked for, by map type.
    void editModeSearchesAroundTheSchool_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<int>("radius");
        QTest::newRow("Google: 1000 m") << int(QZ_SystemConfig::kMapTypeGoogle) << 1000;
        QTest::newRow("AMap: the around search's own radius") << int(QZ_SystemConfig::kMapTypeAMap)
                                                               << QZ_HomeSchoolNearbySearch::kAroundDefaultRadiusMetres;
    }
    void editModeSearchesAroundTheSchool()
    {
        QFETCH(int, mapType);
        QFETCH(int, radius);
        auto *page = s.openFromRow<SchoolPage>(1, mapType);
        QVERIFY(page);
        QCOMPARE(page->pageState(), SchoolPage::kEditState);
        QCOMPARE(page->title(), QString("学校的地址"));
        QCOMPARE(page->addressRow()->contentLabel()->text(), QString("深圳市福田区福中三路"));
        QCOMPARE(page->aroundTableView()->headerLabel()->text(), QString("附近的学校"));
        const QList<int> calls = s.nearbyCalls();
        QCOMPARE(calls.size(), 1);
        const QZ_RecordingGeocoder::Call call = s.geocoder.calls().at(calls.first());
        QCOMPARE(call.text, QString("school"));
        QCOMPARE(call.radiusMetres, radius);
        QVERIFY(call.point.distanceTo(kSchool) < 1);
    }

    // What the list shows after each answer: a failed one keeps it, an empty one empties it, a
    // place without a location is left out, and an answer to a search already replaced is dropped.
    void nearbyAnswers_data()
    {
        QTest::addColumn<QString>("answers"); // per answer: "ok" names | "fail" | "late" names
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("two schools") << "ok 福田小学,莲花中学" << QStringList{"福田小学", "莲花中学"};
        QTest::newRow("a failure keeps the list") << "ok 福田小学;fail" << QStringList{"福田小学"};
        QTest::newRow("an empty answer empties it") << "ok 福田小学;ok " << QStringList();
        QTest::newRow("no location, left out") << "ok 福田小学,?无处小学" << QStringList{"福田小学"};
        QTest::newRow("the earlier search answers late") << "late 莲花中学;ok 福田小学" << QStringList{"福田小学"};
    }
    void nearbyAnswers()
    {
        QFETCH(QString, answers);
        QFETCH(QStringList, shown);
        auto *page = s.openFromRow<SchoolPage>(1);
        QVERIFY(page);
        for (const QString &answer : answers.split(';')) {
            const QString kind = answer.section(' ', 0, 0);
            if (kind == "late") {
                // Back from the picker the page searches anew; the first search answers after that.
                const int first = s.nearbyCalls().last();
                s.p.tap(page->addressRow());
                QVERIFY(s.top<QZ_ArrivalMarkLocationViewController>());
                s.p.top()->naviBackBtnAction();
                QVERIFY(s.waitForTop(page));
                QCOMPARE(s.nearbyCalls().size(), 2);
                QList<QZ_PlaceSuggestion> late;
                for (const QString &name : answer.section(' ', 1).split(',', Qt::SkipEmptyParts))
                    late << s.place(name, kSchool);
                s.answerNearby(first, late);
                continue;
            }
            if (kind == "fail") {
                logged().clear();
                const QtMessageHandler previous = qInstallMessageHandler(
                    [](QtMsgType, const QMessageLogContext &, const QString &line) { logged() << line; });
                s.geocoder.failSuggestions(s.nearbyCalls().last(), "HTTP status 500");
                qInstallMessageHandler(previous);
                // The failure is told, never where the search looked: the school's point.
                QVERIFY(!logged().isEmpty());
                for (const QString &line : logged())
                    QVERIFY2(!line.contains("22.54") && !line.contains("114.05"), qPrintable(line));
                continue;
            }
            QList<QZ_PlaceSuggestion> places;
            for (const QString &name : answer.section(' ', 1).split(',', Qt::SkipEmptyParts))
                places << (name.startsWith('?') ? s.place(name.mid(1), std::nullopt) : s.place(name, kSchool));
            s.answerNearby(s.nearbyCalls().last(), places);
        }
        QCOMPARE(rowNames(page), shown);
    }

    // A listed school opens the picker there; the point confirmed in the picker and its address
    // are saved, never the listed name. The edit drops today's events once the server took it.
    void pickingANearbySchoolAndSavingTheEdit()
    {
        auto *page = s.openFromRow<SchoolPage>(1);
        QVERIFY(page);
        const QGeoCoordinate lianhua(22.5488, 114.0610);
        s.answerNearby(s.nearbyCalls().last(), {s.place("福田小学", QGeoCoordinate(22.5441, 114.0572)), s.place("莲花中学", lianhua)});
        QCOMPARE(rowNames(page).size(), 2);
        s.p.tap(page->aroundTableView()->rows().at(1));
        auto *picker = s.top<QZ_ArrivalMarkLocationViewController>();
        QVERIFY(picker);
        QVERIFY(HomeSchoolPlacesFixture::centreOf(picker).distanceTo(lianhua) < 1);
        QVERIFY(s.pickHere("深圳市福田区红荔路"));
        QVERIFY(s.waitForTop(page));
        HomeSchoolPagesFixture::settle();
        QCOMPARE(page->addressRow()->contentLabel()->text(), QString("深圳市福田区红荔路"));
        QCOMPARE(page->schoolPostion().value("name").toString(), QString("福田小学")); // the saved name, kept
        QVERIFY(s.geocoder.calls().at(s.nearbyCalls().last()).point.distanceTo(lianhua) < 1); // searched anew there

        f.vq71().addEventByTime(eventOfToday());
        f.app.server.clearReceived();
        WindowInput::tap(page->saveButton());
        QVERIFY(page->isBusy());
        QVERIFY(f.app.waitForRead("R_U_LOCATION_INFO"));
        const QVariantMap sent = f.bodiesOf("U_LOCATION_INFO").value(0).toList().value(0).toMap();
        QCOMPARE(sent.value("type").toString(), QString("2"));
        QCOMPARE(sent.value("address").toString(), QString("深圳市福田区红荔路"));
        QVERIFY(QGeoCoordinate(sent.value("latitude").toDouble(), sent.value("longitude").toDouble()).distanceTo(lianhua) < 1);
        QCOMPARE(sent.value("name").toString(), QString("福田小学"));
        HomeSchoolPagesFixture::settle();
        QCOMPARE(HomeSchoolPagesFixture::toasts(), QStringList{"保存成功"});
        QVERIFY(qobject_cast<QZ_NewHomeSchoolMainPageViewController *>(s.p.top()));
        QVERIFY(f.vq71().getLastEvent(QDate::currentDate().toString("yyyyMMdd")) == std::nullopt);
    }

    // Without a school: "地图选点", nothing searched, and "保存" asks for the address first. A
    // school picked on the map is added, keeps today's events and shows on the main page.
    void addingASchool()
    {
        forgetTheSchool();
        auto *page = s.openFromRow<SchoolPage>(1);
        QVERIFY(page);
        QCOMPARE(page->pageState(), SchoolPage::kAddState);
        QCOMPARE(page->addressRow()->contentLabel()->text(), QString("地图选点"));
        QVERIFY(s.nearbyCalls().isEmpty());
        QVERIFY(page->aroundTableView()->rows().isEmpty());
        s.p.tap(page->saveButton());
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|请设置学校的地址。"});
        QVERIFY(!page->isBusy());
        QVERIFY(!s.p.wordsSent().contains("C_LOCATION_INFO"));

        s.p.tap(page->addressRow());
        QVERIFY(s.top<QZ_ArrivalMarkLocationViewController>());
        QVERIFY(s.pickHere("深圳市福田区福中路"));
        QVERIFY(s.waitForTop(page));
        HomeSchoolPagesFixture::settle();
        QCOMPARE(s.nearbyCalls().size(), 1); // around the picked point now
        f.vq71().addEventByTime(eventOfToday());
        s.p.tap(page->saveButton());
        QVERIFY(f.app.waitForRead("R_C_LOCATION_INFO"));
        const QVariantMap sent = f.bodiesOf("C_LOCATION_INFO").value(0).toList().value(0).toMap();
        QCOMPARE(sent.value("type").toString(), QString("2"));
        QCOMPARE(sent.value("name").toString(), QString("学校"));
        QCOMPARE(sent.value("id").toString(), QString());
        HomeSchoolPagesFixture::settle();
        auto *main = qobject_cast<QZ_NewHomeSchoolMainPageViewController *>(s.p.top());
        QVERIFY(main);
        QCOMPARE(main->homeSchoolRow(1)->contentLabel()->text(), QString("深圳市福田区福中路"));
        QVERIFY(f.vq71().getLastEvent(QDate::currentDate().toString("yyyyMMdd")).has_value());
        QVERIFY(!QZ_NewHomeSchoolConfigModel::safeGetDicStr(f.vq71().schoolPostion, "id").isEmpty());
    }
};

QZ_TEST_REGISTER(TstHomeSchoolSchoolPage)
#include "tst_homeschoolschoolpage.moc"
