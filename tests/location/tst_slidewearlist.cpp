/*
 * Builds the slide list over two stored watches and checks how row choices move the current device
 * in the shared global data. The view reads that data when it is constructed, so each test
 * prepares the current device first. Clicks and row choices act at once on the current device and
 * the delegate, while the panel's position is checked after the test clock has passed the slide
 * time.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_GlobalData.h"
#include "QZ_SlideListCellView.h"
#include "QZ_SlideWearListView.h"
#include "QZ_Timing.h"

#include <QLabel>
#include <QPushButton>

// The wearer slide list: which watch is current, what a row choice and "+" tell the delegate,
// and the panel opening and collapsing.
class TstSlideWearList : public QObject {
    Q_OBJECT

    struct Delegate : QZ_SlideWearListViewDelegate {
        // Keeps the callbacks in order, so one comparison shows both which came and that no others
        // did.
        QStringList heard;
        void QZ_SlideWearListView_selectNewDevice(QZ_SlideWearListView *) override { heard << "select"; }
        void QZ_SlideWearListView_addNewDevice(QZ_SlideWearListView *) override { heard << "add"; }
    };
    // Answers only the add callback.
    struct AddOnly : QZ_SlideWearListViewDelegate {
        // This type compiles without overriding the select callback because the base class gives
        // it a default body.
        int added = 0;
        void QZ_SlideWearListView_addNewDevice(QZ_SlideWearListView *) override { ++added; }
    };

    // The list order is the row order: row 0 is the watch ending in 011, row 1 the one ending in
    // 029.
    const QVariantList mWatches{QVariantMap{{"imei", "860000000000011"}, {"wearID", "5001"}, {"wearName", "小明"}},
                                QVariantMap{{"imei", "860000000000029"}, {"wearID", "5002"}, {"wearName", "小红"}}};

    static QString currentImei() { return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value("imei").toString(); }

private slots:
    void init()
    {
        QZTestWorld::reset();
        QZ_GlobalData::shareQZData()->saveNewDeviceArray(mWatches);
    }

    void withoutCurrentDeviceTheFirstBecomesCurrent()
    {
        // With an empty current device, constructing the view is enough to make row 0 current in
        // the global data, with no click needed.
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo({});
        QZ_SlideWearListView list(QRect(0, 64, 200, 500));
        // The given rectangle is 200 wide at x 0, but the view sets its own width and starts
        // collapsed at -listWidth().
        QCOMPARE(list.width(), QZ_SlideWearListView::kPanelWidth);
        QCOMPARE(list.x(), -list.listWidth());
        QCOMPARE(currentImei(), QStringLiteral("860000000000011"));
        QCOMPARE(list.mSelectIndex(), 0);
        QCOMPARE(list.cell(1)->mNameLabel()->text(), QStringLiteral("小红"));
        QVERIFY(!list.cell(0)->hasStoredPortrait()); // no portrait stored: the default head, bare
    }

    void choosingTheCurrentRowOnlyCollapses()
    {
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(mWatches.at(1).toMap());
        QZ_SlideWearListView list(QRect(0, 64, 200, 500));
        Delegate delegate;
        list.setMDelegate(&delegate);
        QCOMPARE(list.mSelectIndex(), 1);
        list.mSwitchBtn()->click();
        QZ_Timing::advance(QZ_SlideWearListView::kSlideMsecs);
        QVERIFY(list.isOpen());
        QCOMPARE(list.x(), 0);

        // Row 1 is already current, so the panel closes, but the delegate hears nothing and the
        // device stays.
        list.selectRow(1);
        QZ_Timing::advance(QZ_SlideWearListView::kSlideMsecs);
        QVERIFY(!list.isOpen());
        QCOMPARE(list.x(), -list.listWidth());
        QVERIFY(delegate.heard.isEmpty());
        QCOMPARE(currentImei(), QStringLiteral("860000000000029"));

        list.mSwitchBtn()->click();
        list.selectRow(0);
        // The single entry covers both choices: the earlier one on row 1 added nothing. The new
        // device is current before the slide has finished.
        QCOMPARE(delegate.heard, QStringList{"select"});
        QCOMPARE(currentImei(), QStringLiteral("860000000000011"));
        QZ_Timing::advance(QZ_SlideWearListView::kSlideMsecs);
        QVERIFY(!list.isOpen());
    }

    void plusAsksForABindingAndCollapses()
    {
        QZ_SlideWearListView list(QRect(0, 64, 200, 500));
        AddOnly delegate;
        list.setMDelegate(&delegate);
        list.mSwitchBtn()->click();
        list.mAddBtn()->click();
        QCOMPARE(delegate.added, 1);
        list.mSwitchBtn()->click();
        // The current device must change even when the delegate leaves the select callback to its
        // default.
        list.selectRow(1); // the delegate does not answer this one
        QCOMPARE(currentImei(), QStringLiteral("860000000000029"));
        QZ_Timing::advance(QZ_SlideWearListView::kSlideMsecs);
        QVERIFY(!list.isOpen());
    }
};

QZ_TEST_REGISTER(TstSlideWearList)
#include "tst_slidewearlist.moc"
