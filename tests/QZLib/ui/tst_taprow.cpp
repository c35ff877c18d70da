#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_TapRow.h"
#include "QZ_TouchScrolling.h"
#include "ViewTestSupport.h"
#include "WindowInput.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace ViewTestSupport;

namespace {
constexpr int kTapRowHeight = 60;
constexpr int kTapRowWidth = 250; // narrower than the page: there is room beside it to let go

// A row that notes the press it shows; its taps may count on its left half only.
class NotingRow : public QZ_TapRow {
public:
    bool showsPress = false;
    bool tapsOnLeftHalfOnly = false;

protected:
    bool isTapArea(const QPoint &point) const override
    {
        return QZ_TapRow::isTapArea(point) && (!tapsOnLeftHalfOnly || point.x() < width() / 2);
    }
    void pressChanged(bool pressed) override { showsPress = pressed; }
};

// The page under the rows: it notes the presses that the rows pass on.
class NotingPage : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        QWidget::mousePressEvent(event);
    }
};

// A page of rows, taller than the window, that scrolls by touch and mouse drag as the screens do.
struct RowsOnScreen {
    std::unique_ptr<QWidget> window = makeKeyWindow();
    QScrollArea *area = new QScrollArea(window.get());
    NotingPage *page = new NotingPage;
    QList<NotingRow *> rows;

    RowsOnScreen()
    {
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int i = 0; i < 30; ++i) {
            auto *row = new NotingRow;
            row->setFixedSize(kTapRowWidth, kTapRowHeight);
            column->addWidget(row, 0, Qt::AlignLeft);
            rows << row;
        }
        area->setWidget(page);
        area->setWidgetResizable(true);
        area->setGeometry(window->rect());
        area->show();
    }

    ~RowsOnScreen()
    {
        window.reset();
        // The scrollers go with their viewports, a turn of the event loop later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QScrollBar *bar() const { return area->verticalScrollBar(); }

    void waitUntilAtRest() const
    {
        const QScroller *scroller = QScroller::scroller(area->viewport());
        QTRY_VERIFY((passTime(50), scroller->state() == QScroller::Inactive));
    }
};

enum class Gesture { Click, RightClick, MiddleClick, FingerTap, Wobble, ReleasedBeside, MouseScroll, FingerScroll, HiddenMidPress };

void tapWithAFinger(QWidget *widget, QPoint local)
{
    static QPointingDevice *screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    QWindow *window = widget->window()->windowHandle();
    const QPoint at = WindowInput::pointOver(widget, local);
    QTest::touchEvent(window, screen).press(0, at, window);
    QTest::touchEvent(window, screen).release(0, at, window);
}

void perform(Gesture gesture, NotingRow *row, QPoint local)
{
    QWindow *window = row->window()->windowHandle();
    const QPoint at = WindowInput::pointOver(row, local);
    switch (gesture) {
    case Gesture::Click: QTest::mouseClick(window, Qt::LeftButton, {}, at); break;
    case Gesture::RightClick: QTest::mouseClick(window, Qt::RightButton, {}, at); break;
    case Gesture::MiddleClick: QTest::mouseClick(window, Qt::MiddleButton, {}, at); break;
    case Gesture::FingerTap: tapWithAFinger(row, local); break;
    case Gesture::Wobble:
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(12, 3));
        QTest::mouseMove(window, at + QPoint(-8, -2));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(-8, -2));
        break;
    case Gesture::ReleasedBeside:
        // Sideways: a list that only goes up and down does not scroll for it.
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(kTapRowWidth / 4, 0));
        QTest::mouseMove(window, at + QPoint(kTapRowWidth / 2, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(kTapRowWidth / 2, 0));
        break;
    case Gesture::MouseScroll: WindowInput::drag(row, local, QPoint(0, -4 * kTapRowHeight)); break;
    case Gesture::FingerScroll: WindowInput::swipe(row, local, QPoint(0, -4 * kTapRowHeight)); break;
    case Gesture::HiddenMidPress:
        // Its list reloaded under the finger.
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        row->hide();
        row->show();
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        break;
    }
}
} // namespace

Q_DECLARE_METATYPE(Gesture)

// The one rule of a row the guardian taps, given at the row's point of the window by mouse and by
// finger: a left press and its release on the row tap it; nothing else does, and no press is left
// showing. The press a row takes is its own; the page under it gets those the row passes on.
class TstTapRow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QZ_TouchScrolling::enableEverywhere(); }
    void init() { QZTestWorld::reset(); }

    void onlyALeftPressReleasedOnTheRowTaps_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("leftHalfOnly");
        QTest::addColumn<bool>("taps");
        QTest::addColumn<bool>("pageHearsThePress");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("left click") << Gesture::Click << true << false << true << false << false;
        QTest::newRow("finger tap") << Gesture::FingerTap << true << false << true << false << false;
        QTest::newRow("a press that wobbles on the row") << Gesture::Wobble << true << false << true << false << false;
        QTest::newRow("right click") << Gesture::RightClick << true << false << false << true << false;
        QTest::newRow("middle click") << Gesture::MiddleClick << true << false << false << true << false;
        QTest::newRow("released beside the row") << Gesture::ReleasedBeside << true << false << false << false << false;
        QTest::newRow("mouse drag that scrolls") << Gesture::MouseScroll << true << false << false << false << true;
        QTest::newRow("finger swipe that scrolls") << Gesture::FingerScroll << true << false << false << false << true;
        QTest::newRow("disabled row, left click") << Gesture::Click << false << false << false << true << false;
        QTest::newRow("disabled row, finger tap") << Gesture::FingerTap << false << false << false << true << false;
        QTest::newRow("hidden and shown between press and release") << Gesture::HiddenMidPress << true << false << false << false << false;
        QTest::newRow("click off the part that taps") << Gesture::Click << true << true << false << true << false;
    }

    void onlyALeftPressReleasedOnTheRowTaps()
    {
        QFETCH(Gesture, gesture);
        QFETCH(bool, enabled);
        QFETCH(bool, leftHalfOnly);
        QFETCH(bool, taps);
        QFETCH(bool, pageHearsThePress);
        QFETCH(bool, scrolls);
        RowsOnScreen list;
        NotingRow *row = list.rows.at(2);
        row->setEnabled(enabled);
        row->tapsOnLeftHalfOnly = leftHalfOnly;
        QSignalSpy tapped(row, &QZ_TapRow::tapped);

        perform(gesture, row, QPoint(kTapRowWidth * 3 / 4, kTapRowHeight / 2));
        if (scrolls)
            list.waitUntilAtRest();

        QCOMPARE(tapped.size(), taps ? 1 : 0);
        QCOMPARE(list.page->presses > 0, pageHearsThePress);
        QCOMPARE(list.bar()->value() > 0, scrolls);
        QVERIFY(!row->isPressed());
        QVERIFY(!row->showsPress);
    }

    // The row shows its press while it is held, and a tap on its part that taps still taps.
    void aHeldPressShowsUntilItsRelease()
    {
        RowsOnScreen list;
        NotingRow *row = list.rows.at(2);
        row->tapsOnLeftHalfOnly = true;
        QSignalSpy tapped(row, &QZ_TapRow::tapped);
        QWindow *window = list.window->windowHandle();
        const QPoint at = WindowInput::pointOver(row, QPoint(kTapRowWidth / 4, kTapRowHeight / 2));

        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QVERIFY(row->isPressed());
        QVERIFY(row->showsPress);
        QCOMPARE(tapped.size(), 0);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QVERIFY(!row->showsPress);
        QCOMPARE(tapped.size(), 1);
    }

    // A row that deletes by swiping: a swipe to the left shows its delete button and taps nothing,
    // a tap while the button shows hides it and taps nothing, and the next tap taps. A finger that
    // presses the row, then moves up, scrolls the list and neither swipes nor taps.
    void aSwipeIsNoTapNorIsTheTapThatHidesItsButton()
    {
        RowsOnScreen list;
        NotingRow *row = list.rows.at(2);
        auto *swipe = new QZ_SwipeDeleteRow(row, [] { return true; });
        QSignalSpy tapped(row, &QZ_TapRow::tapped);
        const QPoint middle(kTapRowWidth / 3, kTapRowHeight / 2);

        // Sideways is no scroll for a list that only goes up and down.
        WindowInput::swipe(row, QPoint(kTapRowWidth - 20, kTapRowHeight / 2), QPoint(-120, 0));
        QVERIFY(swipe->deleteButton()->isVisible());
        QCOMPARE(tapped.size(), 0);
        WindowInput::tap(row, middle);
        QVERIFY(!swipe->deleteButton()->isVisible());
        QCOMPARE(tapped.size(), 0);
        WindowInput::tap(row, middle);
        QCOMPARE(tapped.size(), 1);

        WindowInput::swipe(row, QPoint(kTapRowWidth / 2, kTapRowHeight / 2), QPoint(-30, -240));
        list.waitUntilAtRest();
        QVERIFY(list.bar()->value() > 0);
        QVERIFY(!swipe->deleteButton()->isVisible());
        QCOMPARE(tapped.size(), 1);
        QVERIFY(!row->showsPress);
    }
};

QZ_TEST_REGISTER(TstTapRow)
#include "tst_taprow.moc"
