/*
 * Drives the friends screen with simulated taps, drags and typing, and checks both what it shows
 * and what reaches the simulated server. A case seeds the watch's friends through open(), which
 * makes that watch current and waits for the first list; renameRow() and typeInto() then work on
 * the opened screen. Replies arrive some time after the action, so a case waits for the reply word
 * before it reads the rows or the sent bodies. The fixture is shared by the cases and is set up
 * and torn down around each one.
 */
#include "PhoneBookFixture.h"
#include "QZ_BlueBuddyTableViewCell.h"
#include "QZ_BlueBuddyViewController.h"
#include "QZ_InputBuddyNameView.h"
#include "QZ_Paths.h"
#include "QZ_SwipeDeleteRow.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The friends of the current watch (the vq71) against the simulator: rows with their badges, the
// rename pop-up, swipe removal.
class TstBlueBuddy : public QObject {
    Q_OBJECT
    PhoneBookFixture f;
    // Filled by open(), so it is empty until then; a rename must carry this value and not the
    // friend's own imei.
    QString imei;

    // The current device and the simulation's friends are set before the screen opens, so that its
    // first query already finds them. A null result means that R_Q_FRI did not arrive in time, so
    // callers check the pointer before touching a row.
    QZ_BlueBuddyViewController *open(const QVariantList &friends)
    {
        const QVariantMap vq71 = FamilyNumbersFixture::watchOf("vq71");
        imei = vq71.value("imei").toString();
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq71);
        f.app.simulation->peoplePlaces().setFriends(imei, friends);
        auto *screen = f.open<QZ_BlueBuddyViewController>("QZ_BlueBuddyViewController", {});
        if (!f.app.waitForRead("R_Q_FRI"))
            return nullptr;
        return screen;
    }
    // The imei is a fixed prefix plus the last four characters of the id, padded with zeros: id
    // 901 gives 860000000090901. Ids that agree in their last four digits would therefore share an
    // imei. An invalid name leaves the key out of the record, which differs from sending an empty
    // one.
    static QVariantMap buddy(const QVariant &id, const QVariant &name)
    {
        QVariantMap record{{"id", id}, {"imei", QString("86000000009%1").arg(id.toString().right(4), 4, QChar('0'))}};
        if (name.isValid())
            record.insert("name", name);
        return record;
    }
    // Renaming starts with a tap on the nickname itself. The wait is skipped when no pop-up
    // appeared, and the null result then fails the caller's check.
    QZ_InputBuddyNameView *renameRow(QZ_BlueBuddyViewController *screen, int row)
    {
        WindowInput::tap(screen->cellForRow(row)->mNicknameLabel());
        if (screen->mInputPopview())
            PhoneBookFixture::waitForCard(screen->mInputPopview());
        return screen->mInputPopview();
    }
    static void typeInto(QLineEdit *field, const QString &text)
    {
        // Erasing and committing take no field argument and act on the focus, so the tap has to
        // come first.
        WindowInput::tap(field);
        FamilyNumbersFixture::eraseAll(25);
        PhoneBookFixture::commitText(text);
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    // Ids 10 to 19 cover each last digit once, and the colour follows that digit modulo four. Id
    // 14 tells this apart from the whole id modulo four: digit 4 gives green, while 14 would give
    // yellow.
    void badgeColoursByTheLastDigitOfTheId()
    {
        QVariantList friends;
        for (int id = 10; id < 20; ++id)
            friends << buddy(id, QString("友%1").arg(id));
        QZ_BlueBuddyViewController *screen = open(friends);
        QVERIFY(screen);
        const QColor green(151, 223, 45), blue(0, 148, 255), yellow(252, 217, 0), red(233, 71, 54);
        const QList<QColor> expected{green, blue, yellow, red, green, blue, yellow, red, green, blue};
        for (int row = 0; row < 10; ++row)
            QCOMPARE(screen->cellForRow(row)->badgeColor(), expected.at(row));
        QVERIFY(screen->mNoFriendsLabel()->isHidden());
    }

    // A name ending in a Chinese character or an emoji shows that last character; a name ending in
    // a letter shows its first one, in upper case. Characters are counted as a reader sees them,
    // so an accent or a skin tone stays with its base.
    void namesAndBadgeLetters_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("letter");
        QTest::newRow("a name") << QVariant("小刚") << "小刚" << "刚";
        QTest::newRow("empty") << QVariant("") << "小伙伴" << "伴";
        // The invalid variant makes buddy() omit the key, while the row above sends an empty text.
        QTest::newRow("missing") << QVariant() << "小伙伴" << "伴";
        // A number is not turned into the text "5"; it falls back to the default name.
        QTest::newRow("not text") << QVariant(5) << "小伙伴" << "伴";
        QTest::newRow("a name in letters: its capital initial") << QVariant("zoe\u0308") << "zoe\u0308" << "Z";
        QTest::newRow("an initial of two code points") << QVariant("e\u0301mile") << "e\u0301mile" << "E\u0301";
        QTest::newRow("an emoji with its skin tone") << QVariant("Li\U0001F44D\U0001F3FD") << "Li\U0001F44D\U0001F3FD"
                                                     << "\U0001F44D\U0001F3FD";
    }
    void namesAndBadgeLetters()
    {
        QFETCH(QVariant, name);
        QFETCH(QString, shown);
        QFETCH(QString, letter);
        QZ_BlueBuddyViewController *screen = open({buddy(901, name)});
        QVERIFY(screen);
        QCOMPARE(screen->cellForRow(0)->mNicknameLabel()->text(), shown);
        QCOMPARE(screen->cellForRow(0)->mAbnameLabel()->text(), letter);
    }

    void aRenameSendsTheNewName()
    {
        QZ_BlueBuddyViewController *screen = open({buddy(901, "小刚")});
        QVERIFY(screen);
        QZ_InputBuddyNameView *pop = renameRow(screen, 0);
        QVERIFY(pop);
        typeInto(pop->mInputFiled(), "阿刚");
        WindowInput::tap(pop->confirmButton());
        QVERIFY(f.app.waitForRead("R_U_FRI"));
        // value(0) yields an empty variant when nothing was sent, so the comparisons below fail
        // instead of the list access.
        const QVariantMap sent = f.bodiesOf("U_FRI").value(0).toMap();
        QCOMPARE(sent.value("name").toString(), QString("阿刚"));
        QCOMPARE(sent.value("imei").toString(), imei);
        QCOMPARE(screen->cellForRow(0)->mNicknameLabel()->text(), QString("阿刚"));
        QCOMPARE(FamilyNumbersFixture::toastsIn(screen), QStringList{"renamed"}); // the server's own message
        QVERIFY(!screen->isBusy());
    }

    void theNameField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("five characters at most") << "一二三四五六" << "一二三四五";
        // The messages here separate their fields with "&", as in "R_Q_FRI&0&x&", so a name must
        // not contain one.
        QTest::newRow("no ampersand") << "a&b" << "ab";
    }
    void theNameField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QZ_BlueBuddyViewController *screen = open({buddy(901, "小刚")});
        QVERIFY(screen);
        QZ_InputBuddyNameView *pop = renameRow(screen, 0);
        QVERIFY(pop);
        typeInto(pop->mInputFiled(), typed);
        QCOMPARE(pop->mInputFiled()->text(), kept);
    }

    void anEmptyNameKeepsThePopUp()
    {
        QZ_BlueBuddyViewController *screen = open({buddy(901, "小刚")});
        QVERIFY(screen);
        QZ_InputBuddyNameView *pop = renameRow(screen, 0);
        QVERIFY(pop);
        // Two spaces count as an empty name, so the text is judged without its blanks.
        typeInto(pop->mInputFiled(), "  ");
        WindowInput::tap(pop->confirmButton());
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|请输入昵称"});
        QVERIFY(pop->isVisible());
        QCOMPARE(f.app.server.countOf("U_FRI"), 0);
        WindowInput::tap(pop->cancelButton());
        // The pop-up pointer may clear only after the event loop has run, so it is polled.
        QTRY_VERIFY(!screen->mInputPopview());
    }

    void theSameNameSendsNothing()
    {
        QZ_BlueBuddyViewController *screen = open({buddy(901, "小刚")});
        QVERIFY(screen);
        QZ_InputBuddyNameView *pop = renameRow(screen, 0);
        QVERIFY(pop);
        WindowInput::tap(pop->confirmButton());
        // A full query and reply gives a wrongly sent rename time to reach the server; without it
        // the count could be zero merely because it was read too early.
        QVERIFY(f.app.roundTrip("Q_FRI&x", "R_Q_FRI"));
        QCOMPARE(f.app.server.countOf("U_FRI"), 0);
    }

    void aSwipeRemovesAndTheLastRemovalShowsTheEmptyText()
    {
        QZ_BlueBuddyViewController *screen = open({buddy(901, "小刚")});
        QVERIFY(screen);
        QZ_BlueBuddyTableViewCell *cell = screen->cellForRow(0);
        // The drag starts 30 pixels inside the right edge, at mid-height, and goes 120 pixels to
        // the left.
        WindowInput::drag(cell, QPoint(cell->width() - 30, cell->height() / 2), QPoint(-120, 0));
        QVERIFY(cell->swipe()->deleteButton()->isVisible());
        WindowInput::tap(cell->swipe()->deleteButton());
        QVERIFY(f.app.waitForRead("R_D_FRI"));
        // Friends are removed by imei, sent as a list, and not by id; here the list holds
        // 860000000090901.
        QCOMPARE(f.bodiesOf("D_FRI").value(0).toMap().value("friend").toStringList(),
                 QStringList{buddy(901, {}).value("imei").toString()});
        QCOMPARE(screen->mBuddyArr(), QVariantList());
        QVERIFY(screen->mNoFriendsLabel()->isVisible());
        QCOMPARE(screen->mNoFriendsLabel()->text(), QString("还没有小伙伴,快去添加吧!"));
    }

    void aListWithoutThisWatchKeepsTheRows()
    {
        QZ_BlueBuddyViewController *screen = open({buddy(901, "小刚")});
        QVERIFY(screen);
        // The only entry in this reply is for another imei and has no friends. Taking it by
        // position would empty the rows.
        f.app.server.answer("Q_FRI", {"R_Q_FRI&0&x&[{\"imei\":\"860000000000029\",\"friends\":[]}]"});
        QVERIFY(f.app.roundTrip("Q_FRI&x", "R_Q_FRI"));
        QCOMPARE(screen->mBuddyArr().size(), 1);
        QVERIFY(screen->mNoFriendsLabel()->isHidden());
    }

    void textDrawnIntoTheDocumentsFolder()
    {
        QZ_BlueBuddyViewController *screen = open({});
        QVERIFY(screen);
        QVERIFY(screen->mNoFriendsLabel()->isVisible());
        const QImage image = screen->imageFromText("A");
        // The size is in device pixels: a ratio of 2 gives 64 by 64.
        QCOMPARE(image.size(), QSize(32, 32) * screen->devicePixelRatioF());
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::black));
        // A QImage is null when the file is absent and also when it can't be decoded, so this
        // covers both.
        QVERIFY(!QImage(QDir(QZ_Paths::documentsFolder()).filePath("qz_blueBuddy.jpg")).isNull());
    }
};

QZ_TEST_REGISTER(TstBlueBuddy)
#include "tst_bluebuddy.moc"
