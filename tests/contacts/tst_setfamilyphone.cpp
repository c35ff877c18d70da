/*
 * Exercises the screen with eight phone slots by typing, clearing, saving and leaving, and follows
 * the numbers in both directions. Outwards they go from the fields through mNewInputArray into the
 * S_FN body, and after the answer into the cache of QZ_GlobalData; inwards they come with the
 * R_Q_FN answer or a P_FN push. openSlots() has to run first in a case, as field(), typeInto() and
 * clear() work on the screen it stores. Rows count from 0 in the code, while the labels and the
 * sent "no" count from 1.
 */
#include "FamilyNumbersFixture.h"
#include "QZ_FamilyPhoneViewCell.h"
#include "QZ_SetFamilyPhoneViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

// The old eight family-number slots of the current watch (the vq18w), as the settings hub opens
// them: typed, cleared and saved through the simulator, with the refusals and the questions.
class TstSetFamilyPhone : public QObject {
    Q_OBJECT
    FamilyNumbersFixture f;
    QString imei;
    QPointer<QZ_SetFamilyPhoneViewController> slotsScreen;

    // Opened without a watch, after its own query was answered.
    QZ_SetFamilyPhoneViewController *openSlots()
    {
        // waitForRead() takes a total count. Starting from the answers read so far makes it wait
        // for the one that belongs to this opening.
        const int before = int(f.app.readWords.count("R_Q_FN"));
        slotsScreen = f.open<QZ_SetFamilyPhoneViewController>("QZ_SetFamilyPhoneViewController", {});
        f.app.waitForRead("R_Q_FN", before + 1);
        return slotsScreen;
    }
    QLineEdit *field(int row) const { return slotsScreen->cellForRow(row)->mPhoneFiled(); }
    // Scrolls first, because a tap can only hit a row inside the visible part of the table. The
    // old number is erased after the tap has given the field the focus; otherwise the new digits
    // would join it.
    void typeInto(int row, const QString &text)
    {
        slotsScreen->mFamilyTableview()->ensureWidgetVisible(slotsScreen->cellForRow(row));
        WindowInput::tap(field(row));
        FamilyNumbersFixture::eraseAll();
        FamilyNumbersFixture::type(text);
    }
    // Uses the row's delete button and not the keyboard, which leaves an empty string in the slot.
    void clear(int row)
    {
        slotsScreen->mFamilyTableview()->ensureWidgetVisible(slotsScreen->cellForRow(row));
        WindowInput::tap(slotsScreen->cellForRow(row)->mDeleteBtn());
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init()
    {
        QVERIFY(f.setUp());
        const QVariantMap vq18w = FamilyNumbersFixture::watchOf("vq18w");
        imei = vq18w.value("imei").toString();
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq18w);
    }
    void cleanup() { f.tearDown(); }

    void eightSlotsOfTheWatch()
    {
        openSlots();
        // Comparing the whole list also proves that a single query was sent.
        QCOMPARE(f.bodiesOf("Q_FN"), (QVariantList{QVariantMap{{"imei", imei}}}));
        // The watch has three numbers; the other slots are filled up with empty strings so that
        // there are always eight.
        QCOMPARE(slotsScreen->mNewInputArray(),
                 (QStringList{"13800000000", "13800000002", "13800000003", "", "", "", "", ""}));
        for (int row = 0; row < 8; ++row) {
            // Row 0 is labelled *1 and row 7 *8. The first three labels are orange, the rest blue.
            QCOMPARE(slotsScreen->cellForRow(row)->mStarLabel()->text(), QString("*%1").arg(row + 1));
            QVERIFY(slotsScreen->cellForRow(row)->mStarLabel()->styleSheet().contains(row < 3 ? "#fe6d0f" : "#0994ff"));
        }
        QVERIFY(!slotsScreen->cellForRow(8));
    }

    void saveRefusals_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // Row 1 already holds 13800000002, so typing it into row 4 makes two slots equal.
        QTest::newRow("equal numbers") << 4 << "13800000002" << "手机号码不能重复";
        QTest::newRow("one character") << 5 << "7" << "请输入正确的手机号码";
    }
    void saveRefusals()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        openSlots();
        typeInto(row, typed);
        FamilyNumbersFixture::tapSave(slotsScreen);
        // Alerts are noted as title|message. The questions further down have no title and so begin
        // with the bar.
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|" + refusal});
        QTest::qWait(50); // nothing leaves afterwards either
        QCOMPARE(f.app.server.countOf("S_FN"), 0);
    }

    void savedSlotsRoundTrip()
    {
        openSlots();
        typeInto(3, "13900000004");
        clear(0);
        FamilyNumbersFixture::tapSave(slotsScreen);
        QVERIFY(f.app.server.waitForWord("S_FN"));
        const QVariantList sent = f.bodiesOf("S_FN").constFirst().toMap().value("fns").toList();
        QCOMPARE(sent.size(), 8);
        // A cleared slot is sent with an empty mobile and keeps its place. Row 3 travels as no
        // "4", since the numbers start at 1.
        QCOMPARE(sent.at(0).toMap(), (QVariantMap{{"no", "1"}, {"mobile", ""}}));
        QCOMPARE(sent.at(3).toMap(), (QVariantMap{{"no", "4"}, {"mobile", "13900000004"}}));
        QVERIFY(f.app.waitForRead("R_S_FN"));
        QCOMPARE(FamilyNumbersFixture::toastsIn(slotsScreen), QStringList{"saved"}); // the server's own text
        // The screen closes by itself this long after a successful save.
        QZ_Timing::advance(QZ_SetFamilyPhoneViewController::kCloseDelayMsecs);
        QCOMPARE(f.depth(), 1);
        // Read after the screen has closed: the saved numbers must outlast it in the shared cache.
        const QVariantList cached = QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei(imei).toList();
        QCOMPARE(cached.size(), 8);
        QCOMPARE(cached.at(3).toMap().value("mobile").toString(), QString("13900000004"));
    }

    void clearingAllAsksFirst_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("确定 sends eight empty slots") << 1;
        QTest::newRow("取消 sends nothing") << 0;
    }
    void clearingAllAsksFirst()
    {
        QFETCH(int, button);
        openSlots();
        // Three rows are enough, as the watch's other five slots are empty from the start.
        for (int row = 0; row < 3; ++row)
            clear(row);
        FamilyNumbersFixture::tapSave(slotsScreen);
        QCOMPARE(f.app.alertTexts(), QStringList{"|确定清空亲情号码吗?"});
        QVERIFY(f.app.notifier.pressAlertButton(button));
        if (button == 0) {
            QTest::qWait(50);
            QCOMPARE(f.app.server.countOf("S_FN"), 0);
            QCOMPARE(f.depth(), 2);
            return;
        }
        QVERIFY(f.app.server.waitForWord("S_FN"));
        QVariantList expected;
        // Builds {"no": "1", "mobile": ""} up to "8". The number is sent as text.
        for (int n = 1; n <= 8; ++n)
            expected << QVariantMap{{"no", QString::number(n)}, {"mobile", ""}};
        QCOMPARE(f.bodiesOf("S_FN").constFirst().toMap().value("fns").toList(), expected);
    }

    // In the last row slot 1 was cleared but not saved. The push must not bring a number back into
    // it, so the expected value is the empty string.
    void pushesOfThisWatchOnlyAndNotOverEdits_data()
    {
        QTest::addColumn<bool>("otherWatch");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("firstSlot");
        QTest::newRow("this watch") << false << false << "13700000001";
        QTest::newRow("another watch") << true << false << "13800000000";
        QTest::newRow("this watch while edited") << false << true << "";
    }
    void pushesOfThisWatchOnlyAndNotOverEdits()
    {
        QFETCH(bool, otherWatch);
        QFETCH(bool, edited);
        QFETCH(QString, firstSlot);
        openSlots();
        if (edited)
            clear(0);
        const QString pushed = otherWatch ? FamilyNumbersFixture::watchOf("vq71").value("imei").toString() : imei;
        // The simulator's numbers are replaced first and then pushed. Here "no" is the integer 1,
        // unlike the text the screen sends, and the first slot has to be filled from it all the
        // same.
        f.app.simulation->peoplePlaces().setFamilyNumbers(pushed, {QVariantMap{{"no", 1}, {"mobile", "13700000001"}}});
        const int before = int(f.app.readWords.count("P_FN"));
        f.app.simulation->peoplePlaces().pushFamilyNumbers(pushed);
        // Even a push for another watch is read by the client. Waiting for it ensures that an
        // unchanged slot means ignored and not merely late.
        QVERIFY(f.app.waitForRead("P_FN", before + 1));
        // The stored input and the visible field are separate, so both are compared.
        QCOMPARE(slotsScreen->mNewInputArray().constFirst(), firstSlot);
        QCOMPARE(field(0)->text(), firstSlot);
    }

    void leavingWithChangesAsks_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("button");
        QTest::newRow("取消 closes 0.3 s later") << false << 0;
        QTest::newRow("offline, 确定 keeps the screen") << true << 1;
    }
    void leavingWithChangesAsks()
    {
        QFETCH(bool, offline);
        QFETCH(int, button);
        openSlots();
        clear(1);
        // Comes after openSlots(), whose query still needs the connection.
        if (offline)
            QZ_Reachability::shared()->setForcedReachable(false);
        FamilyNumbersFixture::tapBack(slotsScreen);
        QCOMPARE(f.app.alertTexts(), QStringList{"|是否保存修改?"});
        QVERIFY(f.app.notifier.pressAlertButton(button));
        // One millisecond before the delay ends the screen is still there in both rows. The next
        // one closes it after 取消, while offline it stays and a toast gives the reason.
        QZ_Timing::advance(QZ_SetFamilyPhoneViewController::kCloseDelayMsecs - 1);
        QCOMPARE(f.depth(), 2);
        QZ_Timing::advance(1);
        QCOMPARE(f.depth(), offline ? 2 : 1);
        if (offline)
            QCOMPARE(f.app.notifier.textsOfKind("toast"), QStringList{"网络连接不可用,请检查设置"});
    }

    void tableShortensWhileTheKeyboardIsUp()
    {
        openSlots();
        const int full = slotsScreen->height();
        // Without a keyboard the table fills the screen's whole height, which is the reference for
        // both checks below.
        QCOMPARE(slotsScreen->mFamilyTableview()->height(), full);
        WindowInput::tap(field(2));
        QCOMPARE(slotsScreen->mFamilyTableview()->height(), full - QZ_SetFamilyPhoneViewController::kDefaultKeyboardHeight);
        WindowInput::tap(slotsScreen->cellForRow(6)->mStarLabel()); // a tap elsewhere ends editing
        QCOMPARE(slotsScreen->mFamilyTableview()->height(), full);
    }
};

QZ_TEST_REGISTER(TstSetFamilyPhone)
#include "tst_setfamilyphone.moc"
