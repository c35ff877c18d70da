/*
 * Checks the step that turns the form's raw texts into the record to be sent, called directly
 * without a screen or server. getInputDic receives the form, the watch's present record and the
 * list of known devices, and returns either a problem text with an empty record or a record with
 * an empty problem. The large table covers the refusals and the rules for the previous number and
 * the portrait; the two tests after it cover cutting the name and leaving fields blank.
 */
#include "QZTest.h"
#include "QZ_WearerInputForm.h"

namespace {
const QString kWearerImei = QStringLiteral("860000000000011");
// The old values that an edit is compared with: the guardian's number and portrait 1.
const QVariantMap kWearerRecord{{"imei", kWearerImei}, {"wearName", "小明"}, {"userMobile", "13800000000"},
                                {"relationShipPic", 1}, {"avatarFn", ""}};
// The list holds the edited watch itself as well as another one, so the check for a name in use
// must leave out the watch's own entry.
const QVariantList kDevices{kWearerRecord, QVariantMap{{"imei", "860000000000029"}, {"wearName", "小红"}}};
} // namespace

// The wearer profile built from the watch screen's form: each check in its turn, and the guardian's
// previous number sent only when the family numbers must follow a change.
class TstWearerInputForm : public QObject {
    Q_OBJECT

private slots:
    // Mode 0 is add and 2 is edit. A refused row breaks one rule and keeps the other inputs valid,
    // so its message can come from that rule alone.
    void getInputDic_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("userMobile");
        QTest::addColumn<QString>("imei");
        QTest::addColumn<int>("picId");
        QTest::addColumn<QString>("imageName");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QVariant>("prevUserMobile"); // invalid: not sent
        QTest::addColumn<int>("sentPicId");

        const QString user = "13800000000";
        QTest::newRow("add: another watch's name") << 0 << "小红" << "12" << user << kWearerImei << 1 << "" << "该昵称已经存在" << QVariant() << 0;
        QTest::newRow("edit: the watch's own name") << 2 << "小明" << "12" << user << kWearerImei << 1 << "" << "" << QVariant() << 1;
        QTest::newRow("empty name") << 0 << "" << "12" << user << kWearerImei << 1 << "" << "请输入名称" << QVariant() << 0;
        QTest::newRow("watch number of one digit") << 0 << "小刚" << "1" << user << kWearerImei << 1 << "" << "请输入正确的手表电话号码" << QVariant() << 0;
        // Together with the row above this fixes the limit: two digits are enough for a watch
        // number, one is not.
        QTest::newRow("watch number of two digits") << 0 << "小刚" << "12" << user << "860000000000052" << 1 << "" << "" << QVariant() << 1;
        QTest::newRow("guardian number of one digit") << 0 << "小刚" << "12" << "1" << kWearerImei << 1 << "" << "请输入正确的本机电话号码" << QVariant() << 0;
        QTest::newRow("IMEI of 14 digits") << 0 << "小刚" << "12" << user << "86000000000005" << 1 << "" << "请输入手表的15位IMEI号码" << QVariant() << 0;
        QTest::newRow("add: a new number sends no previous one") << 0 << "小刚" << "12" << "13911112222" << "860000000000052" << 1 << "" << "" << QVariant() << 1;
        QTest::newRow("edit: nothing changed") << 2 << "小明" << "12" << user << kWearerImei << 1 << "" << "" << QVariant() << 1;
        QTest::newRow("edit: the guardian number changed") << 2 << "小明" << "12" << "13911112222" << kWearerImei << 1 << "" << "" << QVariant(user) << 1;
        // The guardian's number is the same, yet it is sent as the previous one, because the
        // portrait went from 1 to 3.
        QTest::newRow("edit: the picture changed") << 2 << "小明" << "12" << user << kWearerImei << 3 << "" << "" << QVariant(user) << 3;
        // In add mode there is no record to take the old number from, so the key is present with
        // an empty text. A custom portrait also sends picture 11 instead of the chosen 1.
        QTest::newRow("add: custom portrait gives an empty previous number") << 0 << "小刚" << "12" << "13911112222" << "860000000000052" << 1 << "a1.png" << "" << QVariant(QString()) << 11;
        // Sending 11 in place of the recorded 1 does not count as a changed picture here, so
        // unlike the row with portrait 3 no previous number goes along.
        QTest::newRow("edit: custom portrait, same number") << 2 << "小明" << "12" << user << kWearerImei << 1 << "a1.png" << "" << QVariant() << 11;
    }
    void getInputDic()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, userMobile);
        QFETCH(QString, imei);
        QFETCH(int, picId);
        QFETCH(QString, imageName);
        QFETCH(QString, problem);
        QFETCH(QVariant, prevUserMobile);
        QFETCH(int, sentPicId);

        QZ_WearerForm form;
        form.mode = mode;
        form.name = name;
        form.mobile = mobile;
        form.userMobile = userMobile;
        form.imei = imei;
        form.relationShipId = 2;
        form.relationPicId = picId;
        form.imageName = imageName;
        // In add mode the record stays empty until the bind.
        const QZ_WearerInputForm::Result result = QZ_WearerInputForm::getInputDic(form, mode == 0 ? QVariantMap() : kWearerRecord, kDevices);
        QCOMPARE(result.problem, problem);
        // A refused form must not leave a half-filled record that a caller could send.
        if (!problem.isEmpty()) {
            QVERIFY(result.record.isEmpty());
            return;
        }
        // Presence and value are checked apart. QVariant(QString()) is valid though empty, so the
        // table can tell an empty previous number from one that is not sent.
        QCOMPARE(result.record.contains("prevUserMobile"), prevUserMobile.isValid());
        if (prevUserMobile.isValid())
            QCOMPARE(result.record.value("prevUserMobile").toString(), prevUserMobile.toString());
        QCOMPARE(result.record.value("relationShipPic").toInt(), sentPicId);
        QCOMPARE(result.record.value("relationShip").toInt(), 2); // the relation chosen, even under a custom portrait
        // The key appears with a custom portrait and is otherwise missing, not sent empty.
        QCOMPARE(result.record.contains("avatarFn"), !imageName.isEmpty());
        QCOMPARE(result.record.value("markPicID").toInt(), 0);
    }

    void nameIsCutToTheLimitBeforeTheChecks()
    {
        QZ_WearerForm form;
        // Seven characters, of which the first five remain. A name that is too long is shortened
        // without a message.
        form.name = "小明同学在这里";
        form.mobile = "12";
        form.userMobile = "12";
        form.imei = "860000000000052";
        const QZ_WearerInputForm::Result result = QZ_WearerInputForm::getInputDic(form, {}, {});
        QCOMPARE(result.record.value("wearName").toString(), QString("小明同学在"));
    }

    void untouchedFieldsAreSentAsZeroAndNoBirthday()
    {
        QZ_WearerForm form;
        form.name = "小刚";
        form.mobile = "12";
        form.userMobile = "12";
        form.imei = "860000000000052";
        // An empty height becomes 0, while a weight with a decimal keeps its fraction. The
        // birthday was not set at all, and its key is left out instead of being sent empty.
        form.height = "";
        form.weight = "25.5";
        const QVariantMap record = QZ_WearerInputForm::getInputDic(form, {}, {}).record;
        QCOMPARE(record.value("height").toFloat(), 0.0f);
        QCOMPARE(record.value("weight").toFloat(), 25.5f);
        QVERIFY(!record.contains("birthDay"));
        QVERIFY(!record.contains("relationshipName"));
    }
};

QZ_TEST_REGISTER(TstWearerInputForm)
#include "tst_wearerinputform.moc"
