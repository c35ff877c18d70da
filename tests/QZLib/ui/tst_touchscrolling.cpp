/*
 * Drives three kinds of list by finger and by mouse and checks that they scroll to the end, tell a
 * drag from a tap, show a thin indicator and leave a slider its own drag. ListOnScreen hides the
 * differences between the kinds: it builds the list, collects the texts of tapped rows in one
 * place, and offers strokes and the wait for rest. Touch scrolling is switched on before the first
 * list is made. A test sends its input, waits until the scroller rests, and then reads the scroll
 * bar, which keeps its value although it is not visible.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ScrollIndicator.h"
#include "QZ_TouchScrolling.h"
#include "ViewTestSupport.h"
#include "WindowInput.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSlider>
#include <QVBoxLayout>

using namespace ViewTestSupport;

namespace {
// The same height in all three kinds, so one point of the viewport means the same row in each.
constexpr int kRowHeight = 60;

enum class Kind { Page, RecycledRows, ItemView };
enum class Hand { Finger, Mouse };

// A list of one kind filling the window, noting the rows tapped.
struct ListOnScreen {
    // Owns the list and all in it; area is a plain pointer that is good only until this is reset.
    std::unique_ptr<QWidget> window = makeKeyWindow();
    QAbstractScrollArea *area = nullptr;
    // The click handlers reach this through a captured this, so the struct must stay where it was
    // built. Its unique_ptr and its own destructor rule out copying and moving.
    QStringList tapped;
    int rows = 0;

    ListOnScreen(Kind kind, int rowCount) : rows(rowCount)
    {
        switch (kind) {
        case Kind::Page: {
            auto *page = new QScrollArea(window.get());
            auto *column = new QWidget;
            auto *layout = new QVBoxLayout(column);
            // Without margins or spacing, row n starts exactly at n * 60.
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            for (int row = 0; row < rowCount; ++row)
                layout->addWidget(makeRow(row));
            // The scroll area takes ownership of the column, and with it of the rows its layout
            // has taken in.
            page->setWidget(column);
            page->setWidgetResizable(true);
            area = page;
            break;
        }
        case Kind::RecycledRows: {
            auto *list = new QZ_RecycledRowList(window.get());
            list->setDataSource({[rowCount] { return rowCount; }, [](int) { return kRowHeight; }, [](int) { return 0; },
                                 [this](int, QWidget *parent) {
                                     // The text given here is a placeholder: the last function of
                                     // the data source sets the real one whenever the cell is
                                     // given a row.
                                     QPushButton *cell = makeRow(0);
                                     cell->setParent(parent);
                                     return cell;
                                 },
                                 [](QWidget *cell, int row) { static_cast<QPushButton *>(cell)->setText(rowText(row)); }});
            area = list;
            break;
        }
        case Kind::ItemView: {
            auto *list = new QListWidget(window.get());
            // Makes the scroll bar count pixels, as in the other two kinds, and not whole items.
            list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            for (int row = 0; row < rowCount; ++row) {
                auto *item = new QListWidgetItem(rowText(row), list);
                item->setSizeHint(QSize(0, kRowHeight));
            }
            QObject::connect(list, &QListWidget::itemClicked, list, [this](QListWidgetItem *item) { tapped << item->text(); });
            area = list;
            break;
        }
        }
        area->setGeometry(window->rect());
        area->show();
        // The recycled rows are loaded last, when the list is shown and has its final size to
        // fill.
        if (auto *list = qobject_cast<QZ_RecycledRowList *>(area))
            list->reloadData();
    }

    ~ListOnScreen()
    {
        // Done here and not left to the members' own destruction, so that the viewports are gone
        // before the deferred deletes are sent, and tapped still exists while the rows go.
        window.reset();
        // The scrollers go with their viewports, a turn of the event loop later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QString rowText(int row) { return QStringLiteral("row %1").arg(row); }

    // The button has no parent yet and the caller must give it one: the page's layout does so, and
    // the recycled list's cell maker calls setParent().
    QPushButton *makeRow(int row)
    {
        auto *button = new QPushButton(rowText(row));
        button->setFixedHeight(kRowHeight);
        // The text is read at the click, not when the handler is connected: a recycled cell may
        // stand for another row by then.
        QObject::connect(button, &QPushButton::clicked, button, [this, button] { tapped << button->text(); });
        return button;
    }

    QScrollBar *bar() const { return area->verticalScrollBar(); }

    // A flick glides on the widgets' animation clock, which the test moves; the scroller reads the
    // glide's progress from the real clock, so both pass until it rests.
    void waitUntilAtRest() const
    {
        const QScroller *scroller = QScroller::scroller(area->viewport());
        // The comma runs passTime(50) before each look at the state, so the glide moves on with
        // every try. On a timeout the macro returns from this helper only; the test is marked
        // failed, but its caller goes on.
        QTRY_VERIFY((passTime(50), scroller->state() == QScroller::Inactive));
    }

    // Up by most of the view, as a thumb does, until the list rests at its end.
    bool moveToTheEnd(Hand hand)
    {
        // From three quarters down the view to one quarter: in a view 600 high, from 450 to 150,
        // so the stroke both starts and ends inside it.
        const QPoint from(area->viewport()->width() / 2, area->viewport()->height() * 3 / 4);
        const QPoint by(0, -area->viewport()->height() / 2);
        // The limit, 120 strokes for 30 rows, makes a list that does not move return false instead
        // of looping for ever.
        for (int stroke = 0; stroke < 4 * rows; ++stroke) {
            if (hand == Hand::Finger)
                WindowInput::swipe(area->viewport(), from, by);
            else
                WindowInput::drag(area->viewport(), from, by);
            // The position is read only at rest, as a glide may still change it after the hand has
            // let go.
            waitUntilAtRest();
            if (bar()->value() == bar()->maximum())
                return true;
        }
        return false;
    }

    bool lastRowInSight() const
    {
        // An item view paints its rows and has no buttons to find, so it is asked for the
        // rectangle of the last item.
        if (auto *items = qobject_cast<QListWidget *>(area))
            return items->viewport()->rect().contains(items->visualItemRect(items->item(rows - 1)));
        for (auto *button : area->viewport()->findChildren<QPushButton *>()) {
            if (button->text() != rowText(rows - 1) || !button->isVisible())
                continue;
            // A page's rows are children of the column that moves, so their position must be
            // mapped to the viewport. The rectangle is needed besides isVisible(), which stays
            // true for a row that is scrolled out of view.
            const QRect shown(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
            return area->viewport()->rect().contains(shown);
        }
        return false;
    }
};
} // namespace

// QtTest passes column values through QMetaType; the macro has to stand at global scope, outside
// the namespace of the enums.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Hand)

// Every kind of list the screens are made of moves under a finger and under a mouse drag: it comes
// to rest at its end with the last row in sight, and a drag presses no row on its way; a tap still
// does. A slider in a row keeps its drag.
class TstTouchScrolling : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QZ_TouchScrolling::enableEverywhere(); }
    void init() { QZTestWorld::reset(); }

    void aDragScrollsToTheEndAndTapsNothing_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Hand>("hand");
        QTest::newRow("page, finger") << Kind::Page << Hand::Finger;
        QTest::newRow("page, mouse") << Kind::Page << Hand::Mouse;
        QTest::newRow("recycled rows, finger") << Kind::RecycledRows << Hand::Finger;
        QTest::newRow("recycled rows, mouse") << Kind::RecycledRows << Hand::Mouse;
        QTest::newRow("item view, finger") << Kind::ItemView << Hand::Finger;
        QTest::newRow("item view, mouse") << Kind::ItemView << Hand::Mouse;
    }

    void aDragScrollsToTheEndAndTapsNothing()
    {
        QFETCH(Kind, kind);
        QFETCH(Hand, hand);
        ListOnScreen list(kind, 30);
        // 30 rows make 1800 pixels. Were they to fit the window, the list would be at its end from
        // the start and the drag would prove nothing.
        QVERIFY(list.bar()->maximum() > 0);
        QVERIFY(!list.lastRowInSight());

        QVERIFY(list.moveToTheEnd(hand));
        QVERIFY(list.lastRowInSight());
        QCOMPARE(list.tapped, QStringList());
        // An item view selects on the press, before any click, so an empty tapped list alone would
        // not show that the drag left the rows alone.
        if (auto *items = qobject_cast<QListWidget *>(list.area))
            QVERIFY(items->selectedItems().isEmpty());
    }

    void aTapStillPressesTheRow_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("page") << Kind::Page;
        QTest::newRow("recycled rows") << Kind::RecycledRows;
        QTest::newRow("item view") << Kind::ItemView;
    }

    void aTapStillPressesTheRow()
    {
        QFETCH(Kind, kind);
        ListOnScreen list(kind, 30);
        // 60 * 5 / 2 = 150, the middle of row 2, which spans 120 to 179.
        WindowInput::tap(list.area->viewport(), QPoint(40, kRowHeight * 5 / 2));
        QCOMPARE(list.tapped, QStringList{ListOnScreen::rowText(2)});
        QCOMPARE(list.bar()->value(), 0);
    }

    // No desktop scroll bar takes room beside a list: while it moves a thin bar along its edge
    // shows where it stands, and fades once it rests.
    void aThinIndicatorStandsForTheScrollBar_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("page") << Kind::Page;
        QTest::newRow("recycled rows") << Kind::RecycledRows;
        QTest::newRow("item view") << Kind::ItemView;
    }
    void aThinIndicatorStandsForTheScrollBar()
    {
        QFETCH(Kind, kind);
        ListOnScreen list(kind, 30);
        QVERIFY(!list.bar()->isVisible());
        // The viewport has the full width inside the frame; a scroll bar beside it would make it
        // narrower.
        QCOMPARE(list.area->viewport()->width(), list.area->width() - 2 * list.area->frameWidth());
        auto *indicator = list.area->findChild<QZ_ScrollIndicator *>(QStringLiteral("qzVerticalScrollIndicator"));
        QVERIFY(indicator);
        // Hidden until the list first moves.
        QVERIFY(!indicator->isVisible());

        const QPoint from(list.area->viewport()->width() / 2, list.area->viewport()->height() * 3 / 4);
        WindowInput::drag(list.area->viewport(), from, QPoint(0, -list.area->viewport()->height() / 2), 16);
        // Still in sight as the list comes to rest, then it fades.
        list.waitUntilAtRest();
        QVERIFY(list.bar()->value() > 0);
        QVERIFY(indicator->isVisible());
        QCOMPARE(indicator->width(), QZ_ScrollIndicator::kThickness);
        // The bar is to be a short piece of the edge, and its y below must be past the inset, as
        // the list has left its top.
        QVERIFY(indicator->height() < list.area->viewport()->height() / 2);
        QVERIFY(indicator->y() > QZ_ScrollIndicator::kInset);
        // The fade needs time too, so the clock is moved on with each try.
        QTRY_VERIFY((passTime(50), !indicator->isVisible()));
    }

    void aSliderInARowKeepsItsDrag()
    {
        ListOnScreen list(Kind::Page, 30);
        // A child of the first row's button, so its drag starts inside both a row and a scrolling
        // list.
        auto *slider = new QSlider(Qt::Vertical, list.area->viewport()->findChild<QPushButton *>());
        slider->setGeometry(300, 0, 30, kRowHeight);
        slider->setRange(0, 100);
        slider->setValue(100);
        // A child added to a parent that is already shown stays hidden until it is shown itself.
        slider->show();

        // A vertical slider has its maximum at the top, so at 100 the handle is under y = 4. The
        // drag of 52 ends at y = 56 of 60, far enough down to bring the value to 0.
        WindowInput::drag(slider, QPoint(15, 4), QPoint(0, kRowHeight - 8));
        list.waitUntilAtRest();
        QCOMPARE(slider->value(), 0);
        QCOMPARE(list.bar()->value(), 0);
    }
};

QZ_TEST_REGISTER(TstTouchScrolling)
#include "tst_touchscrolling.moc"
