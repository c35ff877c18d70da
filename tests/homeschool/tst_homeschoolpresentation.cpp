/*
 * Checks how home-school data turns into what the pages show, without server or login. The first
 * cases feed a configuration, built complete and then damaged field by field, to the main page's
 * presentation, the latest-event line, the time buffer and the event grouping, and compare plain
 * values. The later ones build real table cells and measure them; these need a key window of a
 * known width set before the cell is created. Cleanup takes that window away again after each
 * case.
 */
#include "QZTest.h"
#include "QZ_CommonMethod.h"
#include "QZ_HomeSchoolEventGroups.h"
#include "QZ_HomeSchoolPresentation.h"
#include "QZ_HomeSchoolTimeBuffer.h"
#include "QZ_KeyWindow.h"
#include "QZ_NewHomeSchoolConfigModel.h"
#include "QZ_NewHomeSchoolMainPageTableViewCell.h"
#include "QZ_NewHomeSchoolNotifyListPageTableViewCell.h"
#include "QZ_NewHomeSchoolTimeSetPageTableViewCell.h"

#include <QFontMetricsF>
#include <QLabel>

// The state is a table column and the model travels inside a QVariant, so both types have to be
// known to the meta-type system.
Q_DECLARE_METATYPE(QZ_HomeSchoolPresentation::State)
Q_DECLARE_METATYPE(QZ_NewHomeSchoolConfigModel)

// What the home-school pages make of a configuration, without a screen: the main page's
// presentation, the time-set page's buffer and its check, the event list's days, and the rows'
// geometry on narrow and wide phones.
class TstHomeSchoolPresentation : public QObject {
    Q_OBJECT
    using P = QZ_HomeSchoolPresentation;
    using Buffer = QZ_HomeSchoolTimeBuffer;

    // The baseline for most cases: both places, all four periods and a mask, so that a case can
    // spoil one thing and know what caused the result. The mask 1111100 deliberately differs from
    // 0111110, which is what an empty mask turns into, so the two cannot be confused.
    static QZ_NewHomeSchoolConfigModel complete(bool on)
    {
        QZ_NewHomeSchoolConfigModel config;
        config.wearID = "5001";
        config.onOroff = on;
        config.weekType = "1111100";
        config.homePostionArray = {QVariantMap{{"id", "11"}, {"address", "福中一路"}}};
        config.schoolPostion = {{"id", "12"}, {"address", "福中三路"}};
        HomeShoolTimeInfo &t = config.homeSchoolTimeInfo;
        t.morningInSchoolTime = {.timeId = "1", .type = "1", .startTime = "0730", .endTime = "1130"};
        t.afternoonInSchoolTime = {.timeId = "2", .type = "2", .startTime = "1400", .endTime = "1700"};
        // Reaching home is a moment and not a span, so start and end are equal.
        t.lastReachHomeTime = {.timeId = "3", .type = "3", .startTime = "1800", .endTime = "1800"};
        t.noonRestTime = {.timeId = "4", .type = "4", .startTime = "1130", .endTime = "1400"};
        return config;
    }
    // Times are yyyyMMddHHmmss strings; the grouping and line cases depend on that layout.
    static HomeShoolEventInfo event(const QString &time, int code, int sub = 0)
    {
        HomeShoolEventInfo e;
        e.time = time;
        e.eventCode = code;
        e.eventSubCode = sub;
        return e;
    }
    // Expected texts go through the same helper as a mask would, so the rows test which mask was
    // chosen and not the wording of the weekdays.
    static QString weekdays(const QString &mask) { return QZ_CommonMethod::repeatTimeToRepeatTextFromDay(mask, 0); }

    // Owns the window; the key window receives just the raw pointer, so the widget has to outlive
    // its use there.
    std::unique_ptr<QWidget> mWindow;
    // Call it before building a cell, whose geometry is checked against this width.
    void phoneOfWidth(int width)
    {
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(width, 667);
        QZ_KeyWindow::setWindow(mWindow.get());
    }

private slots:
    void cleanup()
    {
        // The pointer is cleared before the window is destroyed, so the key window is not left
        // pointing at a deleted widget. It runs after failed cases too, which keeps one width from
        // leaking into the next case.
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
    }

    void mainPageShowsTheConfiguration_data()
    {
        QTest::addColumn<QVariant>("configuration");
        QTest::addColumn<QZ_HomeSchoolPresentation::State>("state");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("school");

        const QStringList set{"07:30", "11:30", "14:00", "17:00", "18:00"};
        // A default model gives five unset times, placeholders for both addresses and the mask
        // 0111110 in place of its empty one.
        QTest::newRow("none") << QVariant::fromValue(QZ_NewHomeSchoolConfigModel()) << P::State::Incomplete << "请设置提醒" << "开启"
                              << QStringList(5, "--") << "重复:" + weekdays("0111110") << "请设置地址" << "请设置地址";
        QTest::newRow("complete and on") << QVariant::fromValue(complete(true)) << P::State::On << "家校提醒正在运行"
                                         << "关闭家校提醒" << set << "重复:" + weekdays("1111100") << "福中一路" << "福中三路";
        QTest::newRow("complete and off") << QVariant::fromValue(complete(false)) << P::State::Off << "家校提醒已关闭" << "开启"
                                          << set << "重复:" + weekdays("1111100") << "福中一路" << "福中三路";
        // Two changes at once: the missing school makes the state incomplete, and the home, which
        // keeps its id but loses its address, falls back to the placeholder. The times remain
        // shown.
        QZ_NewHomeSchoolConfigModel noSchool = complete(true);
        noSchool.schoolPostion.clear();
        noSchool.homePostionArray.first().remove("address");
        QTest::newRow("incomplete: no school") << QVariant::fromValue(noSchool) << P::State::Incomplete << "请设置提醒" << "开启"
                                               << set << "重复:" + weekdays("1111100") << "请设置地址" << "请设置地址";
        // Times that are not four digits show as unset; the home time counts only with its start.
        QZ_NewHomeSchoolConfigModel odd = complete(true);
        // "730" has three characters and "17:00" five, so both show as "--", while their untouched
        // partners 11:30 and 14:00 still appear. The home time loses its start but keeps the end
        // 1800, and is unset all the same.
        odd.weekType.clear();
        odd.homeSchoolTimeInfo.morningInSchoolTime.startTime = "730";
        odd.homeSchoolTimeInfo.afternoonInSchoolTime.endTime = "17:00";
        odd.homeSchoolTimeInfo.lastReachHomeTime.startTime.clear();
        QTest::newRow("unreadable times, empty mask")
            << QVariant::fromValue(odd) << P::State::Incomplete << "请设置提醒" << "开启"
            << QStringList{"--", "11:30", "14:00", "--", "--"} << "重复:" + weekdays("0111110") << "福中一路" << "福中三路";
    }
    void mainPageShowsTheConfiguration()
    {
        QFETCH(QVariant, configuration);
        QFETCH(QZ_HomeSchoolPresentation::State, state);
        const P shown = P::of(configuration.value<QZ_NewHomeSchoolConfigModel>());
        QCOMPARE(shown.state, state);
        QTEST(shown.statusText(), "status");
        QTEST(shown.buttonTitle(), "button");
        // Incomplete and Off share the button title, so whether the button is enabled is what
        // tells them apart.
        QCOMPARE(shown.buttonEnabled(), state != P::State::Incomplete);
        QTEST(shown.times, "times");
        QTEST(shown.repeatText, "repeat");
        QTEST(shown.homeAddress, "home");
        QTEST(shown.schoolAddress, "school");
        // The icon is optional and absent exactly when the state is incomplete.
        QCOMPARE(shown.noticeIcon().has_value(), state != P::State::Incomplete);
    }

    void latestEventLineTakesTheLastWithAText()
    {
        QZ_NewHomeSchoolConfigModel config = complete(true);
        // Two kinds of nothing are kept apart: no events gives a value that is an empty string,
        // which blanks the line, while events without any text give no value, which leaves the
        // line alone. The "none" fallback makes a missing value fail this comparison.
        QCOMPARE(qzHomeSchoolLatestEventLine({}, config, "小明").value_or("none"), QString());
        // Code 1 has no reminder text: skipped, and alone it leaves the line as it was.
        QVERIFY(!qzHomeSchoolLatestEventLine({event("20261215180500", 1)}, config, "小明").has_value());
        // The last event has code 1 and is passed over, so the line comes from the one before it:
        // 20261215073500 supplies 07:35.
        const QList<HomeShoolEventInfo> events{event("20261215073500", 4), event("20261215180500", 1)};
        QCOMPARE(qzHomeSchoolLatestEventLine(events, config, "小明").value_or("none"), QString("小明 早上已到达学校 07:35"));
    }

    void timeBufferCheck_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("valid");
        // The five times have to be readable and strictly increasing. The mask must be present,
        // but it may have no day ticked: 0000000 passes and an empty string does not.
        QTest::newRow("a school day") << QStringList{"07:30", "11:30", "14:00", "17:30", "18:00"} << "0111110" << true;
        QTest::newRow("no day ticked") << QStringList{"07:30", "11:30", "14:00", "17:30", "18:00"} << "0000000" << true;
        QTest::newRow("new watch") << QStringList(5, QString()) << "0111110" << false;
        // Equal neighbours, 14:00 and 14:00, already break the order.
        QTest::newRow("noon equals afternoon") << QStringList{"07:30", "14:00", "14:00", "17:30", "18:00"} << "0111110" << false;
        // Times are compared within one day, so 00:30 counts as earlier than 17:30 and not as the
        // following night.
        QTest::newRow("home after midnight") << QStringList{"07:30", "11:30", "14:00", "17:30", "00:30"} << "0111110" << false;
        QTest::newRow("unreadable time") << QStringList{"07:30", "ab:cd", "14:00", "17:30", "18:00"} << "0111110" << false;
        // 24:10 would pass a plain comparison with 17:30, so this row shows that the hour's range
        // is checked as well.
        QTest::newRow("hour 24") << QStringList{"07:30", "11:30", "14:00", "17:30", "24:10"} << "0111110" << false;
        QTest::newRow("no mask") << QStringList{"07:30", "11:30", "14:00", "17:30", "18:00"} << "" << false;
    }
    void timeBufferCheck()
    {
        QFETCH(QStringList, times);
        QFETCH(QString, mask);
        Buffer buffer;
        // Every row in the table supplies one time per buffer row, in the order of the day.
        for (int row = 0; row < Buffer::RowCount; ++row)
            buffer.setTime(row, times.at(row));
        buffer.setMask(mask);
        QTEST(buffer.isValid(), "valid");
    }

    void bufferReadsTheConfiguration()
    {
        QZ_NewHomeSchoolConfigModel config = complete(false);
        config.weekType.clear();
        // Four characters long but not four digits, so a check of the length alone would let it
        // through.
        config.homeSchoolTimeInfo.afternoonInSchoolTime.startTime = "14x0";
        const Buffer buffer = Buffer::fromConfig(config);
        QCOMPARE(buffer.time(Buffer::MorningArrive), QString("07:30"));
        QCOMPARE(buffer.time(Buffer::NoonArrive), QString()); // unreadable counts as empty
        QCOMPARE(buffer.time(Buffer::ArriveHome), QString("18:00"));
        // The cleared mask becomes the same default that the main page shows.
        QCOMPARE(buffer.mask(), QString("0111110"));
    }

    void bufferBecomesTheFourPeriods_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("noon");
        QTest::newRow("on, noon reminded") << true << true;
        QTest::newRow("off, noon quiet") << false << false;
    }
    void bufferBecomesTheFourPeriods()
    {
        QFETCH(bool, on);
        QFETCH(bool, noon);
        const QZ_NewHomeSchoolConfigModel config = complete(on);
        Buffer buffer;
        // Five moments become four periods. Morning is 0710-1140 and afternoon 1350-1630; the noon
        // rest is the gap between them, 1140-1350, and home is the single point 1745-1745.
        const QStringList times{"07:10", "11:40", "13:50", "16:30", "17:45"};
        for (int row = 0; row < Buffer::RowCount; ++row)
            buffer.setTime(row, times.at(row));
        // A mask without days has to be carried over as it is, not replaced by the default.
        buffer.setMask("0000000");
        const HomeShoolTimeInfo periods = buffer.toPeriods(config, "5001", "860000000000011", noon);
        // Listed by type, 1 to 4, so that the loop can derive type and id from the index. Noon
        // rest comes last although it falls in the middle of the day.
        const QList<PeriodInfo> all{periods.morningInSchoolTime, periods.afternoonInSchoolTime, periods.lastReachHomeTime,
                                    periods.noonRestTime};
        const QStringList bounds{"0710-1140", "1350-1630", "1745-1745", "1140-1350"};
        const QStringList names{"上午到校-午休时间", "下午到校-放学时间", "到家时间", "午休时间-下午到校"};
        for (int i = 0; i < 4; ++i) {
            const PeriodInfo &p = all.at(i);
            QCOMPARE(p.type, QString::number(i + 1));
            QCOMPARE(p.startTime + "-" + p.endTime, bounds.at(i));
            QCOMPARE(p.name, names.at(i));
            // Without its id a period would be created anew on saving instead of updated.
            QCOMPARE(p.timeId, QString::number(i + 1)); // the server's ids are kept
            QCOMPARE(p.weekType, QString("0000000"));
            // The on state is taken from the configuration, as the buffer holds times and a mask
            // but no switch. The noon choice arrives as an argument and is written to all four
            // periods, not to the noon one alone.
            QCOMPARE(p.enabled, on ? QString("1") : QString("0"));
            QCOMPARE(p.eachEnabled, noon ? QString("1") : QString("0"));
            QCOMPARE(p.wearerId + "/" + p.imei, QString("5001/860000000000011"));
        }
    }

    void eventsGroupByDayNewestFirst()
    {
        QZ_NewHomeSchoolConfigModel config = complete(true);
        // Deliberately out of order, with days interleaved, so that neither the order of days nor
        // the order within a day can come from the input.
        const QList<HomeShoolEventInfo> events{event("20261213073500", 4), event("20261215180500", 14),
                                               event("20261215073000", 4),  event("20261214073000", 3),
                                               event("20261215120000", 1),  event("20261213180000", 14)};
        const QList<QZ_HomeSchoolEventGroup> groups = qzHomeSchoolEventGroups(events, config);
        QStringList days;
        for (const QZ_HomeSchoolEventGroup &group : groups) {
            QStringList times;
            // Characters 8 to 11 are hour and minute: 20261215180500 gives 1805. The first 8 are
            // the day.
            for (const QZ_HomeSchoolEventItem &item : group)
                times << item.event.time.mid(8, 4);
            // Relies on each group having at least one item; first() on an empty group would be
            // invalid.
            days << group.first().event.time.left(8) + ":" + times.join(',');
        }
        // 1 has no text and is left out.
        QCOMPARE(days, (QStringList{"20261215:1805,0730", "20261214:0730", "20261213:1800,0735"}));
        // A day whose events all lack a text yields no group at all, so the list gets no empty
        // day.
        QVERIFY(qzHomeSchoolEventGroups({event("20261215120000", 1)}, config).isEmpty());
    }

    void timeSetRowOnANarrowPhone()
    {
        phoneOfWidth(320);
        QZ_NewHomeSchoolTimeSetPageTableViewCell cell;
        QCOMPARE(cell.contentLabel()->x(), 56);
        QCOMPARE(cell.arrowImageView()->x(), 281);
        // The line starts at 80 and is 240 wide, so it ends at 320, the edge of the phone.
        QCOMPARE(cell.separateLineImageView()->geometry(), QRect(80, 49, 240, 1));
    }

    void placeRowArrowKeepsToTheRightEdge_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("320") << 320;
        QTest::newRow("414") << 414;
    }
    void placeRowArrowKeepsToTheRightEdge()
    {
        QFETCH(int, width);
        phoneOfWidth(width);
        QZ_NewHomeSchoolMainPageTableViewCell cell;
        // QRect::right() is left + width - 1, hence the extra 1. The gap stays 15 on both widths,
        // so the arrow moves with the edge.
        QCOMPARE(width - cell.arrowImageView()->geometry().right() - 1, 15);
        // A margin of 5 on each side: the line is 310 wide on a 320 phone and 404 on a 414 one.
        QCOMPARE(cell.separateLineImageView()->geometry(), QRect(5, 79, width - 10, 1));
        // A long address stays on one line in the title's width.
        cell.contentLabel()->setText(QString(60, QChar(0x8def)));
        // The same rectangle is expected on both phones and after the long text: the label neither
        // grows with the window nor with its contents.
        QCOMPARE(cell.contentLabel()->geometry(), QRect(89, 40, 180, 16));
        QVERIFY(!cell.contentLabel()->wordWrap());
    }

    void longEventTextTakesTwoLinesBrokenAnywhere()
    {
        phoneOfWidth(320);
        QZ_NewHomeSchoolNotifyListPageTableViewCell cell;
        // The text column is 185 wide, from 110 to 295, and that width is the limit for the lines
        // measured below.
        QCOMPARE(cell.contentLabel()->geometry(), QRect(110, 0, 185, 50));
        const QString text = "中午没有回家,下午仍未到校，请您关注 Afternoonstillnotatschool 12:05 and more and more text";
        cell.setContentText(text);
        const QStringList lines = cell.contentLines();
        QCOMPARE(lines.size(), 2);
        // The first line is cut where the width ends, inside a word if need be.
        QVERIFY(text.startsWith(lines.first()));
        // Together these two checks pin the cut: the first line fits in 185, and one more
        // character would not. Reading that next character is valid because two lines were found,
        // so the text goes on past the first.
        QVERIFY(QFontMetricsF(cell.contentLabel()->font()).horizontalAdvance(lines.first()) <= 185);
        QVERIFY(QFontMetricsF(cell.contentLabel()->font()).horizontalAdvance(lines.first() + text.at(lines.first().size())) > 185);
        // Setting a short text on the same cell shows that the earlier two lines are replaced, not
        // added to.
        cell.setContentText("到校 07:30");
        QCOMPARE(cell.contentLines(), QStringList{"到校 07:30"});
    }

    void latinEventTextBreaksBetweenWords_data()
    {
        QTest::addColumn<QString>("text");
        // The rows cover a plain sentence, one with a comma and one with an apostrophe, which must
        // not serve as a place to break.
        QTest::newRow("afternoon") << "Arrived at school this afternoon 14:15";
        QTest::newRow("comma") << "Not at school this morning yet, please check 08:10";
        QTest::newRow("home") << "Arrived at grandma's home this evening 17:45";
    }
    void latinEventTextBreaksBetweenWords()
    {
        QFETCH(QString, text);
        phoneOfWidth(320);
        QZ_NewHomeSchoolNotifyListPageTableViewCell cell;
        cell.setContentText(text);
        const QStringList lines = cell.contentLines();
        QCOMPARE(lines.size(), 2);
        // Each line ends at a space: the words come back whole, none starts a line with its comma.
        QCOMPARE(lines.join(QLatin1Char(' ')), text);
        // Moving the break to a space must not push a line over the width, so both lines are
        // measured and not just the first.
        for (const QString &line : lines)
            QVERIFY(QFontMetricsF(cell.contentLabel()->font()).horizontalAdvance(line) <= 185);
    }
};

QZ_TEST_REGISTER(TstHomeSchoolPresentation)
#include "tst_homeschoolpresentation.moc"
