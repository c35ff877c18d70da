/*
 * Drives the edit screen with taps and typed text, then compares three copies of the device: the
 * request the service received, the record the screen holds and the entry in the shared family
 * list. Each test starts on a freshly opened phone window with a fixed day and a logged-in
 * guardian. A screen is pushed onto the window's stack, acted on, and given time to settle before
 * its state is read. Replies arrive later than the tap that causes them, so tests that expect one
 * wait for it before checking its effects.
 */
#include "AppDelegate.h"
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_FixturePhotoSource.h"
#include "QZ_PickerPanel.h"
#include "QZ_PickerWheel.h"
#include "QZ_PushService.h"
#include "QZ_RX27ChatPasswordPopview.h"
#include "QZ_RX27EditViewController.h"
#include "QZ_RX27GlobalData.h"
#include "QZ_RX27RelationViewController.h"
#include "QZ_RX27Screens.h"
#include "QZ_ScreenFactoryTable.h"
#include "RX27PhoneWindow.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {
// Administered by the guardian: 乐乐, 男, born 2018-05-01, number 13900000017.
const QString kDevice = QStringLiteral("868000000000017");
// Administered by another guardian; this guardian (叔叔) is an approved member.
const QString kMemberDevice = QStringLiteral("868000000000025");
// The birthday limits are counted from this day: 2026-12-15 is the latest date accepted and
// 1926-12-15 the earliest.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 0));

// Builds the payload fed to the push service. The event and the device share one string, so
// "RX27Delete" with the member device gives key2 = "RX27Delete:868000000000025".
QVariantMap push(const QString &key, const QString &imei)
{
    return {{"key1", "go_custom"}, {"key2", key + ":" + imei}};
}
} // namespace

// The device's edit screen in a phone window, opened by name as the home tab and the relations
// screen open it, against the simulated service: the fields and their locks, the pickers, the save
// and what it sends and keeps, the portrait, unbinding, the monitor password and the pushes.
class TstRX27Edit : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    // Its base is the navigation stack on which the screens are pushed; the tests read the top
    // controller and the whole stack from it.
    RX27PhoneWindow phone;
    // Alerts are mostly compared as complete lists, so an unexpected extra alert fails a test just
    // as a missing one does.
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    // Installed by pointer before each test and taken out after the last one; a test sets the
    // picture it will answer with.
    QZ_FixturePhotoSource photos;

    // Reads the record afresh on each call. Without an argument it is the device this guardian
    // administers; the member cases pass kMemberDevice.
    QVariantMap device(const QString &imei = kDevice) const { return RX27PhoneWindow::deviceRecord(world, imei); }

    // Creates the screen by its registered name, so init() must have registered the screens first.
    // The result is null if the factory delivers another class. lastVC stands for the screen the
    // user came from and stays null unless a test cares about the way back.
    QZ_RX27EditViewController *open(const QVariantMap &record, QObject *lastVC = nullptr)
    {
        QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
            QStringLiteral("QZ_RX27EditViewController"), {{"device", record}, {"lastVC", QVariant::fromValue(lastVC)}});
        phone.base->pushViewController(screen);
        RX27PhoneWindow::settle();
        return qobject_cast<QZ_RX27EditViewController *>(screen);
    }

    // Filters the service's log by operation number and keeps the order of arrival. The tests use
    // 8 for saving and 9 for unbinding.
    QList<DevServerSecondFamily::Received> receivedOf(int opt) const
    {
        QList<DevServerSecondFamily::Received> of;
        for (const auto &in : world.service.received())
            if (in.opt == opt)
                of << in;
        return of;
    }

    // A lock shows here as a widget that lets mouse events pass through. It is neither disabled
    // nor read-only, so isEnabled() or isReadOnly() would not reveal it.
    static bool takesTouches(QWidget *control) { return !control->testAttribute(Qt::WA_TransparentForMouseEvents); }

    // Returns once the tap is processed, not when the service has answered. Tests that look at the
    // result call waitForSlot() afterwards.
    static void save(QZ_RX27EditViewController *screen)
    {
        WindowInput::tap(screen->mSaveBtn());
        RX27PhoneWindow::settle();
    }

    // The panel slides in on virtual time, so the clock is pushed 10 ms past the slide's length;
    // without that step the panel would not have arrived when its wheels are tapped.
    static void openPanel(QPushButton *button)
    {
        WindowInput::tap(button);
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs + 10);
        RX27PhoneWindow::settle();
    }

    // Taps the given number of rows below the wheel's centre, which brings that row to the middle.
    // With rows = 1 the tap lands one kRowHeight under the centre and selects the next entry.
    static void turnWheel(QZ_PickerWheel *wheel, int rows)
    {
        WindowInput::tap(wheel, QPoint(wheel->width() / 2, wheel->height() / 2 + rows * QZ_PickerWheel::kRowHeight));
        RX27PhoneWindow::settle();
    }

    // Starts loading the shared device list and runs the event loop until it holds something.
    // False means it was still empty at the time limit, so callers wrap the call in QVERIFY.
    static bool reloadFamily()
    {
        QZ_RX27GlobalData *family = QZ_RX27GlobalData::shareRX27Data();
        family->loadRX27Array();
        return QTest::qWaitFor([family] { return !family->mRX27Array().isEmpty(); }, QZTest::kEventMsecs);
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    // The photo source is a member of this object, so the pointer to it is withdrawn before the
    // object goes.
    void cleanupTestCase() { QZ_PhotoSource::install(nullptr); }
    void init()
    {
        world.setUp();
        // The world's set-up puts the real clock back: the day is fixed after it.
        QZ_Clock::setFixedNow(kNow);
        QZ_PhotoSource::install(&photos);
        RX27ServiceWorld::logIn();
        QZ_RX27Screens::registerScreens();
        phone.open();
    }
    // The window goes first, while the service its screens talk to is still up; the real clock
    // returns last.
    void cleanup()
    {
        phone.close();
        world.tearDown();
        QZ_Clock::reset();
    }

    void fieldsAndTheirLocks_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("nickName");
        QTest::addColumn<QString>("relation");
        QTest::newRow("administrator") << kDevice << true << "乐乐" << "爸爸";
        QTest::newRow("member") << kMemberDevice << false << "朵朵" << "叔叔";
    }
    void fieldsAndTheirLocks()
    {
        QFETCH(QString, imei);
        QFETCH(bool, admin);
        QFETCH(QString, nickName);
        QFETCH(QString, relation);
        QZ_RX27EditViewController *screen = open(device(imei));
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("编辑"));
        QCOMPARE(screen->mImeiField()->text(), imei);
        QVERIFY(screen->mImeiField()->isReadOnly());
        QCOMPARE(screen->mNickNameField()->text(), nickName);
        QCOMPARE(screen->mRelationField()->text(), relation);
        QCOMPARE(screen->mRelationMobile()->text(), QStringLiteral("13800000000"));
        // These four follow the administrator flag, whereas the relation's name and number below
        // must be open to both kinds of guardian.
        for (QWidget *control : std::initializer_list<QWidget *>{screen->mNickNameField(), screen->mMobileField(),
                                                                 screen->mGenderBtn(), screen->mBirthdayBtn()})
            QCOMPARE(takesTouches(control), admin);
        QVERIFY(takesTouches(screen->mRelationField()));
        QVERIFY(takesTouches(screen->mRelationMobile()));
        QCOMPARE(screen->mModifyPassBtn()->isVisible(), admin);
        QVERIFY(screen->mDeleteBtn()->isVisible());
        // A locked sex opens no picker.
        WindowInput::tap(screen->mGenderBtn());
        RX27PhoneWindow::settle();
        // The administrator row proves the tap really hits the button, so a missing picker in the
        // member row can only come from the lock.
        QCOMPARE(bool(screen->mGenderPickerview()), admin);
    }

    void saveSendsWhatTheFieldsShow_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QVariantMap>("changes"); // to the record before the screen opens
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("administrator, every field") << kDevice << QVariantMap()
                                                    << QStringList{"birthday", "imei", "mobile", "nickName", "relationshipId",
                                                                   "relationshipMobile", "relationshipName", "relationshipPicture",
                                                                   "sex", "type"};
        QTest::newRow("member: locked fields still go")
            << kMemberDevice << QVariantMap()
            << QStringList{"birthday", "imei", "mobile", "nickName", "relationshipId", "relationshipMobile", "relationshipName",
                           "relationshipPicture", "sex", "type"};
        // An absent birthday and two empty numbers take three keys away, leaving seven of the
        // usual ten.
        QTest::newRow("no birthday, no numbers: left out")
            << kDevice << QVariantMap{{"birthday", QVariant()}, {"mobile", ""}, {"relationshipMobile", ""}}
            << QStringList{"imei", "nickName", "relationshipId", "relationshipName", "relationshipPicture", "sex", "type"};
    }
    void saveSendsWhatTheFieldsShow()
    {
        QFETCH(QString, imei);
        QFETCH(QVariantMap, changes);
        QFETCH(QStringList, keys);
        // The record is taken from the shared list and the saved copy is looked up there again, so
        // the list must be loaded first.
        QVERIFY(reloadFamily());
        QVariantMap record = QZ_RX27GlobalData::shareRX27Data()->getDeviceInfoByImei(imei);
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            // An invalid value in the table means the key is removed, while an empty string is
            // stored as such. This lets one row cover both a missing birthday and blank numbers.
            if (it.value().isValid())
                record.insert(it.key(), it.value());
            else
                record.remove(it.key());
        }
        QZ_RX27EditViewController *screen = open(record);
        // A record without a birthday must leave the button's text empty.
        QCOMPARE(screen->mBirthdayBtn()->text(), record.value("birthday").toString());
        RX27PhoneWindow::replaceText(screen->mRelationField(), QStringLiteral("老爸"));
        // Forgets the requests made while opening, so what is counted below follows from the tap
        // on save.
        world.service.clearReceived();
        save(screen);
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(receivedOf(8).size(), 1);
        const DevServerSecondFamily::Received sent = receivedOf(8).first();
        QCOMPARE(sent.problem, QString());
        // QJsonObject returns its keys sorted, which is why the expected lists are in alphabetical
        // order. Comparing whole lists catches surplus keys as well as missing ones.
        QCOMPARE(sent.info.keys(), keys);
        QCOMPARE(sent.info.value("relationshipId").toString(), RX27ServiceWorld::kGuardianUid);
        QCOMPARE(sent.info.value("type"), QJsonValue(1));
        QCOMPARE(sent.info.value("imei"), QJsonValue(imei));
        QCOMPARE(sent.info.value("relationshipName").toString(), QStringLiteral("老爸"));
        QCOMPARE(sent.info.value("nickName").toString(), record.value("nickName").toString());
        QCOMPARE(sent.info.value("sex").toString(), record.value("sex").toString());
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{"修改成功"});
        // The saved copy replaces the listed device; what was left out keeps its old value.
        const QVariantMap stored = QZ_RX27GlobalData::shareRX27Data()->getDeviceInfoByImei(imei);
        QCOMPARE(stored.value("relationshipName").toString(), QStringLiteral("老爸"));
        // The nickname must also reach the list under this second key, which the request does not
        // carry.
        QCOMPARE(stored.value("wearName").toString(), record.value("nickName").toString());
        // In the row without a birthday both sides are invalid values: the stored copy is based on
        // the record the screen was opened with, so the birthday previously listed must not
        // survive.
        QCOMPARE(stored.value("birthday"), record.value("birthday"));
        QCOMPARE(stored.value("mobile"), record.value("mobile"));
        QCOMPARE(stored.value("relationshipMobile"), record.value("relationshipMobile"));
        // The screen and the list must hold equal records after a save, compared as whole maps.
        QCOMPARE(screen->mHandleDic(), stored);
        QCOMPARE(phone.base->topViewController(), screen);
    }

    void saveChecksTheNames_data()
    {
        QTest::addColumn<bool>("clearRelation");
        QTest::addColumn<bool>("clearNickName");
        QTest::addColumn<QString>("alert");
        // Both names are empty here, yet one alert is expected: the relation name is checked first
        // and ends the save.
        QTest::newRow("no relation name") << true << true << "请输入关系名称";
        QTest::newRow("no nickname") << false << true << "请输入设备昵称";
        QTest::newRow("blanks are no name") << true << false << "请输入关系名称";
    }
    void saveChecksTheNames()
    {
        QFETCH(bool, clearRelation);
        QFETCH(bool, clearNickName);
        QFETCH(QString, alert);
        QZ_RX27EditViewController *screen = open(device());
        // The two flags together also choose the text. With both set the relation becomes empty;
        // with only this one set it becomes three spaces, which must be refused in the same way.
        if (clearRelation)
            RX27PhoneWindow::replaceText(screen->mRelationField(), clearNickName ? QString() : QStringLiteral("   "));
        if (clearNickName)
            RX27PhoneWindow::replaceText(screen->mNickNameField(), QString());
        save(screen);
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{alert});
        // An empty log alone could mean that a request is still on its way; no handler shows that
        // none was started.
        QVERIFY(!screen->mHttpHandler());
        QVERIFY(receivedOf(8).isEmpty());
    }

    void aServerErrorKeepsTheEntries()
    {
        QZ_RX27EditViewController *screen = open(device());
        RX27PhoneWindow::replaceText(screen->mNickNameField(), QStringLiteral("乐宝"));
        // Both the failure and the expected warning have to be announced before the tap. Qt fails
        // the test if the announced message never appears.
        world.service.failNext(8);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: error 1"));
        save(screen);
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{"服务器繁忙,请稍后再试"});
        // The typed name stays in the field for another attempt, while the record behind the
        // screen keeps the old one because nothing was saved.
        QCOMPARE(screen->mNickNameField()->text(), QStringLiteral("乐宝"));
        QCOMPARE(screen->mHandleDic().value("nickName").toString(), QStringLiteral("乐乐"));
    }

    void thePickersSetSexAndBirthday()
    {
        QZ_RX27EditViewController *screen = open(device());
        openPanel(screen->mGenderBtn());
        QZ_PickerPanel *sex = screen->mGenderPickerview();
        QVERIFY(sex && sex->isUp());
        QCOMPARE(sex->selectedRow(), 1); // 男
        turnWheel(sex->wheels().first(), 1);
        // The button follows the wheel at once, before the panel is closed. Row 1 was selected, so
        // one row on is row 2.
        QCOMPARE(screen->mGenderBtn()->text(), QStringLiteral("保密"));
        // A tap on the backdrop closes the panel.
        WindowInput::tap(sex, QPoint(sex->width() / 2, 40));
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs + 10);
        RX27PhoneWindow::settle();
        QVERIFY(!sex->isUp());

        openPanel(screen->mBirthdayBtn());
        QZ_PickerPanel *birthday = screen->mBirthdayPickerview();
        QVERIFY(birthday && birthday->isUp());
        QCOMPARE(birthday->date(), QDate(2018, 5, 1));
        // Wheel 1 holds the months: 05 plus two rows gives 07, with year and day unchanged.
        turnWheel(birthday->wheels().at(1), 2); // two months on
        QCOMPARE(screen->mBirthdayBtn()->text(), QStringLiteral("2018-07-01"));
        // Latest today, earliest the same day 100 years back.
        birthday->setDate(QDate(2030, 1, 1));
        QCOMPARE(birthday->date(), kNow.date());
        birthday->setDate(QDate(1900, 1, 1));
        QCOMPARE(birthday->date(), QDate(1926, 12, 15));
        // Returns to the date chosen on the wheel, since the limits tried above moved the picker
        // and the save below expects 2018-07-01.
        birthday->setDate(QDate(2018, 7, 1));
        WindowInput::tap(birthday, QPoint(birthday->width() / 2, 40));
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs + 10);
        save(screen);
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(receivedOf(8).first().info.value("sex").toString(), QStringLiteral("保密"));
        QCOMPARE(receivedOf(8).first().info.value("birthday").toString(), QStringLiteral("2018-07-01"));
        // Looks at the service's own record too, so the value must have been applied there and not
        // merely sent.
        QCOMPARE(world.service.deviceOf(kDevice).value("sex").toString(), QStringLiteral("保密"));
    }

    void aSaveReachesTheRelationsHeader()
    {
        // Here the relations screen opens the edit screen itself, through a tap on its header, so
        // the real link between the two is tested instead of one set up by open().
        QZ_RX27RelationViewController *relations =
            phone.push<QZ_RX27RelationViewController>(QStringLiteral("QZ_RX27RelationViewController"), device());
        WindowInput::tap(relations->mDeviceInfoBtn(), QPoint(200, 30));
        RX27PhoneWindow::settle();
        auto *screen = qobject_cast<QZ_RX27EditViewController *>(phone.base->topViewController());
        QVERIFY(screen);
        RX27PhoneWindow::replaceText(screen->mNickNameField(), QStringLiteral("乐宝"));
        save(screen);
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        // The covered screen's record changes as soon as the save succeeds; its label is compared
        // only after going back.
        QCOMPARE(relations->mHandleDevice().value("nickName").toString(), QStringLiteral("乐宝"));
        screen->naviBackBtnAction();
        RX27PhoneWindow::settle();
        QCOMPARE(relations->mNameLabel()->text(), QStringLiteral("乐宝"));
    }

    void saveWaitsForThePortraitUpload()
    {
        QZ_RX27EditViewController *screen = open(device());
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // The answer must be in place before the album is chosen, because the source is asked at
        // that moment.
        photos.setAnswer(QZ_PhotoSource::Origin::Album, {picture, {}});
        WindowInput::tap(screen->mPortraitBtn());
        auto *sheet = phone.window->findChild<QZ_CustomTitleAlertView *>("mPhotoSheet");
        QVERIFY(sheet);
        sheet->buttons().at(2)->click(); // "从相册中选择"
        // The sheet slides away on virtual time.
        QZ_Timing::advance(1000);
        RX27PhoneWindow::settle();
        // A handler shows that the upload is under way; without it the two taps on save below
        // would not be testing the wait.
        QVERIFY(screen->mHttpHandler());
        // The busy indicator over the window takes the tap while the upload runs.
        save(screen);
        QVERIFY(!screen->isSaveWaitingForUpload());
        // Once the indicator has gone (its own time-out) "保存" waits for the upload to end.
        screen->hideNetWaitProgress();
        RX27PhoneWindow::settle();
        save(screen);
        QVERIFY(screen->isSaveWaitingForUpload());
        QVERIFY(receivedOf(8).isEmpty());
        // No further tap is made: the end of the upload itself releases the waiting save. Exactly
        // one request is expected although save was tapped twice.
        QTRY_COMPARE_WITH_TIMEOUT(receivedOf(8).size(), 1, QZTest::kEventMsecs);
        QCOMPARE(world.uploads.uploads().size(), 1);
        // The name assigned by the upload has to appear in the save, which is the reason the save
        // cannot go out earlier.
        QCOMPARE(receivedOf(8).first().info.value("relationshipPicture").toString(), QStringLiteral("upload-1.png"));
        // The reply may already have been handled while the previous check ran the event loop.
        // Then no handler is left and there is nothing more to wait for.
        QVERIFY(RX27PhoneWindow::waitForSlot(screen) || !screen->mHttpHandler());
        QCOMPARE(screen->mHandleDic().value("relationshipPicture").toString(), QStringLiteral("upload-1.png"));
    }

    void unbindingGoesBackToTheRoot()
    {
        // Fills the shared list first, so that the device's absence at the end means it was
        // removed rather than never loaded.
        QVERIFY(reloadFamily());
        QZ_RX27RelationViewController *relations =
            phone.push<QZ_RX27RelationViewController>(QStringLiteral("QZ_RX27RelationViewController"), device(kMemberDevice));
        // Passes the relations screen as the one the user came from; the stack is now root,
        // relations, edit.
        QZ_RX27EditViewController *screen = open(relations->mHandleDevice(), relations);
        QZ_BaseViewController *root = phone.base->viewControllers().first();
        // Read before unbinding, because the relations screen leaves the stack and must not be
        // used afterwards.
        const QString ownId = relations->mHandleDevice().value("relationshipId").toString();
        // The tap needs the button inside the scroll area's visible part.
        screen->mBackScrollView()->ensureWidgetVisible(screen->mDeleteBtn());
        WindowInput::tap(screen->mDeleteBtn());
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{"确定解绑该设备吗?"});
        // Button 1 confirms. The request is sent only after this answer, not by the tap on the
        // delete button.
        notifier.pressAlertButton(1);
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        const DevServerSecondFamily::Received sent = receivedOf(9).first();
        QCOMPARE(sent.problem, QString());
        QCOMPARE(sent.info.value("relationshipId").toString(), ownId);
        // A member removes itself, so the one who acts and the one removed have the same id.
        QCOMPARE(sent.info.value("opratorId").toString(), ownId);
        // The question asked earlier is still in the recorded list, so only the latest alert is
        // compared.
        QCOMPARE(notifier.textsOfKind("alert").last(), QStringLiteral("解绑成功"));
        QVERIFY(QZ_RX27GlobalData::shareRX27Data()->getDeviceInfoByImei(kMemberDevice).isEmpty());
        // Both the edit screen and the relations screen below it must be gone, as each showed the
        // device just given up.
        QCOMPARE(phone.base->viewControllers(), QList<QZ_BaseViewController *>{root});
        QVERIFY(world.service.devicesOf(RX27ServiceWorld::kGuardianUid).size() == 2);
    }

    void theResetButtonAsksForANewMonitorPassword()
    {
        QZ_RX27EditViewController *screen = open(device());
        screen->mBackScrollView()->ensureWidgetVisible(screen->mModifyPassBtn());
        WindowInput::tap(screen->mModifyPassBtn());
        RX27PhoneWindow::settle();
        // Searched from the window because the popup lies over the screen.
        auto *popup = phone.window->findChild<QZ_RX27ChatPasswordPopview *>();
        QVERIFY(popup);
        QVERIFY(popup->mIsAdmin());
        // The shared data must name the device the password is asked for.
        QCOMPARE(QZ_RX27GlobalData::shareRX27Data()->mCurRequestChatDevice().value("imei").toString(), kDevice);
    }

    void pushesThroughThePushLayer_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("imei");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<bool>("relationLocked");
        QTest::addColumn<bool>("becomesAdmin");
        // Every row opens the member device; the one in the row is merely the one the push names.
        // Pairs with the same key show that a push for another device changes nothing.
        QTest::newRow("unbound: this device") << "RX27Delete" << kMemberDevice << true << false << false;
        QTest::newRow("unbound: another device") << "RX27Delete" << kDevice << false << false << false;
        QTest::newRow("approved: this device") << "RX27Approval" << kMemberDevice << false << true << false;
        QTest::newRow("approved: another device") << "RX27Approval" << kDevice << false << false << false;
        QTest::newRow("authorised: this device") << "RX27Auth" << kMemberDevice << false << false << true;
        QTest::newRow("authorised: another device") << "RX27Auth" << kDevice << false << false << false;
    }
    void pushesThroughThePushLayer()
    {
        QFETCH(QString, key);
        QFETCH(QString, imei);
        QFETCH(bool, leaves);
        QFETCH(bool, relationLocked);
        QFETCH(bool, becomesAdmin);
        AppDelegate delegate;
        QZ_RX27EditViewController *screen = open(device(kMemberDevice));
        // Leaving the stack may delete the screen; the guarded pointer then turns null instead of
        // dangling.
        QPointer<QZ_RX27EditViewController> guard(screen);
        QZ_PushService::shared()->feedRemoteNotification(push(key, imei));
        RX27PhoneWindow::settle();
        // Either form of leaving counts: the screen is deleted, or it still exists but is no
        // longer on top.
        QCOMPARE(!guard || phone.base->topViewController() != screen, leaves);
        // The checks below read the screen, which may no longer exist here.
        if (leaves)
            return;
        QCOMPARE(!takesTouches(screen->mRelationField()), relationLocked);
        QCOMPARE(!takesTouches(screen->mRelationMobile()), relationLocked);
        // Holds in all the remaining rows: the member was approved before any push came.
        QCOMPARE(screen->mHandleDic().value("relationshipEnable").toInt(), 1);
        // Only the authorisation push for this device sets the flag; approval locks the relation
        // fields but grants no administration.
        QCOMPARE(screen->mHandleDic().value("isAdmin").toBool(), becomesAdmin);
        // What the set-up locked stays locked.
        QVERIFY(!takesTouches(screen->mNickNameField()));
        QVERIFY(screen->mSaveBtn());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included below
// the definition.
QZ_TEST_REGISTER(TstRX27Edit)
#include "tst_rx27edit.moc"
