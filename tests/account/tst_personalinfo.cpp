/*
 * Shows the personal information screen for a login set by hand and checks what it displays, what
 * it posts to the simulated account service and what then stands in the demo world's profile.
 * open() waits for the profile read, so a test starts with exactly one post received. From there
 * the tests edit and save, go back, or move on to the number change screen, whose result returns
 * to the first screen. posted() picks the posts by kind: 8 saves the profile and 4 changes the
 * number. Delays run on QZ_Timing's virtual clock, which the tests advance themselves.
 */
#include "AccountServicesWorld.h"
#include "QZTest.h"
#include "QZ_GlobalData.h"
#include "QZ_ModifyTeleNumViewController.h"
#include "QZ_PersonalInfoViewController.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "WindowInput.h"

#include <QJsonDocument>
#include <QLabel>

namespace {
const QString kGuardianPhone = QStringLiteral("13800000000");
const QString kChangedPhone = QStringLiteral("13800000009");
} // namespace

// Personal information and the mobile number change against the simulated account service, which
// answers from the demo world's profile of the guardian.
class TstPersonalInfo : public QObject {
    Q_OBJECT

    AccountServicesWorld mWorld;
    // A guarded pointer, because a successful save or a confirmed way back takes the screen off
    // the flow, and it would otherwise dangle once the screen is deleted.
    QPointer<QZ_PersonalInfoViewController> mScreen;

    // The screen pushed for the logged-in demo guardian, its profile read.
    // A scripted read reply stands in for the world's profile.
    void open(int edition = QZ_SystemConfig::kEditionMain, const QByteArray &readReply = {})
    {
        mWorld.setUp(edition);
        // The reply has to be scripted before the screen is pushed, since opening it sends the
        // read.
        if (!readReply.isEmpty())
            mWorld.account.scriptRawReply(3, readReply);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // The login state must be there before the screen exists, because the screen shows the
        // user name from it.
        data->setMLoginSuccess(true);
        data->setMLoginUidStr(QStringLiteral("10001"));
        data->setMUserNameStr(kGuardianPhone);
        mScreen = new QZ_PersonalInfoViewController;
        mWorld.flow->pushViewController(mScreen);
        // The post is awaited first; with nothing sent yet, the busy count could be zero too
        // early.
        QTRY_COMPARE(mWorld.account.received().size(), 1);
        QTRY_COMPARE(mWorld.notifier.visibleBusyCount(), 0);
    }

    QLineEdit *field(const char *name) const { return AccountServicesWorld::field(mScreen, name); }
    QString number() const { return mScreen->findChild<QLabel *>("mTeleNumberLb")->text(); }
    // Null while the right side of the bar is empty. save() and the tests use the result
    // unchecked, so they need the screen open.
    QPushButton *editButton() const
    {
        const QList<QWidget *> items = mScreen->rightBarItems();
        return items.isEmpty() ? nullptr : items.first()->findChild<QPushButton *>("naviRightBtn");
    }

    // Keeps the order of arrival, so the first element is the earliest post with this opt.
    QList<AccountServiceSimulator::Received> posted(int opt) const
    {
        QList<AccountServiceSimulator::Received> posts;
        for (const auto &post : mWorld.account.received())
            if (post.opt() == opt)
                posts << post;
        return posts;
    }

    // Text that is no JSON object gives an empty object, whose values are undefined and equal to
    // no expected string.
    static QJsonObject info(const AccountServiceSimulator::Received &post)
    {
        return QJsonDocument::fromJson(post.infoText).object();
    }

    // The same button first enters edit mode and then saves, so this must be called in view mode;
    // from edit mode the first click would already save.
    void save(const QString &nickname, const QString &email)
    {
        editButton()->click();
        field("mNickTF")->setText(nickname);
        field("mEmailTF")->setText(email);
        editButton()->click();
    }

    // Null when the click did not bring the number change screen to the top.
    QZ_ModifyTeleNumViewController *openNumberChange()
    {
        QTest::mouseClick(mScreen->findChild<QPushButton *>("mTelephoneBtn"), Qt::LeftButton);
        return qobject_cast<QZ_ModifyTeleNumViewController *>(mWorld.top());
    }

    // The field's foot as drawn: true when a line of the accent colour runs under its text.
    static bool underlined(QLineEdit *field)
    {
        // Renders the field to an image and looks at the middle column of its last three rows, for
        // a height of 30 the rows 27 to 29. The colour has to match exactly, so a blended or
        // slightly different line does not count.
        const QImage drawn = field->grab().toImage();
        const QColor accent = QZ_ViewStyle::accentColor();
        for (int y = drawn.height() - 3; y < drawn.height(); ++y) {
            if (drawn.pixelColor(drawn.width() / 2, y).rgb() == accent.rgb())
                return true;
        }
        return false;
    }

private slots:
    // Edit mode shows what can be typed in (the nickname and the e-mail address, underlined in
    // the accent colour) apart from what cannot (the user name, the QQ number), which view mode
    // shows alike.
    void editModeUnderlinesWhatCanBeTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typed");
        QTest::newRow("nickname") << QStringLiteral("mNickTF") << true;
        QTest::newRow("e-mail") << QStringLiteral("mEmailTF") << true;
        QTest::newRow("user name") << QStringLiteral("mUserNameTF") << false;
        QTest::newRow("QQ number") << QStringLiteral("mQQNumTF") << false;
    }
    void editModeUnderlinesWhatCanBeTyped()
    {
        QFETCH(QString, name);
        QFETCH(bool, typed);
        open();
        QLineEdit *shown = field(name.toLatin1().constData());
        // In view mode no field has the line, neither those that can be edited later nor the
        // others.
        QVERIFY(!underlined(shown));
        WindowInput::tap(editButton());
        // The negation applies to isReadOnly() first, so this reads: can be typed in, exactly when
        // the row says so.
        QVERIFY(!shown->isReadOnly() == typed);
        QCOMPARE(underlined(shown), typed);
    }

    void initTestCase() { QVERIFY(mWorld.start()); }
    void cleanup() { mWorld.tearDown(); }

    void profileFillsTheFields_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: the world's profile
        QTest::addColumn<QStringList>("shown"); // user name, nickname, e-mail, QQ, number
        QTest::newRow("the world's") << QByteArray()
                                     << QStringList{kGuardianPhone, "小明爸爸", "xiaoming.dad@example.com", "10001001", kGuardianPhone};
        // A number is not turned into text: qq 12345 leaves the field empty, while the string
        // "12345" in the rows below is shown. A wrong type costs that one field and not the rest.
        QTest::newRow("a numeric qq: only QQ empty")
            << QByteArray(R"({"ret":0,"data":{"name":"N","email":"a@b.cn","qq":12345,"phone":"13900000000"}})")
            << QStringList{kGuardianPhone, "N", "a@b.cn", "", "13900000000"};
        QTest::newRow("a null name: only the nickname empty")
            << QByteArray(R"({"ret":0,"data":{"name":null,"email":"a@b.cn","qq":"12345","phone":"13900000000"}})")
            << QStringList{kGuardianPhone, "", "a@b.cn", "12345", "13900000000"};
        QTest::newRow("a listed phone: only the number empty")
            << QByteArray(R"({"ret":0,"data":{"name":"N","email":"a@b.cn","qq":"12345","phone":["1"]}})")
            << QStringList{kGuardianPhone, "N", "a@b.cn", "12345", ""};
        // Even the user name stays empty here, so it is filled in with the profile and not before.
        // Its text is still the login's: the rows above show it unchanged beside another phone
        // number.
        QTest::newRow("data not a record: nothing filled")
            << QByteArray(R"({"ret":0,"data":"none"})") << QStringList{"", "", "", "", ""};
    }

    void profileFillsTheFields()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, shown);
        open(QZ_SystemConfig::kEditionMain, reply);
        // The extra brackets keep the commas inside the braces from being taken as separate macro
        // arguments.
        QCOMPARE((QStringList{field("mUserNameTF")->text(), field("mNickTF")->text(), field("mEmailTF")->text(),
                                  field("mQQNumTF")->text(), number()}),
                     shown);
        for (const char *name : {"mUserNameTF", "mNickTF", "mEmailTF", "mQQNumTF"})
            QVERIFY2(field(name)->isReadOnly(), name);
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("alert");
        // The other field is valid in the first two rows, so the alert can come just from the
        // empty one.
        QTest::newRow("empty nickname") << "" << "a@b.cn" << "请输入昵称";
        QTest::newRow("empty e-mail") << "N" << "" << "请输入合法的邮箱";
        QTest::newRow("no domain") << "N" << "someone@" << "请输入合法的邮箱";
    }

    void saveChecks()
    {
        QFETCH(QString, nickname);
        QFETCH(QString, email);
        open();
        save(nickname, email);
        QTEST(mWorld.shown("alert").join('/'), "alert");
        // After a refused save the screen stays in edit mode with the fields open, and nothing has
        // been posted.
        QVERIFY(mScreen->isEditing());
        QVERIFY(!field("mNickTF")->isReadOnly());
        QVERIFY(posted(8).isEmpty());
    }

    void saveSendsTheProfileAndCloses()
    {
        open();
        editButton()->click();
        QVERIFY(mScreen->isEditing());
        QCOMPARE(editButton()->text(), QStringLiteral("保存"));
        QVERIFY(field("mQQNumTF")->isReadOnly()); // the save has no place for it
        field("mNickTF")->setText("新昵称");
        editButton()->click();
        QTRY_COMPARE(mWorld.top(), mWorld.login.data());
        QCOMPARE(mWorld.shown("toast"), QStringList{"保存成功"});
        // value(0) gives an empty post when there is none, so a missing save fails the comparisons
        // and does not crash the test.
        const auto post = posted(8).value(0);
        QCOMPARE(post.field("name"), QStringLiteral("新昵称"));
        // The number goes along with the save although it was not edited; it is the one the
        // profile read brought.
        QCOMPARE(info(post).value("phone").toString(), kGuardianPhone);
        QCOMPARE(mWorld.server.world().account(kGuardianPhone)->profile.value("name").toString(), QStringLiteral("新昵称"));
    }

    void backInEditModeAndCancelLeavesUnsaved()
    {
        open();
        editButton()->click();
        field("mNickTF")->setText("不保存");
        mScreen->naviBackBtnAction();
        const auto question = mWorld.notifier.shownOfKind("alert").value(0);
        QCOMPARE(question.title, QString());
        QCOMPARE(question.text, QStringLiteral("是否保存修改?"));
        QCOMPARE(question.buttons, (QStringList{"取消", "确定"}));
        // Button 0 is the first of the two, 取消. It declines the saving and not the leaving: the
        // screen still closes, without a post.
        QVERIFY(mWorld.notifier.pressAlertButton(0));
        // The screen closes 250 ms after the answer: at 249 it is still on top, and one more
        // millisecond takes it away.
        QZ_Timing::advance(249);
        QCOMPARE(mWorld.top(), mScreen.data());
        QZ_Timing::advance(1);
        QCOMPARE(mWorld.top(), mWorld.login.data());
        QVERIFY(posted(8).isEmpty());
    }

    void overseaHidesTheNumberAndSendsItEmpty()
    {
        open(QZ_SystemConfig::kEditionOversea);
        // isVisibleTo() asks whether the view would be seen if the screen were, so the result does
        // not depend on the window being shown.
        QVERIFY(!mScreen->findChild<QWidget *>("mBottomBaseView")->isVisibleTo(mScreen));
        save("N", "a@b.cn");
        QTRY_COMPARE(posted(8).size(), 1);
        // Compared as a JSON value, an empty string must really be there; a missing key would give
        // an undefined value and fail.
        QCOMPARE(info(posted(8).first()).value("phone"), QJsonValue(""));
    }

    void numberChecks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("button");
        // Both buttons check the number, and 10 and 12 digits lie on either side of the 11 of a
        // valid one, which makes four rows.
        for (const char *button : {"mAuthCodeBtn", "mCommitBtn"}) {
            QTest::addRow("10 digits, %s", button) << "1380000000" << button;
            QTest::addRow("12 digits, %s", button) << "138000000099" << button;
        }
    }

    void numberChecks()
    {
        QFETCH(QString, number);
        QFETCH(QString, button);
        open();
        QZ_ModifyTeleNumViewController *change = openNumberChange();
        QVERIFY(change);
        AccountServicesWorld::field(change, "mNewNumTF")->setText(number);
        // A code is filled in as well, so that the number is the one thing wrong when the commit
        // button is pressed.
        AccountServicesWorld::field(change, "mAuthCodeTF")->setText("527364");
        QTest::mouseClick(AccountServicesWorld::button(change, qPrintable(button)), Qt::LeftButton);
        QCOMPARE(mWorld.shown("alert"), QStringList{"请输入正确的手机号码"});
        QCOMPARE(mWorld.account.received().size(), 1); // the profile's read alone
    }

    void codeButtonCountsDownOnVirtualTime()
    {
        open();
        QZ_ModifyTeleNumViewController *change = openNumberChange();
        QPushButton *code = AccountServicesWorld::button(change, "mAuthCodeBtn");
        QCOMPARE(code->text(), QStringLiteral("点击获取验证码"));
        AccountServicesWorld::field(change, "mNewNumTF")->setText(kChangedPhone);
        QTest::mouseClick(code, Qt::LeftButton);
        // The count begins after the service has answered, so its start is awaited in real time;
        // from here on the virtual clock drives it.
        QTRY_COMPARE(code->text(), QStringLiteral("60s"));
        QCOMPARE(mWorld.shown("toast"), QStringList{"验证码已发送"});
        QCOMPARE(mWorld.account.profiles()->changeCode(kChangedPhone), QStringLiteral("527364"));
        QVERIFY(!code->isEnabled());
        QZ_Timing::advance(1000);
        QCOMPARE(code->text(), QStringLiteral("59s"));
        // One second has passed and 59s is shown; 58 more bring it to 1s with the button still
        // disabled. The next second, the 60th, restores the text and enables it.
        QZ_Timing::advance(58000);
        QCOMPARE(code->text(), QStringLiteral("1s"));
        QVERIFY(!code->isEnabled());
        QZ_Timing::advance(1000);
        QCOMPARE(code->text(), QStringLiteral("点击获取验证码"));
        QVERIFY(code->isEnabled());

        // Leaving the screen mid-count and coming back finds the button ready.
        QTest::mouseClick(code, Qt::LeftButton);
        QTRY_COMPARE(code->text(), QStringLiteral("60s"));
        QZ_Timing::advance(5000);
        // Another screen on top and off again makes the number change screen leave and return
        // while its count stands at about 55s.
        mWorld.flow->pushViewController(new QZ_BaseViewController);
        mWorld.flow->popViewController();
        QCOMPARE(mWorld.top(), change);
        QCOMPARE(code->text(), QStringLiteral("点击获取验证码"));
        QVERIFY(code->isEnabled());
        // A full minute more shows that the old count was stopped and does not write into the
        // button again.
        QZ_Timing::advance(60000);
        QCOMPARE(code->text(), QStringLiteral("点击获取验证码"));
    }

    void changedNumberIsShownAndSaved()
    {
        open();
        QZ_ModifyTeleNumViewController *change = openNumberChange();
        QCOMPARE(AccountServicesWorld::field(change, "mOriginalNumTF")->text(), kGuardianPhone);
        AccountServicesWorld::field(change, "mNewNumTF")->setText(kChangedPhone);
        QTest::mouseClick(AccountServicesWorld::button(change, "mAuthCodeBtn"), Qt::LeftButton);
        // Waits until the service has a code for the new number; reading it straight after the
        // click could give an empty text.
        QTRY_VERIFY(!mWorld.account.profiles()->changeCode(kChangedPhone).isEmpty());
        AccountServicesWorld::field(change, "mAuthCodeTF")->setText(mWorld.account.profiles()->changeCode(kChangedPhone));
        QTest::mouseClick(AccountServicesWorld::button(change, "mCommitBtn"), Qt::LeftButton);
        QTRY_COMPARE(mWorld.top(), mScreen.data());
        QCOMPARE(mWorld.shown("toast").last(), QStringLiteral("手机号修改成功"));
        // The first screen shows the new number on return, although its own profile read brought
        // the old one.
        QCOMPARE(number(), kChangedPhone);
        // The account is still found under the old number: the change touches the profile's phone
        // and not the login name.
        QCOMPARE(mWorld.server.world().account(kGuardianPhone)->profile.value("phone").toString(), kChangedPhone);

        save("N", "a@b.cn");
        QTRY_COMPARE(posted(8).size(), 1);
        // The save has to carry the changed number; sending the one read at the start would undo
        // the change.
        QCOMPARE(info(posted(8).first()).value("phone").toString(), kChangedPhone);
    }

    void confirmWithoutAskingSendsAsTyped()
    {
        open();
        // Built by hand and not through openNumberChange(), so that the old number can be empty.
        auto *change = new QZ_ModifyTeleNumViewController;
        change->setMOldPhoneStr(QString()); // the profile had no number
        mWorld.flow->pushViewController(change);
        AccountServicesWorld::field(change, "mNewNumTF")->setText(kChangedPhone);
        // No code was asked for. The phone sends what was typed all the same, and the refusal
        // comes from the service.
        AccountServicesWorld::field(change, "mAuthCodeTF")->setText("111111");
        QTest::mouseClick(AccountServicesWorld::button(change, "mCommitBtn"), Qt::LeftButton);
        QTRY_COMPARE(posted(4).size(), 1);
        const auto post = posted(4).first();
        // The post's phone is the old number, here empty; the new one was entered above as
        // 13800000009.
        QCOMPARE(post.field("phone"), QString());
        QCOMPARE(info(post).value("phone"), QJsonValue(""));
        QCOMPARE(post.field("captcha"), QStringLiteral("111111"));
        QTRY_COMPARE(mWorld.shown("alert"), QStringList{"验证码错误"});
        // After the refusal the screen stays open, so the user can correct the code.
        QCOMPARE(mWorld.top(), change);
    }
};

QZ_TEST_REGISTER(TstPersonalInfo)
#include "tst_personalinfo.moc"
