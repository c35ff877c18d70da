/*
 * Tests how a guardian's relation to a watch is chosen, from the section on the watch screen to
 * the screens it opens. A posted answer tells the section which relations are taken; it preselects
 * the first free one, and a tap then opens a relation picker, the contact screen or the guardian
 * information, depending on the watch and on what is known. Two ways of counting meet here:
 * relation numbers and the pickers' buttons start at 1, while the stored relation and picture ids
 * start at 0. Delays are passed by moving the clock, not by waiting.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AddDeviceViewController.h"
#include "QZ_GuardianRelationSection.h"
#include "QZ_GuardianInfoViewController.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SelectRelationViewController.h"
#include "QZ_SocketObject.h"
#include "QZ_Timing.h"
#include "WindowInput.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
// Two watches whose product and software version lead to different screens: with known relations
// the first opens the relation picker and the second the contact screen.
const QVariantMap kVq71Record{{"imei", "860000000000011"}, {"wearID", "5001"}, {"wearName", "小明"},
                              {"productId", "vq71"}, {"sVer", "VQ71_SV74_SMS_20261201"}, {"relationShip", 0},
                              {"relationShipPic", 0}, {"userMobile", "13800000000"}};
const QVariantMap kP3708Record{{"imei", "860000000000029"}, {"wearID", "5002"}, {"wearName", "小红"},
                               {"productId", "p3708"}, {"sVer", "P3708_SV10_20261201"}, {"relationShip", 1},
                               {"relationShipPic", 1}, {"userMobile", "13800000000"}};

// Builds the part of the answer that concerns relations. In the string of taken relations the
// first character stands for relation 1 and "1" means taken, so "110000" leaves relations 3 to 6
// free.
QVariantMap relationInfo(const QVariantMap &record, const QString &taken)
{
    return {{"productId", record.value("productId")}, {"sVer", record.value("sVer")}, {"relationship", taken},
            {"imei", record.value("imei")}};
}
} // namespace

// The guardian section of the watch screen and its two pickers: the first free relation from the
// relations the watch's guardians hold, which picker a tap opens, and what each answers.
class TstGuardianRelation : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> mWindow;
    // Guarded, because the screen belongs to the presented navigation and goes with the window.
    QPointer<QZ_AddDeviceViewController> mScreen;

    // The type and the record are set before the screen is presented, so it is built as an edit
    // form for that watch.
    QZ_AddDeviceViewController *openEdit(const QVariantMap &record)
    {
        mScreen = new QZ_AddDeviceViewController;
        mScreen->setMShowType(QZ_AddDeviceViewController::Edit);
        mScreen->setMDeviceInfo(record);
        (new QZ_NavigationController(mScreen))->presentIn(mWindow.get());
        return mScreen;
    }
    // Posts the answer as if it had been read from the socket, so no server is needed. The section
    // has to be open already, since the notification is not repeated.
    static void answerRelations(const QVariantMap &info)
    {
        QZ_SocketObject::postSocketReadNotification(
            {{"cmd", "R_G_TRACKER_INFO"}, {"id", 8084}, {"para", QVariantMap{{"status", "0"}, {"relationship", info}}}});
    }
    // Searches the whole window below its top widget, so a screen is found at any depth; null
    // means that it has not been opened.
    template <typename T> T *shownScreen() const { return mWindow->findChild<T *>(); }

private slots:
    void init()
    {
        QZTestWorld::reset();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
    }
    // The key window lets go of the window before it is destroyed, which also deletes the screens
    // presented in it.
    void cleanup()
    {
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
    }

    // A new watch's form offers the first relation with that relation's own portrait.
    void aNewWatchsGuardianWearsTheRelationsPortrait()
    {
        mScreen = new QZ_AddDeviceViewController;
        mScreen->setMShowType(QZ_AddDeviceViewController::Add);
        (new QZ_NavigationController(mScreen))->presentIn(mWindow.get());
        QZ_GuardianRelationSection *section = mScreen->guardianSection();
        QCOMPARE(section->mRelationShipId(), 0);
        QCOMPARE(section->mRelationPicId(), section->mRelationShipId());
        QCOMPARE(section->relationButton()->text(), QZ_Localizable::text("爸爸"));
    }

    // The first "0" in the string decides. With all six taken the choice moves on to 7, the first
    // custom relation; in "011111" the gap is at the front, so the answer is 1.
    void firstFreeRelationIsPreselected_data()
    {
        QTest::addColumn<QString>("taken");
        QTest::addColumn<int>("number");
        QTest::newRow("110000: the third") << "110000" << 3;
        QTest::newRow("111111: the first custom one") << "111111" << 7;
        QTest::newRow("011111: the first") << "011111" << 1;
    }
    void firstFreeRelationIsPreselected()
    {
        QFETCH(QString, taken);
        QFETCH(int, number);
        openEdit(kVq71Record);
        answerRelations(relationInfo(kVq71Record, taken));
        // The number starts at 1 and the ids at 0: for "110000" the section finds number 3 and
        // stores 2 as both relation and picture.
        QCOMPARE(mScreen->guardianSection()->getValidateRelationIndex(), number);
        QCOMPARE(mScreen->guardianSection()->mRelationShipId(), number - 1);
        QCOMPARE(mScreen->guardianSection()->mRelationPicId(), number - 1);
        // The string is also kept in the screen's own record of the watch.
        QCOMPARE(mScreen->mDeviceInfo().value("relationship").toString(), taken);
    }

    // Without the software version the answer is not used: the section keeps no taken relations
    // and preselects nothing. A tap then leads to the guardian information instead of the relation
    // picker.
    void informationWithoutSVerOpensTheGuardianInformation()
    {
        openEdit(kVq71Record);
        QVariantMap info = relationInfo(kVq71Record, "110000");
        info.remove("sVer");
        answerRelations(info);
        QVERIFY(mScreen->guardianSection()->mTrackerBindedRS().isEmpty());
        // Still the 0 of the record; had "110000" been used, it would be 2.
        QCOMPARE(mScreen->guardianSection()->mRelationShipId(), 0); // nothing picked
        mScreen->guardianSection()->selectRelationAction();
        QVERIFY(shownScreen<QZ_GuardianInfoViewController>());
        QVERIFY(!shownScreen<QZ_SelectRelationViewController>());
    }

    void knownInformationOpensTheRelationPicker()
    {
        openEdit(kVq71Record);
        answerRelations(relationInfo(kVq71Record, "110100"));
        mScreen->guardianSection()->selectRelationAction();
        auto *picker = shownScreen<QZ_SelectRelationViewController>();
        QVERIFY(picker);
        // "110100" has its first gap at the third place, and the picker counts from 1, so it opens
        // on 3.
        QCOMPARE(picker->mSelectIndex_(), 3); // the relation just preselected
        // Picks number 5, which comes back to the section as id 4 once it is saved.
        picker->selectRelationAction(5);
        picker->saveAction();
        QCOMPARE(mScreen->guardianSection()->mRelationShipId(), 4);
        QCOMPARE(mScreen->guardianSection()->mRelationName(), QString("外公"));
    }

    void pickerDisablesRelationsOfOthersButTheGuardiansOwn()
    {
        auto *picker = new QZ_SelectRelationViewController;
        picker->setMRelationStr("110100");
        picker->setMImeiStr(kVq71Record.value("imei").toString());
        // Id 1 is relation 2, the guardian's own. It is marked as taken in "110100" and still has
        // to stay selectable.
        picker->setMSelectedRelationId(1);
        picker->setMPreInfoDic(kVq71Record);
        (new QZ_NavigationController(picker))->presentIn(mWindow.get());
        QList<bool> enabled;
        for (int number = 1; number <= 9; ++number)
            enabled << picker->relationButton(number)->isEnabled();
        // Relations 1 and 4 are held by others and are disabled. Relation 2 is taken too, but by
        // this guardian. Relations 7 to 9 are custom ones beyond the six characters of the string
        // and are always free.
        QCOMPARE(enabled, (QList<bool>{false, true, true, false, true, true, true, true, true}));
        // The border is placed only after this delay, so its position cannot be checked sooner.
        QZ_Timing::advance(QZ_SelectRelationViewController::kEditDelayMsecs);
        // The border starts 4 pixels above and to the left of the button, whose position is mapped
        // to the picker because it may lie in a container.
        QCOMPARE(picker->selectionBorder()->geometry().topLeft(),
                 picker->relationButton(2)->mapTo(picker, QPoint(0, 0)) - QPoint(4, 4));
    }

    // A typed name is cut to four characters: the six of "小明的舅舅们" become "小明的舅". The hint that
    // stands in for a missing name is not a typed text and is answered as it is.
    void customNameIsCutToTheLimitWhenAnswered_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answered");
        QTest::newRow("typed in one piece") << "小明的舅舅们" << "小明的舅";
        // The unnamed slot shows its hint whole, and answers it as the name.
        QTest::newRow("left unnamed") << "" << "自定义2";
    }
    void customNameIsCutToTheLimitWhenAnswered()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answered);
        auto *picker = new QZ_SelectRelationViewController;
        picker->setMSelectedRelationId(7); // relation 8, a custom one
        int answeredNumber = 0;
        QString answeredTitle;
        // The answer is written to local variables, so the picker has to answer before the test
        // returns; saveAction() does so directly.
        picker->setMDelegate([&](int number, const QString &title) {
            answeredNumber = number;
            answeredTitle = title;
        });
        (new QZ_NavigationController(picker))->presentIn(mWindow.get());
        // Lets the delayed start of editing pass before the field is changed.
        QZ_Timing::advance(QZ_SelectRelationViewController::kEditDelayMsecs);
        QCOMPARE(picker->customField(8)->text(), QString());
        QCOMPARE(picker->customField(8)->placeholderText(), QString("自定义2"));
        // Text an input method commits in one piece reaches the field whole.
        picker->customField(8)->blockSignals(true);
        picker->customField(8)->setText(typed);
        picker->customField(8)->blockSignals(false);
        picker->saveAction();
        QCOMPARE(answeredNumber, 8);
        QCOMPARE(answeredTitle, answered);
    }

    // In English the unnamed custom slots are "Custom1" to "Custom3", longer than the typing limit:
    // picked and saved through the window, such a slot answers its name whole.
    void englishUnnamedCustomSlotAnswersItsWholeName_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("relation 7") << 7 << "Custom1";
        QTest::newRow("relation 8") << 8 << "Custom2";
    }
    void englishUnnamedCustomSlotAnswersItsWholeName()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        // Chosen before the picker is created, so that its hints are made in English.
        QZ_Localizable::useLanguage(QStringLiteral("en"));
        auto *picker = new QZ_SelectRelationViewController;
        picker->setMImeiStr(kVq71Record.value("imei").toString());
        picker->setMPreInfoDic(kVq71Record);
        int answeredNumber = 0;
        QString answeredTitle;
        picker->setMDelegate([&](int answered, const QString &title) {
            answeredNumber = answered;
            answeredTitle = title;
        });
        (new QZ_NavigationController(picker))->presentIn(mWindow.get());
        QZ_Timing::advance(QZ_SelectRelationViewController::kEditDelayMsecs);
        // The hint is checked first, so a wrong answer at the end points to the saving and not to
        // the translation.
        QCOMPARE(picker->customField(number)->placeholderText(), name);
        WindowInput::tap(picker->relationButton(number));
        // The first item on the right of the bar saves, so the answer is reached by taps alone.
        WindowInput::tap(picker->rightBarItems().constFirst());
        QCOMPARE(answeredNumber, number);
        QCOMPARE(answeredTitle, name);
    }

    // The contact screen answers with a picture number that starts at 1. Picture 12 with an avatar
    // is stored as 11; without an avatar there is no picture to go with it, and the ninth built-in
    // one, id 8, is used instead.
    void addContactAnswers_data()
    {
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<int>("picId");
        QTest::newRow("picId 12 with an uploaded avatar") << "a20261214.png" << 11;
        QTest::newRow("picId 12 without one: the ninth built-in picture") << "" << 8;
    }
    void addContactAnswers()
    {
        QFETCH(QString, avatar);
        QFETCH(int, picId);
        QVariantMap opened;
        // Registered before the tap, so that a plain screen opens in place of the contact screen
        // and the arguments passed to it are kept.
        QZ_ScreenFactoryTable::shared().registerNamedScreen("QZ_AddContactViewController", [&](const QVariantMap &args) {
            opened = args;
            return new QZ_BaseViewController;
        });
        openEdit(kP3708Record);
        answerRelations(relationInfo(kP3708Record, "110000"));
        mScreen->guardianSection()->selectRelationAction();
        // With "110000" the third relation is preselected, and its id 2 is passed on as it is,
        // starting at 0, unlike the number that comes back.
        QCOMPARE(opened.value("picId").toInt(), 2);
        QCOMPARE(opened.value("name").toString(), mScreen->guardianSection()->mRelationName());
        // The callback travels inside the arguments. If it were stored under another type, value()
        // would give an empty function, and calling that would throw; hence the check.
        const auto answer = opened.value("answer").value<std::function<void(const QVariantMap &)>>();
        QVERIFY(answer);
        answer({{"picId", 12}, {"name", "姑姑"}, {"avatar", avatar}});
        QCOMPARE(mScreen->guardianSection()->mRelationPicId(), picId);
        // The relation takes the same id as the picture, also when the picture has been replaced
        // by the ninth.
        QCOMPARE(mScreen->guardianSection()->mRelationShipId(), picId);
        QCOMPARE(mScreen->guardianSection()->mRelationName(), QString("姑姑"));
    }

    // Relation and picture are independent, so 2 and 5 stay apart. A negative index, as for a
    // guardian without a choice yet, falls back to 0 in both rows of buttons.
    void guardianInformationShowsAndAnswersBothIndexes_data()
    {
        QTest::addColumn<int>("relation");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("shownRelation");
        QTest::addColumn<int>("shownPicture");
        QTest::newRow("2 and 5") << 2 << 5 << 2 << 5;
        QTest::newRow("negative: the first") << -1 << -1 << 0 << 0;
    }
    void guardianInformationShowsAndAnswersBothIndexes()
    {
        QFETCH(int, relation);
        QFETCH(int, picture);
        QFETCH(int, shownRelation);
        QFETCH(int, shownPicture);
        auto *info = new QZ_GuardianInfoViewController;
        info->setMRelationShipID(relation);
        info->setMPicId(picture);
        QList<int> answered;
        info->setMDelegate([&](int r, int p) { answered = {r, p}; });
        (new QZ_NavigationController(info))->presentIn(mWindow.get());
        // All nine buttons of both kinds are checked, so a second one left marked would be found
        // too.
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(info->mRelationBtnArr().at(i)->isChecked(), i == shownRelation);
            QCOMPARE(info->mPicBtnArray().at(i)->isChecked(), i == shownPicture);
        }
        // The border reaches 5 pixels beyond the chosen picture on every side.
        QCOMPARE(info->mPicBorderView()->geometry(), info->mPicBtnArray().at(shownPicture)->geometry().adjusted(-5, -5, 5, 5));
        // Saved without a tap: the answer gives the indexes shown, so -1 and -1 come back as 0 and
        // 0.
        info->saveAction();
        QCOMPARE(answered, (QList<int>{shownRelation, shownPicture}));
    }
};

QZ_TEST_REGISTER(TstGuardianRelation)
#include "tst_guardianrelation.moc"
