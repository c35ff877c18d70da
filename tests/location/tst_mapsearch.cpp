/*
 * Drives the place search screen with a recording geocoder that sends nothing and answers only
 * when a test tells it to, so the order and outcome of the answers are in the test's hands. A test
 * builds a navigation stack, pushes the search with open(), types with type() and answers a
 * recorded call by its index, counted from 0 in the order the calls were made. The place chosen
 * comes back through a RecordingSearchDelegate. The geocoder is installed globally, so init()
 * empties and installs it before each test and cleanup() takes it out again.
 */
#include "MapTestFixture.h"
#include "QZTest.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_MapSearchDelegate.h"
#include "QZ_MapSearchRowDelegate.h"
#include "QZ_MapSearchViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_Reachability.h"
#include "QZ_RecordingGeocoder.h"
#include "WindowInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace MapTestFixture;

namespace {
// Appends each result instead of keeping the last one, so that a size of 1 also proves that a
// choice was not reported twice.
struct RecordingSearchDelegate : QZ_MapSearchDelegate {
    struct Result {
        double latitude;
        double longitude;
        QString address;
        qint32 state;
    };
    QList<Result> results;
    void qz_MapSearchSelectedAtLatitude(double latitude, double longitude, const QString &address, qint32 state) override
    {
        results.append({latitude, longitude, address, state});
    }
};

// At file scope because a Qt message handler is a plain function pointer and cannot capture a list
// of the test's own.
QStringList loggedLines;
void recordLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedLines << message;
}
} // namespace

// Place search: queries per change of the text, answers for the text on show only, and the
// resolution of a chosen row on each vocabulary, handed back with the opener's state.
class TstMapSearch : public QObject {
    Q_OBJECT

    QZ_ScriptedPhonePosition mPhone;
    // Shared by the tests of this class. init() clears its calls, so call 0 is the first query of
    // the test at hand.
    QZ_RecordingGeocoder mGeocoder;

    // The delegate and the state are set before the push, so the screen has both by the time it
    // opens. With state 0 the setter is not called at all, which lets
    // amapTipWithCoordinateAnswersAtOnce check the value a search reports when its opener set
    // none.
    QZ_MapSearchViewController *open(QZ_NavigationController &navigation, RecordingSearchDelegate &delegate, qint32 state = 0)
    {
        auto *search = new QZ_MapSearchViewController;
        search->setQz_MapSearchDelegate(&delegate);
        if (state)
            search->setState(state);
        navigation.pushViewController(search);
        return search;
    }
    // setText() does not emit textEdited, so the change handler is called by hand as well. The
    // screen may therefore hear of one text twice; anUnchangedTextSendsNothing shows that this
    // still makes one query.
    static void type(QZ_MapSearchViewController *search, const QString &text)
    {
        search->searchField()->setText(text);
        search->textFieldEditChanged();
    }
    // Reads only the title of each row. The second line of a row is kept under kDetailRole and
    // does not appear here.
    static QStringList rowTitles(QZ_MapSearchViewController *search)
    {
        QStringList titles;
        QListWidget *table = search->searchTableView();
        for (int row = 0; row < table->count(); ++row)
            titles << table->item(row)->text();
        return titles;
    }

private slots:
    void init()
    {
        // The map type chosen here decides which queries the search sends, so it is set before a
        // test builds its screen. googlePredictionIsLookedUp resets once more with the other type
        // and installs the geocoder again after that.
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap);
        mGeocoder.clear();
        QZ_Geocoder::install(&mGeocoder);
    }
    // The recorder is a member of this object, so the global pointer to it is taken back before
    // the object can go.
    void cleanup() { QZ_Geocoder::install(nullptr); }

    // Four changes of the text make three queries: 莲花 is call 0, its repetition sends nothing, 莲花山
    // is call 1 and the cleared field is call 2.
    void anUnchangedTextSendsNothing()
    {
        QZ_NavigationController navigation(new QZ_BaseViewController);
        RecordingSearchDelegate delegate;
        QZ_MapSearchViewController *search = open(navigation, delegate);
        type(search, "莲花");
        type(search, "莲花");
        type(search, "莲花山");
        search->searchField()->clear();
        QCOMPARE(mGeocoder.calls().size(), 3);
        QCOMPARE(mGeocoder.calls().at(0).kind, QString("inputTips"));
        QCOMPARE(mGeocoder.calls().at(1).text, QString("莲花山"));
        QCOMPARE(mGeocoder.calls().at(2).text, QString()); // clearing asks for the empty text
    }

    // Both queries are open at once and are answered in reverse: call 1, for the text on show,
    // then call 0, for the shorter text before it. The late answer must not replace the row
    // already listed.
    void staleAnswersAreDropped()
    {
        QZ_NavigationController navigation(new QZ_BaseViewController);
        RecordingSearchDelegate delegate;
        QZ_MapSearchViewController *search = open(navigation, delegate);
        type(search, "公");
        type(search, "公园");
        mGeocoder.answerSuggestions(1, {{"莲花山公园", "广东省深圳市福田区", QGeoCoordinate(22.55, 114.05), {}, {}}});
        mGeocoder.answerSuggestions(0, {{"公明", "广东省深圳市光明区", QGeoCoordinate(22.77, 113.9), {}, {}}});
        QCOMPARE(rowTitles(search), QStringList{"莲花山公园"});
        QCOMPARE(search->searchList().size(), 1);
    }

    void nothingTypedReachesTheLog()
    {
        QZ_NavigationController navigation(new QZ_BaseViewController);
        RecordingSearchDelegate delegate;
        QZ_MapSearchViewController *search = open(navigation, delegate);
        loggedLines.clear();
        // The previous handler is put back before the first check, because a failing check returns
        // from the test at once and would leave recordLog installed.
        const QtMessageHandler previous = qInstallMessageHandler(recordLog);
        type(search, "家在福田路12号");
        // Answers as failed, with an error text, to take the search down the path that writes to
        // the log.
        mGeocoder.calls().at(0).suggestions(false, {}, "timeout");
        qInstallMessageHandler(previous);
        // With no line logged the loop below would pass without having checked anything.
        QVERIFY(!loggedLines.isEmpty());
        for (const QString &line : std::as_const(loggedLines))
            QVERIFY2(!line.contains("福田路"), qPrintable(line));
    }

    // Follows one choice through its three calls: the tips are call 0, the geocoding of the chosen
    // tip is call 1 and the reverse geocoding of the point found is call 2. Nothing is handed back
    // before the last answer.
    void amapTipWithoutCoordinateIsGeocodedThenReverseGeocoded()
    {
        QZ_NavigationController navigation(new QZ_BaseViewController);
        RecordingSearchDelegate delegate;
        QZ_MapSearchViewController *search = open(navigation, delegate, 7);
        type(search, "福田");
        mGeocoder.answerSuggestions(0, {{"福田区", "广东省深圳市", std::nullopt, {}, {}}});
        search->tableViewDidSelectRow(0);
        QVERIFY(search->HUD() && search->HUD()->isShown());
        QCOMPARE(mGeocoder.calls().at(1).kind, QString("geocode"));
        // The text geocoded is the district followed directly by the name: 广东省深圳市 and 福田区 become
        // 广东省深圳市福田区.
        QCOMPARE(mGeocoder.calls().at(1).text, QString("广东省深圳市福田区"));
        mGeocoder.answerPlace(1, QZ_PlaceDetails{QGeoCoordinate(22.5417, 114.055), "福田区, 深圳市"});
        QCOMPARE(mGeocoder.calls().at(2).kind, QString("reverseGeocode"));
        QCOMPARE(mGeocoder.calls().at(2).radiusMetres, 1000);
        QCOMPARE(mGeocoder.calls().at(2).point, QGeoCoordinate(22.5417, 114.055));
        QVERIFY(delegate.results.isEmpty());
        mGeocoder.answerPlace(2, QZ_PlaceDetails{QGeoCoordinate(22.5416, 114.0551), "深南大道, 福田区, 深圳市"});
        QCOMPARE(delegate.results.size(), 1);
        // The two answers differ on purpose. The point handed back is the geocoded one, 22.5417,
        // not the 22.5416 of the reverse answer, while the address is that of the reverse answer.
        QCOMPARE(delegate.results.first().latitude, 22.5417);
        QCOMPARE(delegate.results.first().longitude, 114.055);
        QCOMPARE(delegate.results.first().address, QString("深南大道, 福田区, 深圳市"));
        QCOMPARE(delegate.results.first().state, 7);
        QCOMPARE(navigation.viewControllers().size(), 1); // the search closed itself
    }

    // An answer without a place ends the resolution: no reverse geocoding follows, so the calls
    // stay at two, and the search stays on the stack above the root, which makes two controllers.
    void amapGeocodingWithoutResultSendsNothing()
    {
        QZ_NavigationController navigation(new QZ_BaseViewController);
        RecordingSearchDelegate delegate;
        QZ_MapSearchViewController *search = open(navigation, delegate);
        type(search, "福田");
        mGeocoder.answerSuggestions(0, {{"福田区", "广东省深圳市", std::nullopt, {}, {}}});
        search->tableViewDidSelectRow(0);
        mGeocoder.answerPlace(1, std::nullopt);
        QCOMPARE(mGeocoder.calls().size(), 2);
        QVERIFY(delegate.results.isEmpty());
        QCOMPARE(navigation.viewControllers().size(), 2);
    }

    // The tip brings its own point, so the choice is handed back inside the selection itself, with
    // the tips query still the only call. The address is again district and name joined.
    void amapTipWithCoordinateAnswersAtOnce()
    {
        QZ_NavigationController navigation(new QZ_BaseViewController);
        RecordingSearchDelegate delegate;
        QZ_MapSearchViewController *search = open(navigation, delegate);
        type(search, "书城");
        mGeocoder.answerSuggestions(0, {{"深圳中心书城", "广东省深圳市福田区", QGeoCoordinate(22.5442, 114.0608), {}, {}}});
        search->tableViewDidSelectRow(0);
        QCOMPARE(mGeocoder.calls().size(), 1);
        QCOMPARE(delegate.results.size(), 1);
        QCOMPARE(delegate.results.first().address, QString("广东省深圳市福田区深圳中心书城"));
        QCOMPARE(delegate.results.first().state, 0); // an opener that set none gets 0
    }

    // A service that answers 25,000 places: the list holds kMaxRows of them, drawn without a
    // widget per row, and a row tapped in the window is the place chosen.
    void aHugeAnswerIsListedCappedAndTappable()
    {
        QZ_NavigationController navigation(new QZ_BaseViewController);
        // The window is sized and shown because the row is tapped through real input, which needs
        // a laid out and exposed window.
        navigation.resize(QZ_KeyWindow::screenSize());
        navigation.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigation, QZTest::kEventMsecs));
        RecordingSearchDelegate delegate;
        QZ_MapSearchViewController *search = open(navigation, delegate);
        type(search, "路");
        QList<QZ_PlaceSuggestion> places;
        // Name and latitude differ from place to place, so the address handed back tells which row
        // was chosen: row 1 must give 深圳市 followed by 路 1.
        for (int i = 0; i < 25000; ++i)
            places.append({"路 " + QString::number(i), "深圳市", QGeoCoordinate(22.5 + i * 1e-6, 114.05), {}, {}});
        mGeocoder.answerSuggestions(0, places);
        QListWidget *table = search->searchTableView();
        QCOMPARE(table->count(), QZ_MapSearchViewController::kMaxRows);
        QCOMPARE(search->searchList().size(), QZ_MapSearchViewController::kMaxRows);
        // Rows are painted by the item delegate. A label per row would show up here as a child of
        // the table.
        QCOMPARE(table->findChildren<QLabel *>().size(), 0);
        QCOMPARE(table->item(1)->data(QZ_MapSearchRowDelegate::kDetailRole).toString(), QString("深圳市"));

        // The rectangle of a row means something only once the table is on screen, so the test
        // waits for that before it works out where to tap.
        QTRY_VERIFY(table->isVisible());
        const QRect row = table->visualItemRect(table->item(1));
        WindowInput::tap(table->viewport(), row.center());
        QCOMPARE(delegate.results.size(), 1);
        QCOMPARE(delegate.results.first().address, QString("深圳市路 1"));
    }

    void theFieldStaysClearOfTheCancelButton_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Chinese") << "zh";
        QTest::newRow("English, a wider button") << "en";
    }
    void theFieldStaysClearOfTheCancelButton()
    {
        QFETCH(QString, language);
        // The language is set before the controllers are built, so that the button gets its
        // caption, and with it its width, in that language.
        QVERIFY(QZ_Localizable::useLanguage(language));
        QZ_NavigationController navigation(new QZ_BaseViewController);
        navigation.resize(QZ_KeyWindow::screenSize());
        navigation.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigation, QZTest::kEventMsecs));
        RecordingSearchDelegate delegate;
        QZ_MapSearchViewController *search = open(navigation, delegate);
        auto *cancel = navigation.findChild<QPushButton *>(QStringLiteral("naviRightBtn"));
        QVERIFY(cancel);
        QTRY_VERIFY(cancel->isVisible() && search->searchField()->isVisible());
        // Field and button can sit under different parents, so both rectangles are brought into
        // the navigation controller's coordinates before they are compared.
        const QWidget *field = search->searchField();
        const QRect fieldArea(field->mapTo(&navigation, QPoint(0, 0)), field->size());
        const QRect cancelArea(cancel->mapTo(&navigation, QPoint(0, 0)), cancel->size());
        // Chinese is restored before the check, because a failing check returns at once and would
        // leave the next test in English.
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        // QRect::right() is the last column inside the rectangle, so a strict comparison means
        // that the two share no column.
        QVERIFY2(fieldArea.right() < cancelArea.left(),
                 qPrintable(QStringLiteral("field ends at %1, cancel starts at %2").arg(fieldArea.right()).arg(cancelArea.left())));
    }

    void googleRowTexts_data()
    {
        QTest::addColumn<QString>("fullText");
        QTest::addColumn<QString>("title");
        QTest::newRow("title before the first comma") << "深南大道, 福田区, 深圳市" << "深南大道";
        QTest::newRow("no comma: the whole text") << "Shennan Avenue" << "Shennan Avenue";
        QTest::newRow("leading comma: an empty title") << ",福田区" << "";
    }

    // rowTexts() gives the title and the detail of a row. The detail is the full text unshortened,
    // so ",福田区" has an empty title but still shows its text in the second line.
    void googleRowTexts()
    {
        QFETCH(QString, fullText);
        QFETCH(QString, title);
        // A prediction fills only the full text and the place id; name, district and location stay
        // empty, and the title has to be cut from the full text.
        const QZ_PlaceSuggestion prediction{{}, {}, std::nullopt, fullText, "W1"};
        QCOMPARE(QZ_MapSearchViewController::rowTexts(prediction, true), std::make_pair(title, fullText));
    }

    // The row must stay usable after a failure: the first tap is call 1 and fails, the second tap
    // on the same row is call 2 and succeeds. The state of -3 shows that a negative value comes
    // back unchanged.
    void googlePredictionIsLookedUp()
    {
        reset(mPhone, QZ_SystemConfig::kMapTypeGoogle);
        QZ_Geocoder::install(&mGeocoder);
        QZ_NavigationController navigation(new QZ_BaseViewController);
        RecordingSearchDelegate delegate;
        QZ_MapSearchViewController *search = open(navigation, delegate, -3);
        type(search, "深南");
        QCOMPARE(mGeocoder.calls().at(0).kind, QString("autocomplete"));
        mGeocoder.answerSuggestions(0, {{{}, {}, std::nullopt, "深南大道, 福田区, 深圳市", "W2006"}});
        QCOMPARE(rowTitles(search), QStringList{"深南大道"});
        search->tableViewDidSelectRow(0);
        QCOMPARE(mGeocoder.calls().at(1).kind, QString("lookUpPlace"));
        QCOMPARE(mGeocoder.calls().at(1).text, QString("W2006"));
        mGeocoder.failPlace(1, "lookup failed");
        QVERIFY(delegate.results.isEmpty()); // a failed lookup leaves the screen as it was
        search->tableViewDidSelectRow(0);
        mGeocoder.answerPlace(2, QZ_PlaceDetails{QGeoCoordinate(22.542, 114.059), "深南大道, 福田区, 深圳市"});
        QCOMPARE(delegate.results.size(), 1);
        QCOMPARE(delegate.results.first().state, -3);
        QCOMPARE(delegate.results.first().latitude, 22.542);
    }

    // An unreachable network stops the choice before a query is sent, so the calls stay at one and
    // the user gets a notice instead.
    void aChoiceNeedsTheNetworkNotTheWatchServer()
    {
        QZ_NavigationController navigation(new QZ_BaseViewController);
        RecordingSearchDelegate delegate;
        QZ_MapSearchViewController *search = open(navigation, delegate);
        type(search, "书城");
        mGeocoder.answerSuggestions(0, {{"深圳中心书城", "广东省深圳市福田区", std::nullopt, {}, {}}});
        QZ_Reachability::shared()->setForcedReachable(false);
        search->tableViewDidSelectRow(0);
        QCOMPARE(mGeocoder.calls().size(), 1);
        QCOMPARE(QZTestWorld::notifier().shown().last().text, QString("网络连接不可用,请检查设置"));
        // No device-server link at all, but the network is up: the choice resolves.
        QZ_Reachability::shared()->setForcedReachable(true);
        // The same row is chosen again, so the refused attempt must have left the list as it was.
        search->tableViewDidSelectRow(0);
        QCOMPARE(mGeocoder.calls().at(1).kind, QString("geocode"));
    }
};

QZ_TEST_REGISTER(TstMapSearch)
#include "tst_mapsearch.moc"
