/*
 * Tests the watch form in a bare window: data is placed straight into the shared store, photos
 * come from a fixture source, and time is moved by hand. open() puts a record into the store,
 * builds the screen in the wanted mode and presents it; child() and panel() then find its widgets
 * by object name, so they can be used only after a screen exists. Pickers are driven by setting
 * their value and emitting valueChanged. What the form would send is read from getInputDic, so no
 * frame has to leave the screen.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "WindowInput.h"
#include "QZ_AddDeviceViewController.h"
#include "QZ_Clock.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_FixturePhotoSource.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_Timing.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kImei = QStringLiteral("860000000000011");
// Serves twice: as the stored record of the watch and, outside add mode, as the record handed to
// the screen.
const QVariantMap kRecord{{"imei", kImei}, {"wearID", "5001"}, {"wearName", "小明"}, {"productId", "vq71"},
                          {"sVer", "VQ71_SV74_SMS_20261201"}, {"gender", 1}, {"birthDay", "20180506000000"},
                          {"mobile", "13900000001"}, {"userMobile", "13800000000"}};
} // namespace

// The watch screen's form on its own, with no device server: battery and signal, the pickers,
// the head photo and the back question.
class TstWatchProfileForm : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> mWindow;
    // QPointer becomes null when its object is deleted. The back test relies on this, since a
    // closed flow may be gone altogether.
    QPointer<QZ_AddDeviceViewController> mScreen;
    QPointer<QZ_NavigationController> mFlow;
    // Installed by address in init, so it has to live as long as the test object; init assigns a
    // new value to it instead of replacing the object.
    QZ_FixturePhotoSource mPhotos;

    QZ_AddDeviceViewController *open(int mode)
    {
        // The store is filled before the screen is built, in add mode too. There the record plays
        // the part of another watch, already bound and named 小明.
        QZ_GlobalData::shareQZData()->updateOneDeviceInfoWithImei(kRecord, kImei);
        mScreen = new QZ_AddDeviceViewController;
        mScreen->setMShowType(mode);
        if (mode != QZ_AddDeviceViewController::Add)
            mScreen->setMDeviceInfo(kRecord);
        mFlow = new QZ_NavigationController(mScreen);
        mFlow->presentIn(mWindow.get());
        return mScreen;
    }
    // Most lookups are for line edits, hence the default type. findChild returns null when neither
    // name nor type fits.
    template <typename T = QLineEdit> T *child(const char *name) const { return mScreen->findChild<T *>(name); }
    QZ_PickerPanel *panel(const char *name) const { return mScreen->findChild<QZ_PickerPanel *>(name); }
    // The answer must be set first, because takeOnePicture takes the photo from the installed
    // source. What comes back is the head as the screen holds it, which is what later comparisons
    // need. The single flat colour makes it easy to recognise after scaling.
    QImage takePhoto()
    {
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        mPhotos.setAnswer(QZ_PhotoSource::Origin::Album, {photo, {}});
        mScreen->takeOnePicture(1);
        return mScreen->headImage();
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
        // Drops an answer left over from the test before.
        mPhotos = QZ_FixturePhotoSource();
        QZ_PhotoSource::install(&mPhotos);
    }
    void cleanup()
    {
        // One test switches to English, and the language outlasts the screen, so it is set back
        // after each test even when that one fails halfway.
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        // Cleared before the window is destroyed, so that no pointer to a deleted widget stays
        // behind.
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
    }

    // The width filled is not a plain share of the full 20: a charge of 30 fills 7, where 30%
    // would be 6. A charge of 0 is written as 1% but fills nothing.
    void batteryAndSignal_data()
    {
        QTest::addColumn<QVariant>("power");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("filled");
        QTest::newRow("no report yet") << QVariant() << "--" << 0;
        QTest::newRow("-1: no data") << QVariant(-1) << "--" << 0;
        QTest::newRow("0 shows 1%") << QVariant(0) << "1%" << 0;
        QTest::newRow("30") << QVariant(30) << "30%" << 7;
        QTest::newRow("100: the full bar") << QVariant(100) << "100%" << 20;
    }
    void batteryAndSignal()
    {
        QFETCH(QVariant, power);
        QFETCH(QString, text);
        QFETCH(int, filled);
        // An invalid power stands for a watch that has not reported at all, so nothing is saved.
        // The -1 row does save a report, which is why its signal bar shows although its battery
        // reads "--".
        if (power.isValid())
            QZ_GlobalData::shareQZData()->saveOneDeviceLatestDataWithImei({{"imei", kImei}, {"power", power}, {"signal", 45}}, kImei);
        open(QZ_AddDeviceViewController::View);
        QCOMPARE(child<QLabel>("mPowerLabel")->text(), text);
        auto *bar = child<QFrame>("mPowerImgview");
        // A hidden bar counts as 0 wide, so a row may pass with the bar hidden or with no width.
        // isVisibleTo looks at the bar's own state within the screen.
        QCOMPARE(bar->isVisibleTo(mScreen) ? bar->width() : 0, filled);
        // Signal 45 is level 3; without a report the watch shows no signal bar.
        QCOMPARE(child<QFrame>("mSignalBackImgview")->isVisibleTo(mScreen), power.isValid());
        if (power.isValid())
            QCOMPARE(child<QFrame>("mSignalImgview")->width(), 11);
    }

    void genderChoiceKeepsAPhotoJustTaken_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("add") << int(QZ_AddDeviceViewController::Add);
        QTest::newRow("edit") << int(QZ_AddDeviceViewController::Edit);
    }
    void genderChoiceKeepsAPhotoJustTaken()
    {
        QFETCH(int, mode);
        open(mode);
        const QImage photo = takePhoto();
        mScreen->selectGenderAction();
        QZ_PickerPanel *gender = panel("mGenderPickerview");
        QVERIFY(gender);
        // The panel slides in over time; isUp is true once the whole slide has passed.
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs);
        QVERIFY(gender->isUp());
        // Column 0, row 1 is the boy. The row is set by code, so the signal is emitted by hand, as
        // if the guardian had turned the wheel.
        gender->selectRow(0, 1);
        emit gender->valueChanged();
        QCOMPARE(child<QPushButton>("mGenderSelectBtn")->text(), QString("男孩"));
        // Without a photo the choice changes the head, as the next test shows; a photo just taken
        // must win over that.
        QCOMPARE(mScreen->headImage(), photo);
    }

    void genderChoiceWithoutPhotoShowsThatGendersHead()
    {
        open(QZ_AddDeviceViewController::Add);
        // No photo has been taken, so this is the default head the form starts with; choosing the
        // other row has to replace it.
        const QImage girl = mScreen->headImage();
        mScreen->selectGenderAction();
        panel("mGenderPickerview")->selectRow(0, 1);
        emit panel("mGenderPickerview")->valueChanged();
        QVERIFY(mScreen->headImage() != girl);
    }

    void birthday_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::newRow("untouched: the present moment") << false;
        QTest::newRow("picked: the day at midnight") << true;
    }
    void birthday()
    {
        QFETCH(bool, picked);
        open(QZ_AddDeviceViewController::Add);
        if (picked) {
            mScreen->selectBirthdayAction();
            panel("mBirthdayPickerview")->setDate(QDate(2019, 3, 7));
            emit panel("mBirthdayPickerview")->valueChanged();
            QCOMPARE(child<QPushButton>("mBirthdaySelectBtn")->text(), QString("2019-03-07"));
        }
        // The form must pass its own checks before a record comes out, so the fields get small but
        // acceptable values: numbers of two digits and an IMEI of 15. The name must differ from
        // 小明, which open() has put into the store.
        child("mNicknameField")->setText("小亮");
        child("mWatchNumField")->setText("12");
        child("mUserMobileField")->setText("12");
        child("mImeiField")->setText("860000000000052");
        const QString before = QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
        const QString birthday = mScreen->getInputDic()->value("birthDay").toString();
        // A picked day is exact, with midnight as its time. Untouched, the value is the current
        // moment, and a second may pass between the two readings; so just the first 8 characters,
        // the day, are compared, along with the full length of 14.
        if (picked)
            QCOMPARE(birthday, QString("20190307000000"));
        else
            QVERIFY(birthday.left(8) == before.left(8) && birthday.size() == 14);
    }

    void birthdayPickerOpensOnTheStoredDayWhenItCanShowIt_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("shown");
        // With now at noon, the rows stand on both sides of each limit. The earliest day is
        // accepted from its midnight on, although that is twelve hours more than 100 years ago,
        // while 23:59:59 of the day before is not. At the other end the limit is the moment
        // itself: one second past noon is already too late.
        const QDateTime noon(QDate(2026, 12, 14), QTime(12, 0));
        QTest::newRow("the earliest day, 100 years back") << noon << "19261214000000" << QDate(1926, 12, 14);
        QTest::newRow("the day before it: today") << noon << "19261213235959" << QDate(2026, 12, 14);
        QTest::newRow("later than now: today") << noon << "20261214120001" << QDate(2026, 12, 14);
        QTest::newRow("unreadable: today") << noon << "2019-03-07" << QDate(2026, 12, 14);
        // 1900 had no 29 February: the range starts on the 28th instead of failing.
        QTest::newRow("29 February, 100 years after a common year")
            << QDateTime(QDate(2000, 2, 29), QTime(10, 0)) << "19000228000000" << QDate(1900, 2, 28);
    }
    void birthdayPickerOpensOnTheStoredDayWhenItCanShowIt()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, stored);
        QFETCH(QDate, shown);
        // The clock is fixed before the screen is built, so both the form and the range of the
        // picker work from the same now.
        QZ_Clock::setFixedNow(now);
        // The screen is built here by hand, not through open(), which would store and hand over
        // kRecord with its own birthday.
        QVariantMap old = kRecord;
        old.insert("birthDay", stored);
        QZ_GlobalData::shareQZData()->updateOneDeviceInfoWithImei(old, kImei);
        mScreen = new QZ_AddDeviceViewController;
        mScreen->setMShowType(QZ_AddDeviceViewController::Edit);
        mScreen->setMDeviceInfo(old);
        (new QZ_NavigationController(mScreen))->presentIn(mWindow.get());
        mScreen->selectBirthdayAction();
        // The button has to agree with the picker, so a stored day that cannot be shown is
        // replaced in both.
        QCOMPARE(panel("mBirthdayPickerview")->date(), shown);
        QCOMPARE(child<QPushButton>("mBirthdaySelectBtn")->text(), shown.toString("yyyy-MM-dd"));
    }

    // A new watch's birthday is today by the application's clock, on the button and in the picker
    // the button opens.
    void aNewWatchIsBornTodayByTheApplicationsClock()
    {
        // Fixed before open(), because the button already carries its date when the screen
        // appears.
        QZ_Clock::setFixedNow(QDateTime(QDate(2019, 3, 7), QTime(8, 30)));
        open(QZ_AddDeviceViewController::Add);
        auto *birthday = child<QPushButton>("mBirthdaySelectBtn");
        QCOMPARE(birthday->text(), QString("2019-03-07"));
        WindowInput::tap(birthday);
        QCOMPARE(panel("mBirthdayPickerview")->date(), QDate(2019, 3, 7));
        QZ_Clock::reset();
    }

    // The name field beside the picture has room for its whole placeholder, in either language.
    void theNamePromptReadsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Chinese") << QString("zh");
        QTest::newRow("English") << QString("en");
    }
    void theNamePromptReadsWhole()
    {
        QFETCH(QString, language);
        // Chosen before the screen is built, so its texts come up in this language; cleanup goes
        // back to Chinese.
        QVERIFY(QZ_Localizable::useLanguage(language));
        open(QZ_AddDeviceViewController::Add);
        QLineEdit *name = child("mNicknameField");
        QVERIFY(!name->placeholderText().isEmpty());
        // The prompt's width and what the field keeps around it: its frame and padding (7 each
        // side) and the line edit's own margin (2 each side).
        const int needed = name->fontMetrics().horizontalAdvance(name->placeholderText()) + 2 * (7 + 2);
        // Retried until the layout has given the field its final width. A prompt of 100 pixels
        // needs a field of at least 118.
        QTRY_VERIFY2(name->isVisible() && name->width() >= needed,
                     qPrintable(QStringLiteral("%1 wide, the prompt needs %2").arg(name->width()).arg(needed)));
    }

    // A tap on a number's title puts the cursor in its field: the watch's number or the guardian's.
    void aNumbersTitleFocusesItsField_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("field");
        QTest::newRow("watch number") << "mWatchNumTitleLabel" << "mWatchNumField";
        QTest::newRow("guardian number") << "mUserMobileTitleLabel" << "mUserMobileField";
    }
    void aNumbersTitleFocusesItsField()
    {
        QFETCH(QString, title);
        QFETCH(QString, field);
        open(QZ_AddDeviceViewController::Edit);
        QWidget *label = child<QLabel>(qPrintable(title));
        QTRY_VERIFY(label->isVisible());
        WindowInput::tap(label);
        // The window's own focusWidget is asked, not the application's, so the test does not
        // depend on the window being the active one.
        QCOMPARE(mWindow->focusWidget(), child(qPrintable(field)));
    }

    // The head shows with rounded corners.
    void theHeadHasRoundedCorners()
    {
        open(QZ_AddDeviceViewController::Edit);
        takePhoto();
        // The corner must be transparent, while the middle of the top edge and the centre keep the
        // photo's colour: only the corners are cut, and the photo still reaches the edge.
        const QImage shown = child<QLabel>("mHeadImgview")->pixmap().toImage();
        QCOMPARE(shown.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(shown.pixelColor(shown.width() / 2, 0), QColor(Qt::darkCyan));
        QCOMPARE(shown.pixelColor(shown.rect().center()), QColor(Qt::darkCyan));
    }

    void backInAddModeThenCancelLeavesWithoutSending()
    {
        open(QZ_AddDeviceViewController::Add);
        mScreen->naviBackBtnAction();
        const auto alerts = mWindow->findChildren<QZ_CustomTitleAlertView *>();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->tag(), int(QZ_AddDeviceViewController::kBackTag));
        // Button 0 is the cancel button, and the form is left all the same, after a delay. One
        // millisecond before the delay ends the flow must still be up, and with the last one it
        // closes.
        alerts.first()->buttons().at(0)->click();
        QZ_Timing::advance(QZ_AddDeviceViewController::kBackDelayMsecs - 1);
        QVERIFY(mFlow && mFlow->isPresented());
        QZ_Timing::advance(1);
        QVERIFY(!mFlow || !mFlow->isPresented());
    }

    void imeiFieldTakesFifteenDigitsOnly()
    {
        open(QZ_AddDeviceViewController::Add);
        QLineEdit *imei = child("mImeiField");
        imei->setFocus();
        // The letter is dropped and the remaining 17 digits are cut after the 15th, so the final
        // 99 is lost. The letter does not use up a place.
        QTest::keyClicks(imei, "86a000000000005299");
        QCOMPARE(imei->text(), QString("860000000000052"));
    }
};

QZ_TEST_REGISTER(TstWatchProfileForm)
#include "tst_watchprofileform.moc"
