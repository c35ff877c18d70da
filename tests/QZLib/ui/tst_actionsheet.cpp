/*
 * Drives the weekday sheet and the single-choice sheet it builds on the way a user does: rows are
 * preselected, cells and buttons are clicked, and signal spies record the answers. The weekday
 * sheet keeps a list of day numbers and reports it when the add button is used, while the base
 * signal reports a single row. Other tests follow the sheet as it slides in and out, and the dim
 * behind it. Positions read through y() need passTime() first, because the slide takes
 * kSlideMsecs.
 */
#include "GVXCustomActionSheetTableViewCell.h"
#include "GVXMedicationRemindActionSheetView.h"
#include "QZTest.h"
#include "ViewTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using namespace ViewTestSupport;

namespace {
// Reads the ticks back from the cells as day numbers, row 0 giving "1" (周日) and row 6 giving "7"
// (周六). If a tick and its title's weight disagree, the list holds a sentence instead of days, so
// the caller's comparison fails and can print the reason.
QStringList tickedDays(GVXMedicationRemindActionSheetView &sheet)
{
    QStringList days;
    for (int row = 0; row < 7; ++row) {
        const GVXCustomActionSheetTableViewCell *cell = sheet.cellForRow(row);
        const bool ticked = !cell->checkImageView()->isHidden();
        // A ticked day stands out by its bold title, an unticked one does not.
        if (ticked != cell->titleLabel()->font().bold())
            return {QStringLiteral("the title's weight differs from the tick of row %1").arg(row)};
        if (ticked)
            days << QString::number(row + 1);
    }
    return days;
}

// The click goes to the viewport, since visualItemRect() answers in viewport coordinates and an
// item view takes its mouse input there.
void tapRow(GVXCustomActionSheetView &sheet, int row)
{
    QListWidget *list = sheet.mainTableView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}
} // namespace

class TstActionSheet : public QObject {
    Q_OBJECT
private slots:
    void weekdaySheetTicksTheGivenDays_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QStringList>("ticked");
        const QStringList all{"1", "2", "3", "4", "5", "6", "7"};
        QTest::newRow("nothing given") << QVariant() << all;
        QTest::newRow("empty list") << QVariant(QStringList()) << all;
        // Given as 2, 1 but expected as 1, 2: tickedDays() walks the rows from the top, so the
        // order of the selection does not show here.
        QTest::newRow("Monday and Sunday") << QVariant(QStringList{"2", "1"}) << QStringList{"1", "2"};
    }
    void weekdaySheetTicksTheGivenDays()
    {
        QFETCH(QVariant, given);
        QFETCH(QStringList, ticked);
        GVXMedicationRemindActionSheetView sheet(QRect(0, 667, 375, 344));
        sheet.setDefaultSelect(given.toStringList());
        QCOMPARE(tickedDays(sheet), ticked);
        QCOMPARE(sheet.cellForRow(0)->titleLabel()->text(), QString("周日"));
        QCOMPARE(sheet.cellForRow(6)->titleLabel()->text(), QString("周六"));
    }

    void untickingEveryDayAndConfirmingAnswersAnEmptySelection()
    {
        auto window = makeKeyWindow();
        // Declared after the window so that it is destroyed first; a window going first would
        // delete this child, which lives on the stack.
        GVXMedicationRemindActionSheetView sheet(QRect(0, 667, 375, 344), window.get());
        sheet.show();
        sheet.setDefaultSelect({});
        QSignalSpy days(&sheet, &GVXMedicationRemindActionSheetView::medicationRemindActionSheetAddButtonDelegateAction);
        QSignalSpy row(&sheet, &GVXCustomActionSheetView::addButtonDelegateAction);
        // The empty preselection ticked all seven days, so one tap per row unticks each of them.
        for (int r = 0; r < 7; ++r)
            tapRow(sheet, r);
        QVERIFY(tickedDays(sheet).isEmpty());
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
        QCOMPARE(days.size(), 1);
        QCOMPARE(days.first().first().toStringList(), QStringList());
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.first().first().toInt(), 6); // the last row touched
    }

    void tickingAddsDaysInTheOrderTicked()
    {
        GVXMedicationRemindActionSheetView sheet(QRect(0, 667, 375, 344));
        sheet.resize(375, 344);
        sheet.show();
        sheet.setDefaultSelect({"4"});
        QSignalSpy days(&sheet, &GVXMedicationRemindActionSheetView::medicationRemindActionSheetAddButtonDelegateAction);
        tapRow(sheet, 1); // Monday on
        tapRow(sheet, 0); // Sunday on
        tapRow(sheet, 3); // Wednesday off
        sheet.addButtonAction();
        // The selection goes from 4 to 4, 2, then 4, 2, 1, and the last tap removes 4. What
        // remains keeps the order of the taps and is not sorted by weekday.
        QCOMPARE(days.first().first().toStringList(), (QStringList{"2", "1"}));
    }

    void showingTwiceDoesNotMoveFurtherHidingTwiceMovesDownTwice()
    {
        auto window = makeKeyWindow();
        GVXMedicationRemindActionSheetView sheet(QRect(0, window->height(), window->width(), 344), window.get());
        sheet.show();
        sheet.showActionSheetView();
        sheet.showActionSheetView();
        // frame() answers the end position at once, before any slide time has passed; y() is
        // compared only after the slide.
        QCOMPARE(sheet.frame().top(), window->height() - 344);
        passTime(GVXCustomActionSheetView::kSlideMsecs);
        QCOMPARE(sheet.y(), window->height() - 344);
        passTime(GVXCustomActionSheetView::kSlideMsecs);
        QCOMPARE(sheet.y(), window->height() - 344);

        sheet.hideActionSheetView();
        sheet.hideActionSheetView();
        passTime(GVXCustomActionSheetView::kSlideMsecs);
        // Each hide adds a full height to the target: from H - 344 the two calls lead to H + 344,
        // one height below the starting place.
        QCOMPARE(sheet.y(), window->height() - 344 + 2 * 344);
    }

    // The dim under an open sheet goes with the sheet, however the screen takes it away.
    void dimNeverOutlivesItsSheet_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("hidden") << false;
        QTest::newRow("deleted") << true;
    }
    void dimNeverOutlivesItsSheet()
    {
        QFETCH(bool, deleted);
        auto window = makeKeyWindow();
        auto *sheet = new GVXMedicationRemindActionSheetView(QRect(0, window->height(), window->width(), 344), window.get());
        sheet->show();
        sheet->showActionSheetView();
        passTime(GVXCustomActionSheetView::kSlideMsecs);
        // A guarded pointer, because deleting the sheet may delete the dim too; the check after it
        // accepts a dim that is gone or merely hidden.
        QPointer<QWidget> dim = window->findChild<QWidget *>("sheetBackdrop");
        QVERIFY(dim && dim->isVisible());
        if (deleted)
            delete sheet;
        else
            sheet->hide();
        QVERIFY(!dim || !dim->isVisible());
        // A screen hidden under another and shown again keeps the open sheet's dim.
        if (!deleted) {
            // The dim must be the same object as before: had hiding the sheet destroyed it, the
            // guarded pointer would be null and the last check would fail.
            sheet->show();
            sheet->showActionSheetView();
            window->hide();
            window->show();
            QVERIFY(dim && dim->isVisible());
        }
    }

    void singleChoiceSheetTicksOneRowAndCancelAnswersNothing()
    {
        GVXCustomActionSheetView sheet(QRect(0, 667, 375, 344));
        sheet.show();
        QSignalSpy row(&sheet, &GVXCustomActionSheetView::addButtonDelegateAction);
        sheet.setDefaultSelect(0);
        QVERIFY(!sheet.cellForRow(0)->checkImageView()->isHidden());
        QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
        QVERIFY(row.isEmpty());
        QCOMPARE(sheet.frame().top(), 667 + 344);
        QCOMPARE(sheet.titleView()->geometry(), QRect(20, 0, 335, 35));
        // The list takes what the title leaves: 344 - 35 = 309 high, and 375 - 2 * 20 = 335 wide.
        QCOMPARE(sheet.mainTableView()->geometry(), QRect(20, 35, 335, 309));
    }
};

QZ_TEST_REGISTER(TstActionSheet)
#include "tst_actionsheet.moc"
