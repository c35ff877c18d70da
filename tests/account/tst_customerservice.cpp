/*
 * Drives the customer-service chat through a real window: each test opens the page from the Mine
 * tab, types or taps as a user would, then compares the page's rows with the texts the shared chat
 * service recorded. The Mine tab fixture owns the window and the navigation stack, and the pages
 * object is installed before each test and taken out after it. Typing relies on keyboard focus, so
 * the window has to be active before a test goes on.
 */
#include "MineTabFixture.h"
#include "QZTest.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_CustomerServiceMessageCell.h"
#include "QZ_DesktopCustomerServicePages.h"
#include "QZ_Localizable.h"
#include "QZ_RecycledRowList.h"
#include "WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The customer-service chat page reached from the Mine tab's "在线客服" row: what it opens with,
// sending through the field, going back, and the service taking the page away.
class TstCustomerService : public QObject {
    Q_OBJECT

    MineTabFixture mTab;
    // Installed by address in init() and replaced by null in cleanup(), so no test leaves the
    // service pointing at this object.
    QZ_DesktopCustomerServicePages mPages;

    // Null when the screen on top is of another class, so callers check the result before using
    // it.
    QZ_CustomerServiceViewController *page() const
    {
        return qobject_cast<QZ_CustomerServiceViewController *>(mTab.navigation->topViewController());
    }

    // Reads the conversation from its cells, top to bottom. A cell can be asked for only while its
    // row is in sight, hence the scroll before each read; a row that still has no cell yields a
    // marker text, which makes the comparison fail instead of crashing. The list is left scrolled
    // to its last row.
    static QStringList lines(QZ_CustomerServiceViewController *page)
    {
        QStringList texts;
        QZ_RecycledRowList *list = page->messageList();
        for (int row = 0; row < list->rowCount(); ++row) {
            list->scrollToRow(row);
            auto *cell = qobject_cast<QZ_CustomerServiceMessageCell *>(list->cellForRow(row));
            texts << (cell ? cell->text() : QStringLiteral("<out of sight>"));
        }
        return texts;
    }

    // Opens the page as a user does: the Mine tab, then its row.
    QZ_CustomerServiceViewController *openFromMine(const QString &language = QStringLiteral("zh"))
    {
        // The fixture is set up first, then the language is chosen, and only then is the tab
        // shown, so the page is opened under the language asked for.
        mTab.setUp(20001, MineTabFixture::OwnAccount);
        QZ_Localizable::useLanguage(language);
        mTab.show();
        mTab.window->activateWindow();
        // Without an active window QApplication::focusWidget() is null and type() would have
        // nothing to send keys to.
        if (!QTest::qWaitForWindowActive(mTab.window.get()))
            return nullptr;
        if (!mTab.tap(QZ_MineViewController::CustomerService))
            return nullptr;
        return page();
    }

    // Needs the page's window to be active. A failed comparison in here returns from this helper
    // only, so the calling test still runs on, though it is marked as failed.
    void type(QZ_CustomerServiceViewController *page, const QString &text)
    {
        WindowInput::tap(page->textField());
        // The keys below go to whichever widget has focus, so the tap must have given it to the
        // field.
        QCOMPARE(QApplication::focusWidget(), page->textField());
        // Key by key with their text, as a keyboard (or an input method) delivers Chinese.
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }

private slots:
    void init() { QZ_CustomerServicePages::install(&mPages); }

    // The installed pages and the language outlast a single test, so both are put back before the
    // fixture is torn down.
    void cleanup()
    {
        QZ_CustomerServicePages::install(nullptr);
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        mTab.tearDown();
    }

    void opensWithTheServicesNote_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("send");
        QTest::newRow("Chinese") << "zh" << "在线客服" << "您好，客服人员稍后会回复您，请稍候。" << "发送";
        QTest::newRow("English") << "en" << "Online service" << "Hello! An agent will answer you soon, please wait."
                                 << "Send";
    }

    void opensWithTheServicesNote()
    {
        QFETCH(QString, language);
        QZ_CustomerServiceViewController *chat = openFromMine(language);
        QVERIFY(chat);
        // One opening counts as one screen shown; a second count would mean the tap had opened the
        // page twice.
        QCOMPARE(QZ_CustomerServiceChat::shared()->chatScreensShown(), 1);
        QVERIFY(chat->hidesBottomBarWhenPushed());
        QTEST(chat->title(), "title");
        QTEST(chat->sendButton()->text(), "send");
        QFETCH(QString, note);
        QCOMPARE(lines(chat), QStringList{note});
        QCOMPARE(chat->leftBarItems().size(), 1);
        // The list, the field and the button lie inside the page, above one another.
        QVERIFY(chat->rect().contains(chat->messageList()->geometry()));
        QVERIFY(chat->textField()->isVisible() && chat->sendButton()->isVisible());
        // The field's position is mapped to the page because its own geometry is relative to its
        // direct parent, which need not be the page.
        QVERIFY(chat->messageList()->geometry().bottom() < chat->textField()->mapTo(chat, QPoint(0, 0)).y());
        // The field is drawn as the voice chat's text field is: a light grey rounded frame on
        // white, not the desktop's line edit.
        const QImage field = chat->textField()->grab().toImage();
        // Halfway down the left edge the frame is straight, so the sample misses the rounded
        // corners; the next sample, one pixel below the top edge at mid-width, is already inside
        // the frame.
        QCOMPARE(field.pixelColor(0, field.height() / 2).rgb(), QColor(0xc8, 0xcc, 0xd2).rgb());
        QCOMPARE(field.pixelColor(field.width() / 2, 1).rgb(), QColor(Qt::white).rgb());
    }

    // The send button and the return key have to follow the same rules: surrounding spaces go,
    // markup is kept literally, and a text with nothing but spaces is not sent.
    void sendsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byReturn");
        QTest::addColumn<QString>("sent"); // empty: nothing is sent
        QTest::newRow("send button") << "手表连不上网" << false << "手表连不上网";
        QTest::newRow("return key") << "watch offline" << true << "watch offline";
        QTest::newRow("markup stays text") << "<b>bold</b> &amp;" << false << "<b>bold</b> &amp;";
        QTest::newRow("spaces around are dropped") << "  hello  " << false << "hello";
        QTest::newRow("blank sends nothing") << "   " << false << "";
        QTest::newRow("blank return sends nothing") << "" << true << "";
    }

    void sendsWhatIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byReturn);
        QFETCH(QString, sent);
        QZ_CustomerServiceViewController *chat = openFromMine();
        QVERIFY(chat);
        type(chat, typed);
        if (byReturn)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            WindowInput::tap(chat->sendButton());
        // A blank message adds nothing, so the expected list is empty and the rows compared below
        // are the service's note alone.
        const QStringList expected = sent.isEmpty() ? QStringList() : QStringList{sent};
        QCOMPARE(QZ_CustomerServiceChat::shared()->sentTexts(), expected);
        QCOMPARE(lines(chat), QStringList{QStringLiteral("您好，客服人员稍后会回复您，请稍候。")} + expected);
        // Sending clears the field, but a refused blank leaves it untouched: the three typed
        // spaces are still there afterwards.
        QCOMPARE(chat->textField()->text(), sent.isEmpty() ? typed : QString());
        if (!sent.isEmpty()) {
            // Row 0 is the service's note, so the first message sent is in row 1.
            auto *cell = chat->messageList()->cellForRow(1);
            auto *label = cell->findChild<QLabel *>();
            // With plain text format "<b>bold</b> &amp;" is shown character by character; rich
            // text would turn it into a bold word and an ampersand.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            // The user's line stands on the right, the service's on the left.
            const QRect mine = label->geometry();
            const QRect service = chat->messageList()->cellForRow(0)->findChild<QLabel *>()->geometry();
            // Both edges are compared, because a wide bubble on the left could also reach further
            // right than a short one.
            QVERIFY(mine.right() > service.right());
            QVERIFY(mine.left() > service.left());
        }
    }

    // Twelve sends after the service's note make 13 rows, so the newest has index 12. No test code
    // scrolls the list here: the page itself has to bring the new row into view.
    void longConversationKeepsTheLatestInSight()
    {
        QZ_CustomerServiceViewController *chat = openFromMine();
        QVERIFY(chat);
        const QString longText = QStringLiteral("我的手表今天早上开始就一直显示离线，重启了也没有用，请问怎么办？").repeated(3);
        for (int i = 0; i < 12; ++i) {
            type(chat, QStringLiteral("%1 %2").arg(i).arg(longText));
            WindowInput::tap(chat->sendButton());
        }
        QZ_RecycledRowList *list = chat->messageList();
        QCOMPARE(list->rowCount(), 13);
        // The last line is shown whole at the bottom, and its bubble holds its wrapped text.
        QWidget *last = list->cellForRow(12);
        QVERIFY(last);
        // The whole cell must fit in the viewport; a row cut off at the bottom edge would fail.
        QVERIFY(list->viewport()->rect().contains(last->geometry()));
        auto *label = last->findChild<QLabel *>();
        // heightForWidth() gives the height the wrapped text needs at the label's present width. A
        // label lower than that would clip the last lines.
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
    }

    void longConversationKeepsItsLatestLines()
    {
        QZ_CustomerServiceViewController *chat = openFromMine();
        QVERIFY(chat);
        // The note plus this many messages is one line above the limit, so exactly one row has to
        // go. The messages are numbered from 1, which shows at a glance which one was dropped.
        const int sends = QZ_CustomerServiceViewController::kMaxLines;
        for (int i = 1; i <= sends; ++i) {
            type(chat, QString::number(i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // The service's note was the oldest line: it left, the rest moved up a row.
        QZ_RecycledRowList *list = chat->messageList();
        QCOMPARE(list->rowCount(), QZ_CustomerServiceViewController::kMaxLines);
        const QStringList shown = lines(chat);
        QCOMPARE(shown.first(), QStringLiteral("1"));
        QCOMPARE(shown.last(), QString::number(sends));
        // The limit concerns the rows on the page only: the service has still received every
        // message.
        QCOMPARE(QZ_CustomerServiceChat::shared()->sentTexts().size(), sends);
    }

    void backReturnsToMine()
    {
        QZ_CustomerServiceViewController *chat = openFromMine();
        QVERIFY(chat);
        // Becomes null once the page is deleted. The deletion may wait for the event loop, so it
        // is checked with a retry.
        QPointer<QZ_CustomerServiceViewController> alive(chat);
        WindowInput::tap(chat->leftBarItems().constFirst());
        QCOMPARE(mTab.navigation->topViewController(), mTab.mine.data());
        QTRY_VERIFY(!alive);
        // The service's later take-away finds nothing left to remove.
        QZLib::shareQZ()->closeMechatVCAction();
        QCOMPARE(QZ_CustomerServiceChat::shared()->chatScreensRemoved(), 1);
        QCOMPARE(mTab.navigation->topViewController(), mTab.mine.data());
    }

    void serviceTakesThePageAway_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("page on top: popped") << false;
        QTest::newRow("page covered: removed under the cover") << true;
    }

    // Whether the page is on top or under another screen, it must leave the stack and be deleted,
    // while the screens around it stay in order.
    void serviceTakesThePageAway()
    {
        QFETCH(bool, covered);
        QZ_CustomerServiceViewController *chat = openFromMine();
        QVERIFY(chat);
        QPointer<QZ_CustomerServiceViewController> alive(chat);
        QPointer<QZ_BaseViewController> cover;
        if (covered) {
            // The cover is pushed from the chat page, which gives the stack Mine, chat, cover
            // before the service acts.
            cover = new QZ_BaseViewController;
            chat->pushScreen(cover);
        }
        QZLib::shareQZ()->closeMechatVCAction();
        QCOMPARE(QZ_CustomerServiceChat::shared()->chatScreensRemoved(), 1);
        QTRY_VERIFY(!alive);
        // Listed from the bottom of the stack up: with a cover, Mine and the cover remain and only
        // the middle screen is gone.
        const QList<QZ_BaseViewController *> expected =
            covered ? QList<QZ_BaseViewController *>{mTab.mine.data(), cover.data()}
                    : QList<QZ_BaseViewController *>{mTab.mine.data()};
        QCOMPARE(mTab.navigation->viewControllers(), expected);
    }
};

QZ_TEST_REGISTER(TstCustomerService)
#include "tst_customerservice.moc"
