/*
 * Types names into the saved-place editor, hands it points and checks whether a save is sent or
 * refused, and with what text. Most tests call the picker's delegate method on the editor
 * directly, so exact coordinates reach the 200 m rule; one goes through the real picker. init
 * leaves two places in the cache, 401 and 402, which the name and distance checks run against.
 * Accepted saves are read from the records sent to the server, refused ones from the alert or
 * toast.
 */
#include "PlaceScreenFixture.h"
#include "QZTest.h"
#include "QZ_AddLocMarkViewController.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_MapView.h"
#include "QZ_SavedPlaceRules.h"
#include "QZ_SocketLocMark.h"
#include "TypeText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {
const QGeoCoordinate kHome(22.5462, 114.0549);   // the vq71's place 401 "家"
// About 1.4 km from kHome, so a point can lie within 200 m of one place without coming near the
// other.
const QGeoCoordinate kGranny(22.5525, 114.0430); // its place 402 "奶奶家"

// The point at a distance due east of a place, no nearer than asked by the distance the checks use.
QGeoCoordinate eastOf(const QGeoCoordinate &place, double metres)
{
    // Rounding can leave this point a hair short of the distance asked for. At 200.0 that would
    // turn an accepted point into a refused one.
    QGeoCoordinate point = place.atDistanceAndAzimuth(metres, 90);
    // Steps the longitude east by one representable double at a time until the measured distance
    // reaches the target. The steps are tiny, so 199.9 stays well under 200. The place must be
    // valid: distanceTo gives 0 for an invalid one, and the loop would not end.
    while (place.distanceTo(point) < metres)
        point = QGeoCoordinate(point.latitude(), std::nextafter(point.longitude(), 180.0));
    return point;
}
} // namespace

// The saved-place editor against the simulated server with the demo world: the name and 200 m
// refusals, the records it sends for a new and a changed place, and the address from the picker.
class TstSavedPlaceEditor : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    PlaceScreenFixture mPlaces{mApp};
    const QString vq71 = PlaceScreenFixture::vq71;

    // Reads the application's own cache by wearer, not the server's records.
    QVariantList cachedPlaces() const { return mPlaces.data()->getOneDeviceArrivaMark(PlaceScreenFixture::wearIdOf(vq71)); }
    // Gives an empty map when no place has the id. openEditor takes an empty map as a new place,
    // so a wrong id would open the editor without a saved record.
    QVariantMap cachedPlace(int id) const
    {
        for (const QVariant &place : cachedPlaces())
            if (place.toMap().value("id").toInt() == id)
                return place.toMap();
        return {};
    }
    // The saved record is set before the screen opens; without one the editor starts on a new
    // place.
    QZ_AddLocMarkViewController *openEditor(const QVariantMap &saved = {})
    {
        auto *editor = new QZ_AddLocMarkViewController;
        if (!saved.isEmpty())
            editor->setMSavedLocDic(saved);
        return mPlaces.openScreen(editor, vq71);
    }
    // Selecting everything and deleting it removes a saved name first, so typing replaces it. An
    // empty name leaves the field blank.
    static void typeName(QZ_AddLocMarkViewController *editor, const QString &name)
    {
        WindowInput::tap(editor->mLocNameField());
        editor->mLocNameField()->selectAll();
        QTest::keyClick(editor->mLocNameField(), Qt::Key_Backspace);
        typeText(editor->mLocNameField(), name);
    }
    void save(QZ_AddLocMarkViewController *editor)
    {
        WindowInput::tap(editor->saveButton());
        PlaceScreenFixture::settle();
    }
    // Takes the first record sent under the word, whether it came alone or in a list. If none was
    // sent the result is an empty map.
    QVariantMap sentMark(const QString &word) const
    {
        const QVariant body = mPlaces.bodiesOf(word).value(0);
        return body.typeId() == QMetaType::QVariantList ? body.toList().value(0).toMap() : body.toMap();
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mPlaces.logIn());
        // The tests rely on places 401 and 402 being cached, so a changed demo world fails here
        // and not in some later check.
        QCOMPARE(cachedPlaces().size(), 2);
    }
    void cleanup()
    {
        mPlaces.close();
        mApp.tearDown();
    }

    void tooCloseIsStrictlyUnder200Metres_data()
    {
        QTest::addColumn<QGeoCoordinate>("point");
        QTest::addColumn<QString>("refusedFor"); // empty: accepted
        QTest::newRow("199.9 m from the first") << eastOf(kHome, 199.9) << "家";
        QTest::newRow("200.0 m from the first") << eastOf(kHome, 200.0) << "";
        QTest::newRow("close to both: the first in cache order") << kGranny << "奶奶家";
        QTest::newRow("far from both") << QGeoCoordinate(22.53, 114.07) << "";
        // distanceTo gives 0 for an invalid coordinate, which would look closer than any real
        // place. The rule has to rule such a point out before it compares distances.
        QTest::newRow("beyond the pole is never close") << QGeoCoordinate(91, 114.0549) << "";
    }
    void tooCloseIsStrictlyUnder200Metres()
    {
        QFETCH(QGeoCoordinate, point);
        QFETCH(QString, refusedFor);
        QVariantList places{QVariantMap{{"name", "家"}, {"lat", kHome.latitude()}, {"lon", kHome.longitude()}}};
        // Listed first: a place nearer than the second still loses to the cache order.
        if (point == kGranny)
            places.prepend(QVariantMap{{"name", "奶奶家"}, {"lat", "22.5526"}, {"lon", "114.0431"}});
        // A saved place without lat and lon must be passed over for the same reason: measured as
        // an invalid point, it would be 0 m away.
        places.append(QVariantMap{{"name", "no position"}});
        const std::optional<QVariantMap> close = QZ_SavedPlaceRules::tooClose(places, point);
        // No match is turned into an empty name, which is how the data rows write an accepted
        // point.
        QCOMPARE(close ? close->value("name").toString() : QString(), refusedFor);
    }

    void saveDecides_data()
    {
        QTest::addColumn<bool>("edit");       // changes place 401 "家"
        QTest::addColumn<QString>("name");
        QTest::addColumn<QGeoCoordinate>("point");
        QTest::addColumn<QString>("outcome"); // the word sent, or the alert's text
        const QGeoCoordinate elsewhere(22.5350, 114.0700);
        QTest::newRow("new place") << false << "学校" << elsewhere << "C_LOC_MARK";
        QTest::newRow("new place, a taken name") << false << "奶奶家" << elsewhere << "当前常用位置名称已存在,换一个吧!";
        // Names are compared with their letter case, so "HOME" is free although the test adds a
        // place called "home".
        QTest::newRow("new place, the name in other letter case") << false << "HOME" << elsewhere << "C_LOC_MARK";
        QTest::newRow("new place, 199.9 m from 家") << false << "学校" << eastOf(kHome, 199.9) << "当前位置距离常用位置\"家\"小于200米,无需设置";
        QTest::newRow("new place, 200.0 m from 家") << false << "学校" << eastOf(kHome, 200.0) << "C_LOC_MARK";
        // The place being changed is left out of both checks. Otherwise its own name would be
        // taken and its own point 0 m away.
        QTest::newRow("change keeping its own name and point") << true << "家" << kHome << "U_LOC_MARK";
        QTest::newRow("change to another's name") << true << "奶奶家" << kHome << "当前常用位置名称已存在,换一个吧!";
        // The distance rule still applies to the other places during a change: 150 m from 402 is
        // refused.
        QTest::newRow("change to near another") << true << "家" << eastOf(kGranny, 150) << "当前位置距离常用位置\"奶奶家\"小于200米,无需设置";
    }
    void saveDecides()
    {
        QFETCH(bool, edit);
        QFETCH(QString, name);
        QFETCH(QGeoCoordinate, point);
        QFETCH(QString, outcome);
        // A place named in Latin letters, far from the others, for the letter-case row.
        mPlaces.data()->updateOneDeviceArrivalMarkDataWithWearId(
            cachedPlaces() << QVariantMap{{"id", 480}, {"name", "home"}, {"lat", 22.56}, {"lon", 114.02}},
            PlaceScreenFixture::wearIdOf(vq71));
        // Opened after the extra place has been cached, with the cached record of 401 for a change
        // and nothing for a new place.
        QZ_AddLocMarkViewController *editor = openEditor(edit ? cachedPlace(401) : QVariantMap());
        typeName(editor, name);
        // Calls the editor as the picker would on a save. Dragging a map could not place a point
        // precisely enough to tell 199.9 m from 200.0 m.
        editor->arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView("深圳市福田区某路", point.latitude(), point.longitude(), editor);
        save(editor);
        // An outcome that ends in LOC_MARK is the word to be sent; anything else is the text of
        // the refusal.
        if (outcome.endsWith("LOC_MARK")) {
            QVERIFY(mApp.waitForRead("R_" + outcome));
            QCOMPARE(mPlaces.idsOf(outcome), QStringList{QString::number(edit ? QZ_SocketLocMark::kUpdateId : QZ_SocketLocMark::kCreatePlaceId)});
            QCOMPARE(sentMark(outcome).value("name").toString(), name);
            QVERIFY(mApp.alertTexts().isEmpty());
        } else {
            // An alert is recorded as its title and its text joined by a bar.
            QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|" + outcome});
            // A refusal is decided before anything goes out, so neither word may have been sent.
            QVERIFY(mPlaces.bodiesOf("C_LOC_MARK").isEmpty());
            QVERIFY(mPlaces.bodiesOf("U_LOC_MARK").isEmpty());
        }
    }

    // A new place goes switched off with its imei; a change keeps the switch and notice, no imei.
    void theRecordsSent()
    {
        const QGeoCoordinate point(22.5350, 114.0700);
        QZ_AddLocMarkViewController *editor = openEditor();
        typeName(editor, "学校");
        editor->arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView("深圳市福田区福华路", point.latitude(), point.longitude(), editor);
        save(editor);
        QVERIFY(mApp.waitForRead("R_C_LOC_MARK"));
        PlaceScreenFixture::settle();
        const QVariantMap created = sentMark("C_LOC_MARK");
        QCOMPARE(created.value("enabled").toBool(), false);
        // The whole notice map is compared, so a key added or lost in the default record fails as
        // well.
        QCOMPARE(created.value("notice").toMap(),
                 (QVariantMap{{"enabled", false}, {"noticeTrigger", ""}, {"inTime", ""}, {"outTime", ""}, {"deviation", 200}}));
        QCOMPARE(created.value("imei").toString(), vq71);
        QCOMPARE(created.value("wearerId").toString(), QString("5001"));
        QCOMPARE(created.value("locationType").toInt(), 0);
        QCOMPARE(created.value("coordinateType").toInt(), 4);
        QCOMPARE(created.value("address").toString(), QString("深圳市福田区福华路"));
        QCOMPARE(created.value("lat").toDouble(), point.latitude());
        QVERIFY(!created.contains("id"));
        QVERIFY(mPlaces.toasts().contains("常用位置创建成功"));
        QVERIFY(mPlaces.backOnAskingScreen());
        // Closes the first editor's screens before another is opened for the change.
        mPlaces.close();

        const QVariantMap saved = cachedPlace(401);
        editor = openEditor(saved);
        QCOMPARE(editor->mLocNameField()->text(), QString("家"));
        QCOMPARE(editor->mAddressLabel()->text(), QString("深圳市福田区福中一路"));
        // Saved without touching a field, so any difference from the cached record would come from
        // the editor itself.
        save(editor);
        QVERIFY(mApp.waitForRead("R_U_LOC_MARK"));
        PlaceScreenFixture::settle();
        const QVariantMap changed = sentMark("U_LOC_MARK");
        QCOMPARE(changed.value("id").toInt(), 401);
        QVERIFY(!changed.contains("imei"));
        QCOMPARE(changed.value("enabled"), saved.value("enabled"));
        QCOMPARE(changed.value("notice").toMap(), saved.value("notice").toMap());
        QVERIFY(mPlaces.toasts().contains("常用位置更新成功"));
    }

    // The first two rows have an address and the last has a name, so just one thing is missing in
    // each. A name made only of spaces counts as missing.
    void missingNameOrAddressIsAskedFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no name") << "" << true << "请输入常用位置名称";
        QTest::newRow("only spaces") << "   " << true << "请输入常用位置名称";
        QTest::newRow("no address") << "学校" << false << "请选择常用位置地址";
    }
    void missingNameOrAddressIsAskedFor()
    {
        QFETCH(QString, name);
        QFETCH(bool, picked);
        QFETCH(QString, toast);
        QZ_AddLocMarkViewController *editor = openEditor();
        typeName(editor, name);
        if (picked)
            editor->arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView("深圳市福田区福华路", 22.535, 114.07, editor);
        save(editor);
        // The whole list is compared: one toast, with no second message about the other field.
        QCOMPARE(mPlaces.toasts(), QStringList{toast});
        QVERIFY(mPlaces.bodiesOf("C_LOC_MARK").isEmpty());
    }

    // The address comes from the picker in its saved-place state, which starts on the place.
    void theAddressComesFromThePicker()
    {
        QZ_AddLocMarkViewController *editor = openEditor(cachedPlace(402));
        WindowInput::tap(editor->addressButton());
        PlaceScreenFixture::settle();
        auto *picker = qobject_cast<QZ_ArrivalMarkLocationViewController *>(mPlaces.navigation->topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->state(), 1002);
        QVERIFY(picker->mapView()->camera().target.distanceTo(kGranny) < 0.5);
        // Moves off the saved point, so the address and coordinates that come back cannot be the
        // ones the editor already had.
        WindowInput::drag(picker->mapView(), QPoint(180, 300), QPoint(-90, -120));
        PlaceScreenFixture::settle();
        // Kept before the save, which takes the picker off the screen.
        const QGeoCoordinate centre = picker->mapView()->camera().target;
        mPlaces.answerLastAddress("深圳市福田区红荔路");
        WindowInput::tap(picker->saveButton());
        PlaceScreenFixture::settle();
        // The same editor must come back on top, still holding the place it was opened with.
        QCOMPARE(mPlaces.navigation->topViewController(), editor);
        QCOMPARE(editor->mAddressLabel()->text(), QString("深圳市福田区红荔路"));
        save(editor);
        QVERIFY(mApp.waitForRead("R_U_LOC_MARK"));
        // The record must carry the centre picked on the map, not the point stored for 402.
        QVERIFY(QGeoCoordinate(sentMark("U_LOC_MARK").value("lat").toDouble(), sentMark("U_LOC_MARK").value("lon").toDouble())
                    .distanceTo(centre) < 0.5);
    }

    // A saved place without an address shows its reverse-geocoded one.
    void aPlaceWithoutAddressIsGeocoded()
    {
        // A copy, so removing the address leaves the cached place as it was.
        QVariantMap saved = cachedPlace(401);
        saved.remove("address");
        QZ_AddLocMarkViewController *editor = openEditor(saved);
        // The label stays empty until the geocoder has answered.
        QCOMPARE(editor->mAddressLabel()->text(), QString());
        QVERIFY(!mPlaces.reverseCalls().isEmpty());
        mPlaces.answerLastAddress("深圳市福田区福中一路");
        QCOMPARE(editor->mAddressLabel()->text(), QString("深圳市福田区福中一路"));
    }

    void aRefusalWithoutMessageIsToasted()
    {
        // Replaces the server's handling of the create request with a refusal. The reply repeats
        // the request's field 1 and has no message text after it, so the editor must supply its
        // own wording.
        mApp.server.on("C_LOC_MARK", [](const DevServerFrame &request) -> QByteArrayList {
            return {"R_C_LOC_MARK&1&" + request.field(1).toUtf8()};
        });
        QZ_AddLocMarkViewController *editor = openEditor();
        typeName(editor, "学校");
        editor->arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView("深圳市福田区福华路", 22.535, 114.07, editor);
        save(editor);
        QVERIFY(mApp.waitForRead("R_C_LOC_MARK"));
        PlaceScreenFixture::settle();
        QCOMPARE(mPlaces.toasts(), QStringList{"常用位置创建失败"});
        // After a failed create the editor stays open, unlike after a successful one.
        QCOMPARE(mPlaces.navigation->topViewController(), editor);
    }
};

QZ_TEST_REGISTER(TstSavedPlaceEditor)
#include "tst_savedplaceeditor.moc"
