/*
 * Feeds tables of cases to three pieces of logic that need no screen or server: the silent-period
 * judge, the game button's state and the level bar's geometry. The time is passed in and built
 * from one fixed Wednesday, so the results do not depend on when the tests run. Each data method
 * fills the rows that the test method of the same name then compares.
 */
#include "QZTest.h"
#include "QZ_CillLevelGeometry.h"
#include "QZ_GameButtonState.h"
#include "QZ_SilentTimeJudge.h"

namespace {
// 2026-12-16 is a Wednesday: position 2 of a week text.
const QDate kWednesday(2026, 12, 16);

// A list holding one period. The enabled flag and the week are variants so that rows can pass them
// as a number, a bool or text.
QVariant period(const QVariant &enabled, const QVariant &week, const QString &range)
{
    return QVariantList{QVariantMap{{"enabled", enabled}, {"week", week}, {"range", range}}};
}
} // namespace

// The rules behind the watch-mode screens: when a game may start, what the game button offers,
// and where the collision level marker comes to rest.
class TstWatchModeLogic : public QObject {
    Q_OBJECT

private slots:
    void gameStartAllowed_data()
    {
        QTest::addColumn<QVariant>("periods");
        QTest::addColumn<QTime>("at");
        QTest::addColumn<bool>("allowed");
        const QVariant everyDay = period(1, "1111111", "08001600");
        QTest::newRow("no periods") << QVariant(QVariantList()) << QTime(12, 0) << true;
        QTest::newRow("inside a day period") << everyDay << QTime(12, 0) << false;
        // The start belongs to the period and the end does not: 16:00 is free again, while
        // 08:00:30 in the next row is refused.
        QTest::newRow("at its end exactly") << everyDay << QTime(16, 0) << true;
        QTest::newRow("seconds after its start") << everyDay << QTime(8, 0, 30) << false;
        // An end before the start means a period over midnight, here 22:00 to 07:00. Position 2 is
        // set, so today counts.
        const QVariant night = period(true, "0011000", "22000700"); // Tuesday and Wednesday
        QTest::newRow("night, today on, late evening") << night << QTime(23, 30) << false;
        QTest::newRow("night, today on, early morning") << night << QTime(6, 30) << false;
        QTest::newRow("night, today on, noon") << night << QTime(12, 0) << true;
        const QVariant nightOff = period(true, "0100000", "22000700"); // yesterday only
        QTest::newRow("night, today off, late evening") << nightOff << QTime(23, 30) << true;
        // Today's mark alone decides, for the morning part as well: yesterday is set, but 06:30
        // today is allowed.
        QTest::newRow("night, today off, early morning after yesterday's") << nightOff << QTime(6, 30) << true;
        QTest::newRow("night, today off, noon") << nightOff << QTime(12, 0) << true;
        QTest::newRow("disabled") << period("0", "1111111", "08001600") << QTime(12, 0) << true;
        // A week text that is not seven characters long cannot be matched to days, so the period
        // holds on all of them.
        QTest::newRow("week of another length applies every day") << period(1, "11", "08001600") << QTime(12, 0) << false;
        QTest::newRow("range of another length is ignored") << period(1, "1111111", "0800160") << QTime(12, 0) << true;
        // With equal ends the period is empty, so 12:00:30 is allowed even within the same minute.
        QTest::newRow("equal start and end never refuses") << period(1, "1111111", "12001200") << QTime(12, 0, 30) << true;
        QTest::newRow("range that is not a time is ignored") << period(1, "1111111", "08xx1600") << QTime(12, 0) << true;
    }
    void gameStartAllowed()
    {
        QFETCH(QVariant, periods);
        QFETCH(QTime, at);
        QFETCH(bool, allowed);
        // The result is true when the game may start, that is, when no period in force covers the
        // given time.
        QCOMPARE(QZ_SilentTimeJudge::isInSilentTime(periods, QDateTime(kWednesday, at)), allowed);
    }

    void gameButton_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("hand");
        const QDateTime now(kWednesday, QTime(12, 0));
        // A game started ten minutes ago on hand 0. The rows below vary its age, duration and flag
        // one at a time.
        const QVariantMap drum{{"game", 1}, {"hand", 0}, {"enable", true}, {"date", now.addSecs(-10 * 60)}};
        QTest::newRow("running game, its page") << drum << 1 << "结束游戏" << 1 << 0;
        // The record is for game 1, so the page of game 0 offers a start and falls back to hand 1.
        QTest::newRow("running game, another page") << drum << 0 << "开始游戏" << 0 << 1;
        QVariantMap old = drum;
        old.insert("date", now.addSecs(-16 * 60));
        // Without a duration the game counts as over by 16 minutes, though the recorded hand 0 is
        // kept.
        QTest::newRow("16 minutes on, no duration") << old << 1 << "开始游戏" << 0 << 0;
        old.insert("duration", 20);
        // The record's own duration replaces the default limit: 16 minutes is still within 20.
        QTest::newRow("16 minutes on, 20 pushed") << old << 1 << "结束游戏" << 1 << 0;
        QVariantMap stopped = drum;
        stopped.insert("enable", false);
        QTest::newRow("switched off") << stopped << 1 << "开始游戏" << 0 << 1;
        QTest::newRow("no record") << QVariantMap() << 0 << "开始游戏" << 0 << 1;
    }
    void gameButton()
    {
        QFETCH(QVariantMap, record);
        QFETCH(int, game);
        QFETCH(QString, title);
        QFETCH(int, tag);
        QFETCH(int, hand);
        const QZ_GameButtonState state = QZ_GameButtonState::forGame(record, game, QDateTime(kWednesday, QTime(12, 0)));
        QCOMPARE(state.title, title);
        QCOMPARE(state.tag, tag);
        QCOMPARE(state.hand, hand);
    }

    void levelRelease_data()
    {
        QTest::addColumn<double>("steps"); // in level distances from the left edge
        QTest::addColumn<int>("level");
        QTest::newRow("a quarter past level 2") << 1.25 << 2;
        QTest::newRow("three quarters past level 2") << 1.75 << 3;
        QTest::newRow("half way chooses the lower") << 1.5 << 2;
        QTest::newRow("left edge") << 0.0 << 1;
        // The nearest mark would be 4 steps in, a fifth level; the result is held at 4.
        QTest::newRow("beyond the last level") << 3.9 << 4;
    }
    void levelRelease()
    {
        QFETCH(double, steps);
        QFETCH(int, level);
        const QZ_CillLevelGeometry bar(300);
        QCOMPARE(bar.levelAt(steps * bar.step()), level);
        // Level 1 sits at the left edge, so level 3 lies two steps in.
        QCOMPARE(bar.markerOffset(level), (level - 1) * bar.step());
    }
};

QZ_TEST_REGISTER(TstWatchModeLogic)
#include "tst_watchmodelogic.moc"
