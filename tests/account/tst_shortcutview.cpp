/*
 * Builds function grids from lists of button ids and checks their geometry, titles and pictures,
 * then feeds them status records and taps. A record maps an id written as text to a value, and
 * changeOneBtnStatus turns it into a picture, a badge or a dot. Taps go through the delegate,
 * whose return value decides what the accompany button shows. The grids are not shown on screen,
 * so visibility is asked relative to the grid.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_ShortcutButton.h"
#include "QZ_ShortcutView.h"

#include <QLabel>

// The watch page's function grid: its rows and separators, and the states a status record and
// the accompany button's tap give the buttons.
class TstShortcutView : public QObject {
    Q_OBJECT

    static constexpr int kWidth = 375;

    // Full-width one-point lines of the horizontal separators, by their top.
    static QList<int> horizontalLines(QZ_ShortcutView &grid)
    {
        // Separators are recognised by shape alone: direct children that are no buttons, one point
        // high and as wide as the grid. A separator of another thickness or width would drop out
        // of the list.
        QList<int> tops;
        for (QWidget *child : grid.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QZ_ShortcutButton *>(child) && child->height() == 1 && child->width() == kWidth)
                tops << child->y();
        // findChildren gives no order by position, so the tops are sorted before they are compared
        // with the expected list.
        std::sort(tops.begin(), tops.end());
        return tops;
    }

    // Holds the ids whose look the status and tap tests examine. The grid has no parent, so the
    // caller owns it and the tests put it in a unique_ptr.
    static QZ_ShortcutView *allStates()
    {
        return new QZ_ShortcutView(QRect(0, 0, kWidth, 300), {5, 8, 9, 10, 11, 12, 13, 15});
    }

private slots:
    void init() { QZTestWorld::reset(); }

    void rowsAndSeparators_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("separatorLines");
        // One row needs only 117 points, so the 200 given to the constructor stay and no
        // horizontal line is expected.
        QTest::newRow("three ids keep the given height") << QList<int>{2, 3, 4} << 200 << QList<int>{};
        QTest::newRow("seven ids make three rows")
            << QList<int>{2, 3, 4, 5, 6, 8, 13} << 351 << QList<int>{117, 118, 119, 234, 235, 236};
    }

    // The grid starts 200 high in both rows. Seven ids need three rows of 117, so it has to grow
    // to 351, with lines beginning at 117 and 2 * 117 = 234.
    void rowsAndSeparators()
    {
        QFETCH(QList<int>, ids);
        QFETCH(int, height);
        QFETCH(QList<int>, separatorLines);
        QZ_ShortcutView grid(QRect(0, 0, kWidth, 200), ids);
        QCOMPARE(grid.height(), height);
        QCOMPARE(horizontalLines(grid), separatorLines);
        // The last button proves the layout from left to right and top to bottom: index 6 falls in
        // column 6 % 3 = 0 and row 6 / 3 = 2, at (0, 234), while index 2 falls at (250, 0).
        QCOMPARE(grid.buttonForId(ids.last())->geometry(), QRect(125 * ((ids.size() - 1) % 3), 117 * ((ids.size() - 1) / 3), 125, 117));
        // The column separators run the rows' height, not the view's.
        const int rows = int((ids.size() + 2) / 3);
        int columnLines = 0;
        for (QWidget *child : grid.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->width() == 1 && child->height() == rows * 117)
                ++columnLines;
        QCOMPARE(columnLines, 3 + 3 + 6);
    }

    // Id 99 has no title or picture of its own, yet it still gets a button, with both left empty.
    void titlesAndPictures()
    {
        QZ_ShortcutView grid(QRect(0, 0, kWidth, 117), {6, 31, 99});
        QCOMPARE(grid.buttonForId(6)->text(), "历史位置");
        QCOMPARE(grid.buttonForId(6)->currentImageName(), "qzicon_histroy_n.png");
        QCOMPARE(grid.buttonForId(6)->imageName(QZ_ShortcutButton::Highlighted), "qzicon_histroy_p.png");
        QCOMPARE(grid.buttonForId(31)->text(), "健康");
        QVERIFY(grid.buttonForId(99)->text().isEmpty());
        QVERIFY(grid.buttonForId(99)->currentImageName().isEmpty());
    }

    // The background picture follows the number of digits. Zero hides the badge, and above 99 the
    // picture stands alone with an empty label.
    void voiceBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("digits");
        QTest::newRow("none") << 0 << false << "" << "";
        QTest::newRow("one digit") << 7 << true << "qzmain_rednumbg_1.png" << "7";
        QTest::newRow("two digits") << 42 << true << "qzmain_rednumbg_2.png" << "42";
        QTest::newRow("above 99") << 150 << true << "qzmain_rednumbg_3.png" << "";
    }

    void voiceBadge()
    {
        QFETCH(int, count);
        QFETCH(bool, shown);
        QFETCH(QString, picture);
        QFETCH(QString, digits);
        std::unique_ptr<QZ_ShortcutView> grid(allStates());
        QVERIFY(grid->mRedNumLabel()->text().isEmpty()); // empty until a count arrives
        grid->changeOneBtnStatus({{"8", count}});
        // isVisible() would be false for a grid that is not on screen; isVisibleTo asks whether
        // the badge would appear if the grid did.
        QCOMPARE(grid->mRedNumBackView()->isVisibleTo(grid.get()), shown);
        QCOMPARE(grid->redNumImageName(), picture);
        QCOMPARE(grid->mRedNumLabel()->text(), digits);
    }

    void belt_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("picture");
        QTest::newRow("off") << 0 << "qzicon_drop_u.png";
        QTest::newRow("on") << 2 << "qzicon_drop_n.png";
        QTest::newRow("strap came off") << 3 << "qzicon_drop_on.png";
    }

    void belt()
    {
        QFETCH(int, state);
        QFETCH(QString, picture);
        std::unique_ptr<QZ_ShortcutView> grid(allStates());
        // The button starts with the "off" picture, so the other two rows prove that the record
        // changed it.
        QCOMPARE(grid->buttonForId(10)->currentImageName(), "qzicon_drop_u.png");
        grid->changeOneBtnStatus({{"10", state}});
        QCOMPARE(grid->buttonForId(10)->currentImageName(), picture);
    }

    void switchesStartInactiveUntilTheirStatus()
    {
        std::unique_ptr<QZ_ShortcutView> grid(allStates());
        const QStringList keys{"cill", "arrival", "hsminder", "fence"};
        const QList<int> ids{9, 11, 12, 13};
        // keys and ids are paired by index, so an id added to one list needs its picture key at
        // the same place in the other.
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(grid->buttonForId(ids[i])->currentImageName(), "qzicon_" + keys[i] + "_u.png");
        // One record may carry several buttons at once, as switches or as a number; a count of 3
        // under "15" brings up the dot.
        grid->changeOneBtnStatus({{"9", true}, {"13", false}, {"15", 3}});
        QCOMPARE(grid->buttonForId(9)->currentImageName(), "qzicon_cill_n.png");
        QCOMPARE(grid->buttonForId(13)->currentImageName(), "qzicon_fence_u.png");
        QVERIFY(grid->mRedForMoreView()->isVisibleTo(grid.get()));
        // A record without "15" leaves the dot; keys without a button are ignored.
        grid->changeOneBtnStatus({{"9", false}, {"2", 1}, {"x", 1}});
        QVERIFY(grid->mRedForMoreView()->isVisibleTo(grid.get()));
        // Only an explicit zero takes the dot away, unlike the record without the key just before.
        grid->changeOneBtnStatus({{"15", 0}});
        QVERIFY(!grid->mRedForMoreView()->isVisibleTo(grid.get()));
    }

    // The router's answer 1 shows "connecting"; the next statuses turn it on and back off.
    void accompanyTapThenStatus()
    {
        std::unique_ptr<QZ_ShortcutView> grid(allStates());
        QList<int> tapped;
        // Records the tapped id and answers 1, so the test sees both that the tap arrived and what
        // the answer does to the button.
        grid->setMDelegate([&tapped](int id) {
            tapped << id;
            return 1;
        });
        QZ_ShortcutButton *accompany = grid->buttonForId(5);
        QCOMPARE(accompany->currentImageName(), "qzicon_bluetooth_u.png");
        accompany->click();
        QCOMPARE(tapped, QList<int>{5});
        // While connecting, the button is disabled, so a further click is not passed on until it
        // is enabled again.
        QVERIFY(!accompany->isEnabled());
        QCOMPARE(accompany->currentImageName(), "qzicon_bluetooth_ing.png");
        grid->changeOneBtnStatus({{"5", 2}});
        QCOMPARE(accompany->currentImageName(), "qzicon_bluetooth_n.png");
        grid->changeOneBtnStatus({{"5", 0}});
        QCOMPARE(accompany->currentImageName(), "qzicon_bluetooth_u.png");
        // -1 (the model lacks it) and taps on other buttons leave their state.
        grid->setMDelegate([](int) { return -1; });
        // Brings the button to its "on" picture first, so that a tap which wrongly changed it
        // would be noticed.
        grid->changeOneBtnStatus({{"5", 2}});
        accompany->click();
        QCOMPARE(accompany->currentImageName(), "qzicon_bluetooth_n.png");
        // The tap alone must not switch the button; in the earlier test its picture changes when a
        // status arrives.
        grid->buttonForId(9)->click();
        QCOMPARE(grid->buttonForId(9)->currentImageName(), "qzicon_cill_u.png");
    }
};

QZ_TEST_REGISTER(TstShortcutView)
#include "tst_shortcutview.moc"
