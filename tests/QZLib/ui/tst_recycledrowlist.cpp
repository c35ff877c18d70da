#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_RecycledRowList.h"
#include "ViewTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace ViewTestSupport;

namespace {
constexpr int kEstimate = 40;

// A list of labelled rows whose true heights are known only once a row is measured, noting every
// fill and every measurement by row.
struct MeasuredRows {
    std::unique_ptr<QWidget> window = makeKeyWindow();
    QZ_RecycledRowList *list = new QZ_RecycledRowList(window.get());
    QStringList texts;
    QList<int> heights;
    QHash<int, int> fills;
    QHash<int, int> measures;

    explicit MeasuredRows(int count)
    {
        for (int row = 0; row < count; ++row) {
            texts << QStringLiteral("row %1").arg(row);
            heights << 30 + 25 * (row % 3); // 30, 55 or 80: never the estimate
        }
        list->setDataSource({[this] { return int(texts.size()); }, [](int) { return kEstimate; }, [](int) { return 0; },
                             [](int, QWidget *parent) { return new QLabel(parent); },
                             [this](QWidget *cell, int row) {
                                 static_cast<QLabel *>(cell)->setText(texts.at(row));
                                 ++fills[row];
                             },
                             [this](int row) {
                                 ++measures[row];
                                 return heights.at(row);
                             }});
        list->setGeometry(window->rect());
        list->show(); // its first size loads the rows
    }

    QScrollBar *bar() const { return list->verticalScrollBar(); }
    QLabel *cell(int row) const { return static_cast<QLabel *>(list->cellForRow(row)); }
    QList<int> rowsInSight() const
    {
        QList<int> rows;
        for (int row = 0; row < texts.size(); ++row)
            if (cell(row))
                rows << row;
        return rows;
    }
    // Every row in sight shows its own text at its true height, right below the row above.
    void checkRowsInSight() const
    {
        for (const int row : rowsInSight()) {
            QCOMPARE(cell(row)->text(), texts.at(row));
            QCOMPARE(cell(row)->height(), heights.at(row));
            QCOMPARE(cell(row)->y() + bar()->value(), list->rowTop(row));
            QCOMPARE(list->rowTop(row + 1) - list->rowTop(row), heights.at(row));
        }
    }
};
} // namespace

// The shared reused-cell list told of single rows: a change fills its own row's cell alone, rows
// coming in above the view move it along, and rows whose height is known only when measured are
// measured as they come into sight and no sooner, what is in sight staying where it is.
class TstRecycledRowList : public QObject {
    Q_OBJECT

private slots:
    void init() { QZTestWorld::reset(); }

    void aChangeFillsItsOwnRowAlone()
    {
        MeasuredRows rows(200);
        const QList<int> inSight = rows.rowsInSight();
        QVERIFY(inSight.size() > 3 && inSight.size() < 40);
        rows.fills.clear();
        rows.texts[2] = QStringLiteral("changed");
        rows.list->rowChanged(2);
        QCOMPARE(rows.fills.keys(), QList<int>{2});
        QCOMPARE(rows.cell(2)->text(), QStringLiteral("changed"));
        // A row out of sight is filled when it comes into sight.
        rows.texts[150] = QStringLiteral("changed far down");
        rows.list->rowChanged(150);
        QCOMPARE(rows.fills.keys(), QList<int>{2});
        rows.list->scrollToRow(150);
        QCOMPARE(rows.cell(150)->text(), QStringLiteral("changed far down"));
        rows.checkRowsInSight();
    }

    void rowsInsertedOrRemovedKeepTheOtherCells_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("insert");
        QTest::newRow("inserted above the view") << 10 << true;
        QTest::newRow("inserted below the view") << 190 << true;
        QTest::newRow("removed above the view") << 10 << false;
        QTest::newRow("removed below the view") << 190 << false;
    }
    void rowsInsertedOrRemovedKeepTheOtherCells()
    {
        QFETCH(int, at);
        QFETCH(bool, insert);
        MeasuredRows rows(200);
        rows.list->scrollToRow(100);
        const QList<int> inSight = rows.rowsInSight();
        QHash<QString, QPair<QWidget *, QPoint>> shown; // by text: cell and place on screen
        for (const int row : inSight)
            shown.insert(rows.texts.at(row), {rows.cell(row), rows.cell(row)->pos()});
        rows.fills.clear();
        if (insert) {
            rows.texts.insert(at, QStringLiteral("new"));
            rows.heights.insert(at, 30);
            rows.list->rowsInserted(at, 1);
        } else {
            rows.texts.removeAt(at);
            rows.heights.removeAt(at);
            rows.list->rowsRemoved(at, 1);
        }
        // The same rows in sight, in the same cells at the same places, none filled again.
        QCOMPARE(rows.fills.size(), 0);
        QCOMPARE(rows.rowsInSight().size(), inSight.size());
        for (const int row : rows.rowsInSight()) {
            QVERIFY(shown.contains(rows.texts.at(row)));
            QCOMPARE(rows.cell(row), shown.value(rows.texts.at(row)).first);
            QCOMPARE(rows.cell(row)->pos(), shown.value(rows.texts.at(row)).second);
        }
        rows.checkRowsInSight();
    }

    void rowsAreMeasuredAsTheyComeIntoSight()
    {
        MeasuredRows rows(300);
        // The rows in sight, and at most those pushed out of sight as the rows above them grew.
        const QList<int> inSight = rows.rowsInSight();
        for (const int row : inSight)
            QVERIFY(rows.measures.contains(row));
        QVERIFY2(rows.measures.size() <= 2 * inSight.size(), qPrintable(QString::number(rows.measures.size())));
        rows.checkRowsInSight();
        // Down to the end a screen at a time: each row measured once, on its way into sight.
        while (rows.bar()->value() < rows.bar()->maximum()) {
            rows.bar()->setValue(rows.bar()->value() + rows.list->viewport()->height() / 2);
            rows.checkRowsInSight();
        }
        QCOMPARE(rows.measures.size(), 300);
        for (const int times : std::as_const(rows.measures))
            QCOMPARE(times, 1);
        int total = 0;
        for (const int height : std::as_const(rows.heights))
            total += height;
        QCOMPARE(rows.list->contentHeight(), total);
        QCOMPARE(rows.bar()->maximum(), total - rows.list->viewport()->height());
    }

    void rowsMeasuredAboveTheViewLeaveWhatIsInSightInPlace()
    {
        MeasuredRows rows(300);
        rows.bar()->setValue(rows.bar()->maximum()); // at the end, the rows above still estimates
        rows.checkRowsInSight();
        // Up a little at a time: the row at the view's bottom stays where it was on screen while
        // the rows coming in at the top are measured.
        for (int step = 0; step < 40 && rows.bar()->value() > 0; ++step) {
            const int bottomRow = rows.rowsInSight().last();
            const int bottomY = rows.cell(bottomRow)->y();
            rows.bar()->setValue(rows.bar()->value() - 20);
            const int moved = rows.cell(bottomRow) ? rows.cell(bottomRow)->y() - bottomY : 20;
            QCOMPARE(moved, 20);
            rows.checkRowsInSight();
        }
    }

    // One list shown with one source, then another whose cells are of another class under the same
    // kind: every cell it fills is one it made.
    void aNewSourceFillsCellsOfItsOwn()
    {
        MeasuredRows rows(30);
        QVERIFY(rows.list->cellCount() > 0);
        QSet<QWidget *> madeByTheNewSource;
        rows.list->setDataSource({[] { return 30; }, [](int) { return kEstimate; }, [](int) { return 0; },
                                  [&madeByTheNewSource](int, QWidget *parent) {
                                      auto *cell = new QPushButton(parent);
                                      madeByTheNewSource << cell;
                                      return cell;
                                  },
                                  [&madeByTheNewSource](QWidget *cell, int row) {
                                      QVERIFY(madeByTheNewSource.contains(cell));
                                      static_cast<QPushButton *>(cell)->setText(QString::number(row));
                                  }});
        rows.list->reloadData();
        QVERIFY(rows.list->cellForRow(0));
        QCOMPARE(static_cast<QPushButton *>(rows.list->cellForRow(0))->text(), QStringLiteral("0"));
        QCOMPARE(rows.list->cellCount(), int(madeByTheNewSource.size()));
    }
};

QZ_TEST_REGISTER(TstRecycledRowList)
#include "tst_recycledrowlist.moc"
