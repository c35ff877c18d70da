/*
 * Tests QZ_PickerPanel in its date, time and list forms: which rows its wheels offer, how a value
 * is held inside its range, and how the panel is laid out, drawn and slid. Values reach the panel
 * in two ways. Setters such as setDate() and setTime() adjust the value without emitting
 * valueChanged, while turning a wheel by key or tap goes through the wheel and emits it when the
 * value changes. Tests that deal with range or layout read the outcome back from the wheels
 * themselves. The sliding tests move time forward with passTime(), so they can check the moments
 * just before and at the end of a slide.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_PickerPanel.h"
#include "QZ_PickerWheel.h"
#include "ViewTestSupport.h"

#include <QImage>
#include <QPushButton>
#include <algorithm>
#include <QSignalSpy>

using namespace ViewTestSupport;

namespace {
// Up goes one row back and Down one row on, so on the month wheel Up turns March into February.
void turn(QZ_PickerWheel *wheel, Qt::Key key)
{
    QTest::keyClick(wheel, key);
}
} // namespace

class TstPickerPanel : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    void dateColumnsOfferOnlyTheRange()
    {
        QZ_PickerPanel panel(QZ_PickerPanel::Form::Date, 216, 216, nullptr);
        panel.resize(375, 216);
        panel.setDateRange(QDate(2026, 2, 10), QDate(2026, 12, 14));
        panel.setDate(QDate(2027, 1, 1));
        // 1 January 2027 lies past the range and is moved to its last day. The columns follow: the
        // range has a single year, its months begin at 02, and the days of December stop at 14.
        QCOMPARE(panel.date(), QDate(2026, 12, 14));
        QCOMPARE(panel.wheels()[0]->rows(), QStringList{"2026"});
        QCOMPARE(panel.wheels()[1]->rows().first(), QString("02"));
        QCOMPARE(panel.wheels()[2]->rows().last(), QString("14"));
        panel.setDate(QDate(2026, 2, 1));
        QCOMPARE(panel.date(), QDate(2026, 2, 10));
        // The day column depends on the month shown. With February, the first month of the range,
        // it begins at 10 instead of ending at 14.
        QCOMPARE(panel.wheels()[2]->rows().first(), QString("10"));
    }

    void turningTheMonthKeepsTheDayInsideIt()
    {
        QZ_PickerPanel panel(QZ_PickerPanel::Form::Date, 162, 162, nullptr);
        panel.resize(375, 162);
        panel.setDateRange(QDate(1926, 12, 14), QDate(2026, 12, 14));
        QSignalSpy changed(&panel, &QZ_PickerPanel::valueChanged);
        panel.setDate(QDate(2024, 3, 31));
        // Setting a date from code is not reported; otherwise a screen that sets the panel in
        // answer to valueChanged could loop.
        QCOMPARE(changed.size(), 0);
        turn(panel.wheels()[1], Qt::Key_Up);
        // 31 March turned back a month has no 31st to land on, so the day drops to 29, the last
        // one in February of the leap year 2024.
        QCOMPARE(panel.date(), QDate(2024, 2, 29));
        QCOMPARE(panel.wheels()[2]->rows().size(), 29);
        // Month and day both changed, but one turn gives one signal.
        QCOMPARE(changed.size(), 1);
        turn(panel.wheels()[0], Qt::Key_Down); // 2025: no 29 February
        QCOMPARE(panel.date(), QDate(2025, 2, 28));
    }

    void timeFormTurnsByKeyAndTap()
    {
        auto window = makeKeyWindow();
        QZ_PickerPanel panel(QZ_PickerPanel::Form::Time, 216, 216, window.get());
        panel.setTime(QTime(7, 45));
        QCOMPARE(panel.time(), QTime(7, 45));
        QSignalSpy changed(&panel, &QZ_PickerPanel::valueChanged);
        QZ_PickerWheel *hours = panel.wheels()[0];
        // One row height below the middle of the wheel is the row after the chosen one, so the tap
        // turns 7 into 8.
        QTest::mouseClick(hours, Qt::LeftButton, {}, QPoint(hours->width() / 2, hours->height() / 2 + QZ_PickerWheel::kRowHeight));
        QCOMPARE(panel.time(), QTime(8, 45));
        turn(panel.wheels()[1], Qt::Key_Down);
        QCOMPARE(panel.time(), QTime(8, 46));
        // One for the tap and one for the key. The setTime() call above came before the spy, and
        // the one below must not raise the count either.
        QCOMPARE(changed.size(), 2);
        panel.setTime(QTime(23, 59));
        turn(hours, Qt::Key_Down); // the last row stays
        QCOMPARE(panel.time(), QTime(23, 59));
        QCOMPARE(changed.size(), 2);
    }

    // Turning past an end of the range brings the wheels back to it; an open end does not hold.
    void timeRangeHoldsTheWheels_data()
    {
        QTest::addColumn<QTime>("earliest");
        QTest::addColumn<QTime>("latest");
        QTest::addColumn<QTime>("set");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("wheel");
        QTest::addColumn<QTime>("shown");
        QTest::addColumn<QTime>("lowest"); // what midnight is moved to
        QTest::newRow("below the earliest") << QTime(17, 1) << QTime() << QTime(17, 1) << Qt::Key_Up << 1 << QTime(17, 1) << QTime(17, 1);
        // Turning the hour back gives 16:30, which is before 17:01. The panel goes to the nearest
        // allowed time, 17:01, and not back to the 17:30 it showed before.
        QTest::newRow("an hour below") << QTime(17, 1) << QTime() << QTime(17, 30) << Qt::Key_Up << 0 << QTime(17, 1) << QTime(17, 1);
        QTest::newRow("past the latest") << QTime() << QTime(16, 59) << QTime(16, 59) << Qt::Key_Down << 1 << QTime(16, 59) << QTime(0, 0);
        QTest::newRow("both ends, inside") << QTime(8, 1) << QTime(17, 59) << QTime(12, 0) << Qt::Key_Down << 0 << QTime(13, 0) << QTime(8, 1);
        // The wheels have no seconds, so the ends move to whole minutes inside the range: 8:00:30
        // becomes 8:01 and 9:00:30 becomes 9:00. Rounding down at the start would offer 8:00,
        // which is too early.
        QTest::newRow("seconds round inwards") << QTime(8, 0, 30) << QTime(9, 0, 30) << QTime(7, 0) << Qt::Key_Up << 1 << QTime(8, 1) << QTime(8, 1);
        QTest::newRow("open") << QTime() << QTime() << QTime(0, 0) << Qt::Key_Up << 0 << QTime(0, 0) << QTime(0, 0);
    }
    void timeRangeHoldsTheWheels()
    {
        QFETCH(QTime, earliest);
        QFETCH(QTime, latest);
        QFETCH(QTime, set);
        QFETCH(Qt::Key, key);
        QFETCH(int, wheel);
        QFETCH(QTime, shown);
        QFETCH(QTime, lowest);
        auto window = makeKeyWindow();
        QZ_PickerPanel panel(QZ_PickerPanel::Form::Time, 216, 216, window.get());
        panel.setTimeRange(earliest, latest);
        panel.setTime(set);
        turn(panel.wheels()[wheel], key);
        QCOMPARE(panel.time(), shown);
        // Midnight is the lowest time there is, so setting it shows where the lower end lies; with
        // no earliest time it stays at 0:00.
        panel.setTime(QTime(0, 0));
        QCOMPARE(panel.time(), lowest);
    }

    void listColumnsClampTheirRows()
    {
        QZ_PickerPanel panel(QZ_PickerPanel::Form::List, 162, 162, nullptr);
        panel.setColumns({{"男", "女"}, {"a", "b", "c"}});
        panel.selectRow(0, 5);
        panel.selectRow(1, 2);
        // Row 5 of a column with two rows becomes its last row, 1. The third column asked for
        // below does not exist and gives -1.
        QCOMPARE(panel.selectedRow(0), 1);
        QCOMPARE(panel.selectedRow(1), 2);
        QCOMPARE(panel.selectedRow(2), -1);
    }

    // A column whose rows are wider than an equal share (a full date beside hours and minutes)
    // gets the room its chosen row needs, and the columns still fill the panel side by side;
    // columns that fit keep equal shares.
    void wideColumnsGetTheRoomTheyNeed()
    {
        QWidget screen;
        screen.resize(375, 603);
        QZ_PickerPanel panel(QZ_PickerPanel::Form::List, 216, 300, &screen);
        panel.setColumns({{"2026-12-16", "2026-12-17", "2026-12-18"}, {"13", "14"}, {"40", "41"}});
        const QList<QZ_PickerWheel *> wheels = panel.wheels();
        // An equal share would be a third of 375, or 125 each; the check is against what each
        // wheel says it needs.
        for (QZ_PickerWheel *wheel : wheels)
            QVERIFY2(wheel->width() >= wheel->naturalWidth(), qPrintable(wheel->objectName()));
        // QRect::right() is x + width - 1, so adding one gives the first free pixel, where the
        // next column has to start without gap or overlap.
        QCOMPARE(wheels.at(0)->geometry().right() + 1, wheels.at(1)->x());
        QCOMPARE(wheels.at(1)->geometry().right() + 1, wheels.at(2)->x());
        // The two narrow columns split what the date column leaves evenly.
        QCOMPARE(wheels.at(1)->width(), wheels.at(2)->width());
        QVERIFY(wheels.at(0)->width() > wheels.at(1)->width());

        QZ_PickerPanel time(QZ_PickerPanel::Form::Time, 216, 300, &screen);
        QCOMPARE(time.wheels().at(0)->width(), time.wheels().at(1)->width());
    }

    // Whatever colours a screen gives the panel, the chosen row is drawn darker than the rows
    // beside it.
    void chosenRowIsTheBoldest_data()
    {
        QTest::addColumn<QColor>("tint");
        QTest::newRow("black") << QColor(Qt::black);
        QTest::newRow("dark grey") << QColor(90, 90, 90);
        QTest::newRow("blue") << QColor(9, 148, 255);
        QTest::newRow("mid grey") << QColor(170, 170, 170);
        QTest::newRow("light grey") << QColor(Qt::lightGray);
        QTest::newRow("line grey") << QColor(220, 220, 220);
    }
    void chosenRowIsTheBoldest()
    {
        QFETCH(QColor, tint);
        auto window = makeKeyWindow();
        QZ_PickerPanel panel(QZ_PickerPanel::Form::List, 216, 216, window.get());
        panel.setColumns({{"男孩", "女孩", "保密"}});
        panel.selectRow(0, 1);
        panel.setPickerColors(Qt::white, tint);
        QZ_PickerWheel *wheel = panel.wheels().first();
        // Exactly five rows high, so the chosen row is the third and has a full row above and
        // below it to compare with.
        wheel->resize(200, 5 * QZ_PickerWheel::kRowHeight);
        const QImage picture = wheel->grab().toImage();
        // The darkest point of a row's text, by perceived lightness.
        const auto darkest = [&picture](int rowTop) {
            // Starts at white, so a row without any text gives 255.
            double least = 255;
            // Leaves out two pixels at the top and bottom of the row, so that anything drawn on
            // its border is not taken for text.
            for (int y = rowTop + 2; y < rowTop + QZ_PickerWheel::kRowHeight - 2; ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    least = std::min(least, 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue());
                }
            return least;
        };
        // With five rows of height h this is (5h - h) / 2 = 2h, the top of the third row.
        const int middleTop = (picture.height() / picture.devicePixelRatio() - QZ_PickerWheel::kRowHeight) / 2;
        const double chosen = darkest(middleTop);
        // A margin of 30 out of 255 asks for a difference that can be seen, not one that smoothing
        // of the text could cause.
        QVERIFY2(chosen + 30 < darkest(middleTop - QZ_PickerWheel::kRowHeight), qPrintable(QString::number(chosen)));
        QVERIFY(chosen + 30 < darkest(middleTop + QZ_PickerWheel::kRowHeight));
    }

    void slidesUpFromBelowTheScreenAndBack()
    {
        auto window = makeKeyWindow();
        const int screenHeight = window->height();
        QZ_PickerPanel panel(QZ_PickerPanel::Form::Time, 216, screenHeight - 64, window.get());
        // At rest the panel lies just under the window's bottom edge. With a window 667 high it is
        // 603 high, its picker starts at 603 - 216 = 387, and sliding up brings the panel to y =
        // 64.
        QCOMPARE(panel.y(), screenHeight);
        QCOMPARE(panel.pickerView()->geometry(), QRect(0, screenHeight - 64 - 216, window->width(), 216));
        QSignalSpy up(&panel, &QZ_PickerPanel::slideUpFinished);
        QSignalSpy down(&panel, &QZ_PickerPanel::slideDownFinished);
        panel.slideUp();
        // The state changes when the slide starts, not when it ends.
        QVERIFY(panel.isUp());
        passTime(QZ_PickerPanel::kSlideMsecs - 1);
        QCOMPARE(up.size(), 0);
        passTime(1);
        QCOMPARE(up.size(), 1);
        QCOMPARE(panel.y(), 64);
        panel.slideDown();
        passTime(QZ_PickerPanel::kSlideMsecs);
        QCOMPARE(down.size(), 1);
        QCOMPARE(panel.y(), screenHeight);
        QVERIFY(!panel.isUp());
    }

    // Screens are often sized after they make their panel (a new widget is 640 wide).
    void followsTheScreensSize()
    {
        QWidget screen;
        QZ_PickerPanel panel(QZ_PickerPanel::Form::Date, 216, 300, &screen);
        screen.show();
        screen.resize(375, 603);
        // Still down, so the panel moves to the new bottom edge at 603 and takes the new width,
        // while its own height stays 300.
        QCOMPARE(panel.geometry(), QRect(0, 603, 375, 300));
        QVERIFY(panel.wheels().last()->geometry().right() < 375);
        panel.slideUp();
        passTime(QZ_PickerPanel::kSlideMsecs);
        screen.resize(320, 500);
        // Now up, so it keeps to the bottom of the smaller screen: 500 - 300 = 200.
        QCOMPARE(panel.geometry(), QRect(0, 200, 320, 300));
    }

    void closeButtonAndBackdropAskToClose()
    {
        auto window = makeKeyWindow();
        QZ_PickerPanel panel(QZ_PickerPanel::Form::Date, 216, 400, window.get());
        QSignalSpy close(&panel, &QZ_PickerPanel::closeRequested);
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(close.size(), 0); // the backdrop closes only when asked to
        panel.setClosesOnBackdropTap(true);
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
        // The panel is 400 high and the picker takes the lowest 216, from 184 down. A tap at 300
        // is therefore on the picker and must not count, while the one at 10 is on the backdrop.
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 400 - 100)); // on the picker
        QCOMPARE(close.size(), 1);
        panel.setCloseButton("qzlisten_delete.png");
        QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
        QCOMPARE(close.size(), 2);
    }
};

QZ_TEST_REGISTER(TstPickerPanel)
#include "tst_pickerpanel.moc"
