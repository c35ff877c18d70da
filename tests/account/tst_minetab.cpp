/*
 * Shows the Mine tab for a chosen edition and login state and compares its sections, row heights,
 * unread marker, alerts and opened screens with what is expected. Each test calls setUp() on the
 * shared fixture, adds devices, notices or files if it needs them, calls show() and then reads
 * cells or taps rows by their id. Alerts are answered through the recording notifier, and
 * cleanup() tears the fixture down after each test.
 */
#include "MineTabFixture.h"
#include "QZTest.h"
#include "QZ_FMDBEngine.h"
#include "QZ_MineCustomTableViewCell.h"
#include "QZ_PersonalInfoViewController.h"
#include "QZ_SelectMapViewController.h"
#include "QZ_SessionNotices.h"
#include "QZ_ViewStyle.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// These numbers link a notice to a wearer: the device entries in unreadMarker() carry the same
// ones, with gender 1 for the boy and 0 for the girl.
const QString kBoy = QStringLiteral("861000000000001");
const QString kGirl = QStringLiteral("861000000000002");

// The time is a fixed-width string of digits running from the year down to the second, so the
// order as text is also the order in time.
QVariantMap notice(const QString &id, const QString &imei, const QString &time)
{
    return {{"id", id}, {"imei", imei}, {"title", "提醒"}, {"content", "到校了"}, {"operationTime", time}, {"type", 3}};
}
} // namespace

// The Mine tab: its sections by login state, login type and edition, the unread marker, clearing
// the chat cache and the rows' routes.
class TstMineTab : public QObject {
    Q_OBJECT

    MineTabFixture mTab;
    QZ_RecordingNotifier &mNotifier = QZTestWorld::notifier();

    QStringList shown(const QString &kind) const
    {
        QStringList texts;
        for (const auto &item : mNotifier.shownOfKind(kind))
            texts << item.text;
        return texts;
    }

private slots:
    void cleanup() { mTab.tearDown(); }

    // In the ids, "|" separates sections and "," separates rows. "0|4,3,1,5|6,8,7|9" is therefore
    // four sections with 1, 4, 3 and 1 rows. The logged-out lists have a single section in all
    // three editions.
    void sections_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<int>("login");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<int>("firstRowHeight");
        using F = MineTabFixture;
        // The first row is 100 high just where row 0 leads the list, which is the case for own
        // accounts. The other lists start with an ordinary row of 50.
        QTest::newRow("20001 own account") << 20001 << int(F::OwnAccount) << "0|4,3,1,5|6,8,7|9" << 100;
        QTest::newRow("20001 WeChat") << 20001 << int(F::WeChat) << "4,3,5|6,8,7|9" << 50;
        QTest::newRow("20001 logged out") << 20001 << int(F::LoggedOut) << "6,7" << 50;
        QTest::newRow("20004 own account") << 20004 << int(F::OwnAccount) << "0|3,1|7|9" << 100;
        QTest::newRow("20004 WeChat") << 20004 << int(F::WeChat) << "3|7|9" << 50;
        QTest::newRow("20004 logged out") << 20004 << int(F::LoggedOut) << "7" << 50;
        QTest::newRow("20002 own account") << 20002 << int(F::OwnAccount) << "0|4,3,1|7|9" << 100;
        QTest::newRow("20002 WeChat") << 20002 << int(F::WeChat) << "4,3|7|9" << 50;
        QTest::newRow("20002 logged out") << 20002 << int(F::LoggedOut) << "7" << 50;
    }

    void sections()
    {
        QFETCH(int, edition);
        QFETCH(int, login);
        QFETCH(int, firstRowHeight);
        mTab.setUp(edition, MineTabFixture::Login(login));
        mTab.show();
        QTEST(mTab.sectionIds(), "ids");
        QZ_MineViewController *mine = mTab.mine;
        QCOMPARE(mine->cellForRowAtIndexPath(0, 0)->height(), firstRowHeight);
        for (int s = 0; s < mine->numberOfSectionsInTableView(); ++s) {
            // Row 0 of the first section is skipped, because its height varies and was compared
            // above.
            for (int r = s == 0 ? 1 : 0; r < mine->tableViewNumberOfRowsInSection(s); ++r)
                QCOMPARE(mine->cellForRowAtIndexPath(s, r)->height(), 50);
        }
        // The list reaches the bottom of the screen; one section is set off by 20 points and a
        // footer that fills the list below its rows, several by 1 and 14.
        QCOMPARE(mine->mTableview()->geometry(), mine->rect());
        const bool single = mine->numberOfSectionsInTableView() == 1;
        QCOMPARE(mine->heightForHeaderInSection(0), single ? 20 : 1);
        // The same 170 is taken off whether the single section has two rows, as in edition 20001,
        // or one, as in the other two.
        QCOMPARE(mine->heightForFooterInSection(0), single ? mine->mTableview()->height() - 170 : 14);
        // The first row starts right below the header, so its position equals the header's height.
        QCOMPARE(mine->cellForRowAtIndexPath(0, 0)->y(), single ? 20 : 1);
        // Scrolling is switched off only when logged out, where the single section and its footer
        // fit into the list.
        QCOMPARE(mine->mTableview()->verticalScrollBar()->isEnabled(), login != MineTabFixture::LoggedOut);
    }

    void logoutTurnsTheListLoggedOut()
    {
        mTab.setUp(20001, MineTabFixture::OwnAccount);
        mTab.show();
        int logouts = 0;
        QZ_AppEvent<QZ_LogoutDone>::subscribe(mTab.window.get(), [&logouts](const QZ_LogoutDone &) { ++logouts; });
        QVERIFY(mTab.tap(QZ_MineViewController::Logout));
        QCOMPARE(shown("alert"), QStringList{"确认退出吗?"});
        // Button 1 confirms. The logout is announced and the list rebuilt during this call, so the
        // checks below need no waiting.
        QVERIFY(mNotifier.pressAlertButton(1));
        QCOMPARE(logouts, 1);
        QCOMPARE(mTab.sectionIds(), QStringLiteral("6,7"));
        QVERIFY(!mTab.mine->mTableview()->verticalScrollBar()->isEnabled());
    }

    // The marker belongs to the wearer of the oldest unread notice. The rows vary which of the two
    // is older and whether the girl's has been read.
    void unreadMarker_data()
    {
        QTest::addColumn<QVariantList>("notices");
        QTest::addColumn<bool>("girlsRead");
        QTest::addColumn<QString>("head"); // "" no marker, "portrait" the boy's, else a default image
        QTest::newRow("nothing unread") << QVariantList() << false << "";
        QTest::newRow("the boy's is oldest")
            << QVariantList{notice("b", kBoy, "20261201080000"), notice("g", kGirl, "20261202080000")} << false
            << "portrait";
        QTest::newRow("the girl's is oldest: her default head")
            << QVariantList{notice("b", kBoy, "20261203080000"), notice("g", kGirl, "20261202080000")} << false
            << "qz_defaultHead_girl_border.png";
        // The girl's notice is a day older but already read, so the boy's is the oldest one that
        // still counts.
        QTest::newRow("an older read one is passed over")
            << QVariantList{notice("b", kBoy, "20261203080000"), notice("g", kGirl, "20261202080000")} << true
            << "portrait";
    }

    void unreadMarker()
    {
        QFETCH(QVariantList, notices);
        QFETCH(bool, girlsRead);
        QFETCH(QString, head);
        mTab.setUp(20001, MineTabFixture::OwnAccount);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->saveNewDeviceArray({QVariantMap{{"imei", kBoy}, {"wearID", 11}, {"wearName", "小明"}, {"gender", 1}},
                                  QVariantMap{{"imei", kGirl}, {"wearID", 12}, {"wearName", "小红"}, {"gender", 0}}});
        QImage portrait(40, 40, QImage::Format_RGB32);
        portrait.fill(Qt::red);
        // Only wearID 11, the boy, gets a portrait, so a notice for the girl has to fall back to
        // the default image for her gender.
        QVERIFY(data->saveOneDeviceHeadImgWithWearID(portrait, 11));
        QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
        // Notices are stored and marked before show(), so that the tab finds the final state when
        // it builds its rows.
        db->insertPushMsgArr(notices);
        if (girlsRead) {
            // Marking needs the msgIndex of the stored row, which the notice maps do not carry, so
            // the rows are read back and matched by imei.
            for (const QVariant &row : db->readPushMsgWithRowNum(0, 10))
                if (row.toMap().value("imei") == kGirl)
                    QVERIFY(db->markOneMsgRead(row.toMap().value("msgIndex").toInt()));
        }
        mTab.show();

        // For an own account in edition 20001, section 1 starts with row id 4, the messages row. A
        // cell of another class would make the cast null.
        auto *cell = qobject_cast<QZ_MineCustomTableViewCell *>(mTab.mine->cellForRowAtIndexPath(1, 0));
        QVERIFY(cell);
        QCOMPARE(cell->title(), QStringLiteral("我的消息"));
        // Asks whether the dot would show if the cell were shown, so the result does not depend on
        // the cell itself being on screen.
        QCOMPARE(cell->mRedDotView()->isVisibleTo(cell), !head.isEmpty());
        const QImage shownHead = cell->mHeadImgview()->pixmap().toImage();
        // One inner pixel is enough, because the portrait is plain red, and the head may be drawn
        // at another size than the 40 by 40 original.
        if (head == "portrait")
            QCOMPARE(QColor(shownHead.pixel(10, 10)), QColor(Qt::red));
        else if (!head.isEmpty())
            QCOMPARE(shownHead, QZ_ViewStyle::image(head).toImage());
    }

    void cleanCacheAsksFirst()
    {
        mTab.setUp(20001, MineTabFixture::OwnAccount);
        mTab.show();
        // An empty file in the voice folder stands for the cached chat, and whether it still
        // exists tells if the cache was cleared.
        QFile voice(QZ_GlobalData::shareQZData()->getLuvetraVoicePath() + "20261201080000.amr");
        QVERIFY(voice.open(QIODevice::WriteOnly));
        voice.close();

        QVERIFY(mTab.tap(QZ_MineViewController::CleanCache));
        const auto alert = mNotifier.shownOfKind("alert").value(0);
        QCOMPARE(alert.title, QStringLiteral("温馨提示"));
        QCOMPARE(alert.text, QStringLiteral("清除缓存将删除您与手表的语音聊天等信息,确认删除吗?"));
        QCOMPARE(alert.buttons, (QStringList{"取消", "确定"}));
        // Button 0 cancels: the file must stay and no success message may appear.
        QVERIFY(mNotifier.pressAlertButton(0));
        QVERIFY(voice.exists());
        QVERIFY(shown("toast").isEmpty());

        // The row is tapped again because the first alert has been answered, and this time button
        // 1 confirms.
        QVERIFY(mTab.tap(QZ_MineViewController::CleanCache));
        QVERIFY(mNotifier.pressAlertButton(1));
        QVERIFY(!voice.exists());
        QCOMPARE(shown("toast"), QStringList{"清除成功"});
    }

    // An empty "pushed" means that the Mine screen stays on top of the stack, and an empty
    // "opened" that the screen table made nothing.
    void rowsOpenTheirScreens_data()
    {
        QTest::addColumn<int>("rowId");
        QTest::addColumn<QString>("pushed"); // the screen on the tab's stack afterwards
        QTest::addColumn<QString>("opened"); // what the screen table made
        using M = QZ_MineViewController;
        QTest::newRow("personal information") << int(M::PersonalInfo) << "QZ_PersonalInfoViewController" << "";
        // The screen is made but presented over the window and not pushed, so only the second
        // column is filled.
        QTest::newRow("password change: function 27, presented") << int(M::ChangePassword) << "" << "function 27";
        QTest::newRow("map choice") << int(M::SelectMap) << "QZ_SelectMapViewController" << "";
        QTest::newRow("notices: the news page") << int(M::Notice) << "OpenedScreen" << "page messageList.html";
        QTest::newRow("about, by name") << int(M::About) << "OpenedScreen" << "about";
        QTest::newRow("my messages: not registered yet") << int(M::MyMessages) << "" << "";
    }

    void rowsOpenTheirScreens()
    {
        QFETCH(int, rowId);
        QFETCH(QString, pushed);
        mTab.setUp(20001, MineTabFixture::OwnAccount);
        mTab.show();
        QVERIFY(mTab.tap(rowId));
        QZ_BaseViewController *top = mTab.navigation->topViewController();
        if (pushed.isEmpty()) {
            QCOMPARE(top, mTab.mine.data());
        } else {
            // The class name comes from the meta-object, so a pushed screen needs its own Q_OBJECT
            // or the name of its base class would appear here.
            QCOMPARE(QString::fromLatin1(top->metaObject()->className()), pushed);
            QVERIFY(top->hidesBottomBarWhenPushed());
        }
        QFETCH(QString, opened);
        // The whole list is compared, so a tap that opens two screens fails as well.
        QCOMPARE(mTab.openedNames(), opened.isEmpty() ? QStringList() : QStringList{opened});
        if (rowId == QZ_MineViewController::Notice)
            QCOMPARE(mTab.opened.first()->args.value("title").toString(), QStringLiteral("公告"));
        // A function screen covers the whole window, not the Mine screen under its bar.
        if (rowId == QZ_MineViewController::ChangePassword)
            QCOMPARE(mTab.opened.first()->navigationController()->parentWidget(), mTab.mine->window());
    }
};

QZ_TEST_REGISTER(TstMineTab)
#include "tst_minetab.moc"
