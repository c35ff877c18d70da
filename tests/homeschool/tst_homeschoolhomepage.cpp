/*
 * Drives the page of one home by taps and keys, then compares what its widgets show, what its home
 * record holds and what the simulated server received. The fixture is started once, while setUp
 * and tearDown run around each data row. A test reaches the page through the list, changes the
 * label, position or WiFi, and saves. The reply to a save comes asynchronously, so the order of
 * checks matters: wait until the reply is read, look at the request body, settle, then look at the
 * toast and the page on top.
 */
#include "HomeSchoolPlacesFixture.h"
#include "QZTest.h"
#include "QZ_HomeSchoolAroundTableView.h"
#include "QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell.h"
#include "QZ_NewHomeSchoolHomeAddressInfoPageViewController.h"
#include "QZ_NewHomeSchoolHomeAddressListPageTableViewCell.h"
#include "QZ_NewHomeSchoolHomeAddressListPageViewController.h"
#include "QZ_NewHomeSchoolHomeWifiPageViewController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>

using HomePage = QZ_NewHomeSchoolHomeAddressInfoPageViewController;
using ListPage = QZ_NewHomeSchoolHomeAddressListPageViewController;
using WifiPage = QZ_NewHomeSchoolHomeWifiPageViewController;

// A home of the vq71 against the simulated server, opened from its list: the label typed in its
// row, the residences around it, its WiFi from the WiFi page, the checks before saving and the
// add or edit the manager sends.
class TstHomeSchoolHomePage : public QObject {
    Q_OBJECT
    HomeSchoolPlacesFixture s;
    // Refers into s, so s has to stay declared above it: members are initialised in the order of
    // their declaration.
    HomeSchoolFixture &f = s.f;
    const QGeoCoordinate kHome{22.5462, 114.0549}; // the demo world's "家"

    ListPage *openList(int mapType = QZ_SystemConfig::kMapTypeAMap) { return s.openFromRow<ListPage>(0, mapType); }
    // The home of that name, opened from its row of the list.
    HomePage *openHome(const QString &name, int mapType = QZ_SystemConfig::kMapTypeAMap)
    {
        // A null list is passed on as a null page, which the calling test catches with its own
        // QVERIFY.
        ListPage *list = openList(mapType);
        if (!list)
            return nullptr;
        // The row is found by the label it shows, not by its index, because the list's order
        // depends on the homes' update times. With two homes of the same name the upper one is
        // opened.
        for (QZ_NewHomeSchoolHomeAddressListPageTableViewCell *row : list->rows())
            if (row->markLabel()->text() == name) {
                s.p.tap(row);
                return s.top<HomePage>();
            }
        return nullptr;
    }
    HomePage *openNewHome()
    {
        ListPage *list = openList();
        if (!list)
            return nullptr;
        s.p.tap(list->addButton());
        return s.top<HomePage>();
    }
    // Empties the field with key events, as a user would. QLineEdit's own clear() emits no
    // textEdited, so an edit made that way could go past handling that real typing reaches.
    void clearName(HomePage *page)
    {
        QLineEdit *field = page->nameRow()->contentTextField();
        WindowInput::tap(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    // Through the WiFi row: "set" the network shown, "later", or "back".
    void chooseWifi(HomePage *page, const QString &how)
    {
        s.p.tap(page->wifiRow());
        auto *wifi = s.top<WifiPage>();
        QVERIFY(wifi);
        HomeSchoolPagesFixture::settle();
        // A word other than "set" or "later" takes the back button's way.
        if (how == "set")
            s.p.tap(wifi->saveButton());
        else if (how == "later")
            s.p.tap(wifi->cancelButton());
        else
            wifi->naviBackBtnAction();
        // The same page object must be on top again before the caller reads its WiFi row or taps
        // its save button.
        QVERIFY(s.waitForTop(page));
        HomeSchoolPagesFixture::settle();
    }
    static HomeShoolEventInfo eventOfToday()
    {
        HomeShoolEventInfo event;
        // Eight digits of today's date and six of the time, 14 in all, here 18:05:00. Taking the
        // current day lets the lookup by today's date find the event.
        event.time = QDate::currentDate().toString("yyyyMMdd") + "180500";
        event.eventCode = 13;
        return event;
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { s.setUp(); }
    void cleanup() { s.tearDown(); }

    // The saved home: its rows, and residences searched within 1000 m whatever the map.
    void aSavedHomeAndItsNeighbourhood_data()
    {
        QTest::addColumn<int>("mapType");
        // The enum value is cast because the column holds int; QtTest requires the streamed type
        // to match the column's type.
        QTest::newRow("AMap") << int(QZ_SystemConfig::kMapTypeAMap);
        QTest::newRow("Google") << int(QZ_SystemConfig::kMapTypeGoogle);
    }
    void aSavedHomeAndItsNeighbourhood()
    {
        QFETCH(int, mapType);
        HomePage *page = openHome("家", mapType);
        QVERIFY(page);
        QCOMPARE(page->title(), QString("家的地址"));
        QCOMPARE(page->pageState(), HomePage::kEditState);
        QCOMPARE(page->nameRow()->contentTextField()->text(), QString("家"));
        QCOMPARE(page->addressRow()->contentLabel()->text(), QString("深圳市福田区福中一路"));
        QCOMPARE(page->wifiRow()->subLabel()->text(), QString("xiaoming-home"));
        QCOMPARE(page->aroundTableView()->headerLabel()->text(), QString("附近的小区"));
        QCOMPARE(s.nearbyCalls().size(), 1);
        // nearbyCalls() gives positions in the geocoder's whole call log, so its first entry is
        // used as an index there and again for the answer.
        const QZ_RecordingGeocoder::Call call = s.geocoder.calls().at(s.nearbyCalls().first());
        QCOMPARE(call.text, QString("residential"));
        QCOMPARE(call.radiusMetres, 1000);
        // distanceTo() returns metres, so a deviation below one metre is accepted instead of
        // asking for identical coordinates.
        QVERIFY(call.point.distanceTo(kHome) < 1);
        // The search stays open until the test answers it; one place in the answer has to give one
        // row.
        s.answerNearby(s.nearbyCalls().first(), {s.place("莲花北村", QGeoCoordinate(22.5498, 114.056))});
        QCOMPARE(page->aroundTableView()->rows().size(), 1);
    }

    // The label field: at most 20 characters once composing has ended, no "&", and the page
    // keeps what the field shows.
    void typingTheLabel_data()
    {
        QTest::addColumn<QString>("how"); // "keys", "compose" or "paste"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // 25 letters are typed and the last five, u to y, are dropped.
        QTest::newRow("typed past 20") << "keys" << "abcdefghijklmnopqrstuvwxy" << "abcdefghijklmnopqrst";
        QTest::newRow("& refused") << "keys" << "a&b" << "ab";
        // The input method commits 22 characters at once and the first 20 stay, whereas a paste
        // that is too long leaves nothing of itself behind.
        QTest::newRow("composed past 20, cut once committed") << "compose" << QString(22, QChar(0x5BB6)) << QString(20, QChar(0x5BB6));
        QTest::newRow("a paste past 20 refused") << "paste" << QString(21, 'x') << "";
        QTest::newRow("a paste within 20") << "paste" << "奶奶家" << "奶奶家";
    }
    void typingTheLabel()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        HomePage *page = openNewHome();
        QVERIFY(page);
        // A new home already has a label, so it is cleared first; otherwise the input would be
        // added to it and the expected lengths would be wrong.
        QCOMPARE(page->homePostion().value("name").toString(), QString("自己家"));
        clearName(page);
        QLineEdit *field = page->nameRow()->contentTextField();
        if (how == "keys") {
            QTest::keyClicks(field, text);
        } else if (how == "paste") {
            QGuiApplication::clipboard()->setText(text);
            QTest::keySequence(field, QKeySequence::Paste);
        } else {
            // The composing text is only a preedit and not yet part of text(). The commit event
            // then replaces it with the final characters, and that is where the 22 are cut to 20.
            // sendEvent() delivers both at once, so the result can be compared without waiting.
            QInputMethodEvent composing("jia", {});
            QApplication::sendEvent(field, &composing);
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(field, &commit);
        }
        QCOMPARE(field->text(), kept);
        QCOMPARE(page->homePostion().value("name").toString(), kept);
    }

    // A new home: the label is checked first, then the position; a picked home is added with no
    // WiFi and the list shows it first.
    void addingAHome()
    {
        HomePage *page = openNewHome();
        QVERIFY(page);
        QCOMPARE(page->pageState(), HomePage::kAddState);
        QCOMPARE(page->addressRow()->contentLabel()->text(), QString("地图选点"));
        QCOMPARE(page->wifiRow()->subLabel()->text(), QString("选择WiFi准确判断是否到家"));
        // Without a position there is no point to search around.
        QVERIFY(s.nearbyCalls().isEmpty());
        // The label still has its preset text here, so the missing position is what stops the
        // save.
        s.p.tap(page->saveButton());
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|请设置家的地址。"});
        f.app.notifier.clear();
        clearName(page);
        // Now label and position are both missing, and the alert about the label shows that it is
        // checked first. The notifier was cleared before, so the list holds this one alert.
        s.p.tap(page->saveButton());
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|请设置家的标签。"});
        QVERIFY(!page->isBusy());
        QTest::keyClicks(page->nameRow()->contentTextField(), "Nainai");

        s.p.tap(page->addressRow());
        QVERIFY(s.pickHere("深圳市福田区景田北街"));
        QVERIFY(s.waitForTop(page));
        HomeSchoolPagesFixture::settle();
        QCOMPARE(page->addressRow()->contentLabel()->text(), QString("深圳市福田区景田北街"));
        // The first search is started by the picked position.
        QCOMPARE(s.nearbyCalls().size(), 1);
        // The two refused saves must have sent nothing; this has to be checked before the real
        // save below.
        QVERIFY(!s.p.wordsSent().contains("C_LOCATION_INFO"));
        WindowInput::tap(page->saveButton());
        QVERIFY(page->isBusy());
        QVERIFY(f.app.waitForRead("R_C_LOCATION_INFO"));
        // The body is a list with the home as its first entry. value(0) yields an empty value when
        // something is missing, so the comparisons below fail instead of reading out of range.
        const QVariantMap sent = f.bodiesOf("C_LOCATION_INFO").value(0).toList().value(0).toMap();
        QCOMPARE(sent.value("type").toString(), QString("1"));
        QCOMPARE(sent.value("name").toString(), QString("Nainai"));
        QCOMPARE(sent.value("ssid").toString(), QString());
        QCOMPARE(sent.value("mac").toString(), QString());
        HomeSchoolPagesFixture::settle();
        QCOMPARE(HomeSchoolPagesFixture::toasts(), QStringList{"保存成功"});
        auto *list = s.top<ListPage>();
        QVERIFY(list);
        // The demo world's two homes and the new one.
        QCOMPARE(list->rows().size(), 3);
        QCOMPARE(list->rows().first()->markLabel()->text(), QString("Nainai"));
    }

    // What the WiFi page hands back is what the edit sends: a network goes with both its name and
    // its address or not at all; "稍后设置" clears the home's WiFi, the back button keeps it.
    void theHomeWifiOnSaving_data()
    {
        QTest::addColumn<QString>("ssid");  // the phone's network
        QTest::addColumn<QString>("bssid");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sentSsid");
        QTest::addColumn<QString>("sentMac");
        QTest::newRow("set: the address as the phone gives it") << "nainai-home" << "3c:46:D8:0a:91:5E" << "set" << "nainai-home"
                                                                << "nainai-home" << "3c:46:D8:0a:91:5E";
        // The row shows the network's name, yet both fields go out empty because the address is
        // missing.
        QTest::newRow("set: a name without an address is no WiFi") << "open-net" << "" << "set" << "open-net" << "" << "";
        QTest::newRow("later clears the WiFi") << "nainai-home" << "3C:46:D8:0A:91:5E" << "later" << "选择WiFi准确判断是否到家" << ""
                                               << "";
        // The phone is in another network here, but the name and address saved with the home are
        // sent again.
        QTest::newRow("back keeps it") << "nainai-home" << "3C:46:D8:0A:91:5E" << "back" << "xiaoming-home" << "xiaoming-home"
                                       << "A4:5E:60:C1:22:07";
    }
    void theHomeWifiOnSaving()
    {
        QFETCH(QString, ssid);
        QFETCH(QString, bssid);
        QFETCH(QString, how);
        QFETCH(QString, shown);
        QFETCH(QString, sentSsid);
        QFETCH(QString, sentMac);
        // Joined before the pages open, so that the WiFi page finds this network as the phone's
        // current one.
        s.wifi.join({ssid, bssid});
        HomePage *page = openHome("家");
        QVERIFY(page);
        chooseWifi(page, how);
        QCOMPARE(page->wifiRow()->subLabel()->text(), shown);

        // Gives today an event before the save. Without it the last check could pass although
        // nothing had been removed.
        f.vq71().addEventByTime(eventOfToday());
        // Drops earlier frames, so the first U_LOCATION_INFO body below belongs to this save.
        f.app.server.clearReceived();
        s.p.tap(page->saveButton());
        QVERIFY(f.app.waitForRead("R_U_LOCATION_INFO"));
        const QVariantMap sent = f.bodiesOf("U_LOCATION_INFO").value(0).toList().value(0).toMap();
        QCOMPARE(sent.value("type").toString(), QString("1"));
        QCOMPARE(sent.value("name").toString(), QString("家"));
        QCOMPARE(sent.value("ssid").toString(), sentSsid);
        QCOMPARE(sent.value("mac").toString(), sentMac);
        HomeSchoolPagesFixture::settle();
        QCOMPARE(HomeSchoolPagesFixture::toasts(), QStringList{"保存成功"});
        QVERIFY(s.top<ListPage>());
        // Today's arrivals and departures are worked out anew.
        QVERIFY(!f.vq71().getLastEvent(QDate::currentDate().toString("yyyyMMdd")).has_value());
    }
};

QZ_TEST_REGISTER(TstHomeSchoolHomePage)
#include "tst_homeschoolhomepage.moc"
