/*
 * Checks the function grid's layout on widgets that are never shown, and its taps on a grid inside
 * a visible window. The buttons are found by their tags, 2200 to 2208, which run row by row from
 * the top left. One tap test gets its grid and callback through the shared family data, the other
 * builds a grid without a callback.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_RX27GlobalData.h"
#include "QZ_RX27Screens.h"
#include "QZ_RX27ShortcutView.h"
#include "QZ_ShortcutButton.h"
#include "WindowInput.h"

#include <memory>

// The second family's function grid: its fixed height, its nine tagged buttons and their taps
// through the window.
class TstRX27Grid : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> mWindow;

    // The window takes ownership of the grid. The parent is set before show, because a child added
    // to a visible window stays hidden until it is shown itself.
    QWidget *showInWindow(QWidget *grid)
    {
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(375, 500);
        grid->setParent(mWindow.get());
        mWindow->show();
        return grid;
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        QZ_RX27GlobalData::destoryData();
        QZ_RX27Screens::registerScreens();
    }
    void cleanup()
    {
        // The window and its grid go before the shared data that may have created the grid.
        mWindow.reset();
        QZ_RX27GlobalData::destoryData();
    }

    void heightIsAlways351_data()
    {
        QTest::addColumn<int>("askedHeight");
        QTest::newRow("asked 100") << 100;
        QTest::newRow("asked 351") << 351;
        QTest::newRow("asked 600") << 600;
    }
    void heightIsAlways351()
    {
        QFETCH(int, askedHeight);
        QZ_RX27ShortcutView grid(QRect(0, 20, 375, askedHeight));
        QCOMPARE(grid.geometry(), QRect(0, 20, 375, 351));
        // Three columns of a third of the width, rows of 117.
        QCOMPARE(grid.buttonForTag(2204)->geometry(), QRect(125, 117, 125, 117));
        // Tag 2208 is index 8, so column 8 % 3 = 2 and row 8 / 3 = 2, which gives x = 2 * 125 =
        // 250 and y = 2 * 117 = 234.
        QCOMPARE(grid.buttonForTag(2208)->geometry(), QRect(250, 234, 125, 117));
    }

    void buttonsCarryTheirTitlesAndPictures()
    {
        QZ_RX27ShortcutView grid(QRect(0, 0, 375, 351));
        const QStringList titles{"互动聊天", "视频控制", "联系人", "消息记录", "防沉迷设置", "好习惯", "使用记录", "计划任务", "使用说明"};
        // The tag is 2200 plus the position in the title list, so the order of the titles is part
        // of the check.
        for (int i = 0; i < titles.size(); ++i) {
            QZ_ShortcutButton *button = grid.buttonForTag(2200 + i);
            QVERIFY(button);
            QCOMPARE(button->text(), titles.at(i));
        }
        // Picture names follow no common suffix rule: 2207 has "_n" when normal and no suffix when
        // highlighted, while 2200 has "_p" when highlighted. One name cannot be derived from
        // another.
        QCOMPARE(grid.buttonForTag(2207)->imageName(QZ_ShortcutButton::Normal), QStringLiteral("qz_rx27_plan_n.png"));
        QCOMPARE(grid.buttonForTag(2207)->imageName(QZ_ShortcutButton::Highlighted), QStringLiteral("qz_rx27_plan.png"));
        QCOMPARE(grid.buttonForTag(2200)->imageName(QZ_ShortcutButton::Highlighted), QStringLiteral("qzmain_rx27_chat_p.png"));
    }

    void eachTapReportsItsTag()
    {
        QList<int> tags;
        QList<QAbstractButton *> buttons;
        // The callback holds references to the two local lists, so no tap may be delivered after
        // this function returns.
        QWidget *grid = showInWindow(QZ_RX27GlobalData::shareRX27Data()->createShortcutView(
            QRect(0, 40, 375, 100), [&](int tag, QAbstractButton *button) {
                tags << tag;
                buttons << button;
            }));
        QCOMPARE(grid->height(), 351);
        auto *view = qobject_cast<QZ_RX27ShortcutView *>(grid);
        QVERIFY(view);
        for (int tag = 2200; tag <= 2208; ++tag)
            WindowInput::tap(view->buttonForTag(tag));
        QCOMPARE(tags, QList<int>({2200, 2201, 2202, 2203, 2204, 2205, 2206, 2207, 2208}));
        QCOMPARE(buttons.last(), view->buttonForTag(2208));
    }

    void withoutDelegateATapDoesNothing()
    {
        auto *view = static_cast<QZ_RX27ShortcutView *>(showInWindow(new QZ_RX27ShortcutView(QRect(0, 0, 375, 351))));
        WindowInput::tap(view->buttonForTag(2203));
        // A tap without a callback must neither show a notice nor open another grid.
        QVERIFY(QZTestWorld::notifier().shown().isEmpty());
        QCOMPARE(mWindow->findChildren<QZ_RX27ShortcutView *>().size(), 1);
    }
};

QZ_TEST_REGISTER(TstRX27Grid)
#include "tst_rx27grid.moc"
