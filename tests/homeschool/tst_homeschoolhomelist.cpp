#include "HomeSchoolPlacesFixture.h"
#include "QZTest.h"
#include "QZ_NewHomeSchoolHomeAddressInfoPageViewController.h"
#include "QZ_NewHomeSchoolHomeAddressListPageTableViewCell.h"
#include "QZ_NewHomeSchoolHomeAddressListPageViewController.h"

#include <QLabel>

using ListPage = QZ_NewHomeSchoolHomeAddressListPageViewController;
using Row = QZ_NewHomeSchoolHomeAddressListPageTableViewCell;

// The vq71's home list against the simulated server: its order, its rows, delete mode with the
// sliding strips, deleting through the manager and the last home that is never deleted.
class TstHomeSchoolHomeList : public QObject {
    Q_OBJECT
    HomeSchoolPlacesFixture s;
    HomeSchoolFixture &f = s.f;

    static QStringList column(ListPage *list, QLabel *(Row::*label)() const)
    {
        QStringList texts;
        for (Row *row : list->rows())
            texts << (row->*label)()->text();
        return texts;
    }
    static bool stripsShown(ListPage *list, bool shown)
    {
        // Shown: the strip at the edge and the rest 40 points right; hidden: the strip out of sight.
        const int strip = shown ? 0 : -Row::kStripWidth;
        for (Row *row : list->rows())
            if (row->deleteView()->x() != strip || row->iconView()->mapTo(row, QPoint()).x() != strip + Row::kStripWidth)
                return false;
        return true;
    }
    // Homes of the vq71 on the server, before the login reads them.
    void setHomes(const QVariantList &homes)
    {
        DevServerPeoplePlaces &places = f.app.simulation->peoplePlaces();
        QVariantList kept;
        for (const QVariant &place : places.homeSchoolPlaces())
            if (place.toMap().value("type").toInt() != 1)
                kept << place;
        qint64 id = 9000;
        for (const QVariant &entry : homes) {
            QVariantMap home = entry.toMap();
            home.insert("wearerId", 5001);
            home.insert("imei", HomeSchoolFixture::kImei);
            home.insert("type", 1);
            if (!home.contains("id"))
                home.insert("id", ++id);
            kept << home;
        }
        places.setHomeSchool(kept, places.homeSchoolTimes());
    }
    ListPage *openList() { return s.openFromRow<ListPage>(0); }
    // Taps a row's delete strip and answers the question with the button.
    void deleteRow(ListPage *list, int row, int button)
    {
        f.app.notifier.clear();
        s.p.tap(list->rows().at(row)->deleteButton());
        if (button >= 0)
            QVERIFY(f.app.notifier.pressAlertButton(button));
        HomeSchoolPagesFixture::settle();
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { s.setUp(); }
    void cleanup() { s.tearDown(); }

    // Newest first only when every home carries its "lastUpdateTime"; a home shows its number,
    // label, address and WiFi, "无" without one.
    void orderAndRows_data()
    {
        QTest::addColumn<QVariantList>("homes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("wifis");
        const QVariantMap old{{"name", "旧家"}, {"address", "深圳市福田区福中一路"}, {"lastUpdateTime", "20240101080000"},
                              {"ssid", "old-home"}, {"mac", "A4:5E:60:C1:22:07"}};
        const QVariantMap newer{{"name", "新家"}, {"address", "深圳市福田区景田路"}, {"lastUpdateTime", "20250101080000"}};
        QVariantMap unstamped = newer;
        unstamped.remove("lastUpdateTime");
        QVariantMap emptySsid = newer;
        emptySsid.insert("ssid", "");
        QTest::newRow("all stamped: newest first") << QVariantList{old, newer} << QStringList{"新家", "旧家"}
                                                   << QStringList{"无", "old-home"};
        QTest::newRow("one unstamped: the configuration's order") << QVariantList{old, unstamped} << QStringList{"旧家", "新家"}
                                                                  << QStringList{"old-home", "无"};
        QTest::newRow("an empty network name is none") << QVariantList{emptySsid} << QStringList{"新家"} << QStringList{"无"};
    }
    void orderAndRows()
    {
        QFETCH(QVariantList, homes);
        QFETCH(QStringList, names);
        QFETCH(QStringList, wifis);
        setHomes(homes);
        ListPage *list = openList();
        QVERIFY(list);
        QCOMPARE(list->title(), QString("家的地址"));
        QCOMPARE(column(list, &Row::markLabel), names);
        QCOMPARE(column(list, &Row::wifiContentLabel), wifis);
        QCOMPARE(column(list, &Row::iconLabel).first(), QString("1"));
        QCOMPARE(column(list, &Row::wifiTitleLabel).first(), QString("WiFi"));
        QVERIFY(stripsShown(list, false));
    }

    // "删除" slides the strips in over half a second; a tap on a row then only ends delete mode.
    void deleteModeSlidesAndATapEndsIt()
    {
        ListPage *list = openList();
        QVERIFY(list);
        WindowInput::tap(list->deleteButton());
        QZ_Timing::advance(Row::kSlideMsecs / 2);
        QVERIFY(!stripsShown(list, true) && !stripsShown(list, false)); // on its way
        QZ_Timing::advance(Row::kSlideMsecs / 2);
        QVERIFY(list->deleteState());
        QVERIFY(stripsShown(list, true));

        s.p.tap(list->rows().at(0)->markLabel());
        QCOMPARE(s.p.top(), list);
        QVERIFY(!list->deleteState());
        QVERIFY(stripsShown(list, false));

        // Out of delete mode the row opens the home, in edit mode.
        s.p.tap(list->rows().at(0)->markLabel());
        auto *home = s.top<QZ_NewHomeSchoolHomeAddressInfoPageViewController>();
        QVERIFY(home);
        QCOMPARE(home->pageState(), QZ_NewHomeSchoolHomeAddressInfoPageViewController::kEditState);
        QCOMPARE(home->homePostion().value("name").toString(), list->homeAddressListArray().first().value("name").toString());
    }

    // Deleting asks first; "确定" deletes on the server and the list follows with "删除成功",
    // still in delete mode; once one home is left it is refused unsent.
    void deletingDownToTheLastHome_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("确定") << 1 << true;
        QTest::newRow("取消") << 0 << false;
    }
    void deletingDownToTheLastHome()
    {
        QFETCH(int, button);
        QFETCH(bool, deleted);
        ListPage *list = openList();
        QVERIFY(list);
        QCOMPARE(list->rows().size(), 2);
        WindowInput::tap(list->deleteButton());
        HomeSchoolPagesFixture::settle();
        const QString id = QZ_NewHomeSchoolConfigModel::safeGetDicStr(list->homeAddressListArray().at(1), "id");
        deleteRow(list, 1, button);
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|确认删除吗?"});
        if (!deleted) {
            QVERIFY(!s.p.wordsSent().contains("D_LOCATION_INFO"));
            QVERIFY(!list->isBusy());
            return;
        }
        // The busy indicator may already be gone: on a loaded machine the answer can come within
        // the settle after the press.
        QVERIFY(f.app.waitForRead("R_D_LOCATION_INFO"));
        QCOMPARE(f.bodiesOf("D_LOCATION_INFO").value(0).toList().value(0).toMap().value("id").toString(), id);
        HomeSchoolPagesFixture::settle();
        QCOMPARE(HomeSchoolPagesFixture::toasts(), QStringList{"删除成功"});
        QVERIFY(!list->isBusy());
        QCOMPARE(list->rows().size(), 1);
        QVERIFY(list->deleteState());

        f.app.server.clearReceived();
        deleteRow(list, 0, -1);
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|不能删除最后一条家的地址!"});
        QVERIFY(!list->deleteState());
        QVERIFY(!list->isBusy());
        QVERIFY(!QTest::qWaitFor([this] { return s.p.wordsSent().contains("D_LOCATION_INFO"); }, 300));
        QCOMPARE(f.vq71().homePostionArray.size(), 1);
    }

    // "增加" is off at ten homes and on again once one is deleted.
    void tenHomesAtMost()
    {
        QVariantList homes;
        for (int i = 0; i < ListPage::kMaxHomes; ++i)
            homes << QVariantMap{{"name", QString("家%1").arg(i)}, {"address", "深圳市福田区福中一路"}};
        setHomes(homes);
        ListPage *list = openList();
        QVERIFY(list);
        QCOMPARE(list->rows().size(), 10);
        QVERIFY(!list->addButton()->isEnabled());
        WindowInput::tap(list->addButton());
        HomeSchoolPagesFixture::settle();
        QCOMPARE(s.p.top(), list);
        WindowInput::tap(list->deleteButton());
        HomeSchoolPagesFixture::settle();
        deleteRow(list, 0, 1);
        QVERIFY(f.app.waitForRead("R_D_LOCATION_INFO"));
        HomeSchoolPagesFixture::settle();
        QCOMPARE(list->rows().size(), 9);
        QVERIFY(list->addButton()->isEnabled());
        WindowInput::tap(list->addButton());
        auto *added = s.top<QZ_NewHomeSchoolHomeAddressInfoPageViewController>();
        QVERIFY(added);
        QCOMPARE(added->pageState(), QZ_NewHomeSchoolHomeAddressInfoPageViewController::kAddState);
        QVERIFY(!list->deleteState());
    }

    // A home the server never numbered: nothing is sent and nothing waits.
    void aHomeWithoutAnIdIsNotSent()
    {
        ListPage *list = openList();
        QVERIFY(list);
        f.vq71().homePostionArray.append({{"name", "未存的家"}, {"address", "深圳市福田区景田路"}, {"id", ""}});
        WindowInput::tap(list->deleteButton()); // refreshed from the configuration
        HomeSchoolPagesFixture::settle();
        QCOMPARE(list->rows().size(), 3);
        deleteRow(list, 2, 1);
        QVERIFY(!list->isBusy());
        QVERIFY(!QTest::qWaitFor([this] { return s.p.wordsSent().contains("D_LOCATION_INFO"); }, 300));
    }
};

QZ_TEST_REGISTER(TstHomeSchoolHomeList)
#include "tst_homeschoolhomelist.moc"
