/*
 * Drives the extended family number list by taps on its widgets and compares four things: the rows
 * on screen, the frames the simulator received, the cached copy and the depth of the navigation
 * stack. init() seeds the cache from the simulator's own list, so a test that wants other rows at
 * opening calls cache() before openList(). Delays are passed by moving the clock with
 * QZ_Timing::advance, which lets a test stand one millisecond before a deadline. Replies still
 * arrive asynchronously and are awaited by their word. The tests share vq71, imei and list, which
 * init() and openList() renew.
 */
#include "FamilyNumbersFixture.h"
#include "QZ_AddBtnTableViewCell.h"
#include "QZ_NewFamilyNumViewController.h"
#include "QZ_NewFnsTableViewCell.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {
// The mobile pads i to eight digits after 139, so i = 7 gives 13900000007: each entry keeps eleven
// digits and a number of its own.
QVariantList numbered(int count)
{
    QVariantList list;
    for (int i = 1; i <= count; ++i)
        list << QVariantMap{{"no", i}, {"name", QString("n%1").arg(i)}, {"mobile", QString("139%1").arg(i, 8, 10, QChar('0'))}, {"picId", 6}};
    return list;
}
} // namespace

// The extended family numbers as a guardian meets them: the cached list at once, the server's
// a second later, rows removed and the list saved whole through the simulator, and edits that
// no reply replaces.
class TstNewFamilyNumbers : public QObject {
    Q_OBJECT
    FamilyNumbersFixture f;
    QVariantMap vq71;
    QString imei;
    // A QPointer turns null when the controller is destroyed, so it does not dangle after the
    // screen has closed.
    QPointer<QZ_NewFamilyNumViewController> list;

    QZ_NewFamilyNumViewController *openList()
    {
        list = f.open<QZ_NewFamilyNumViewController>("QZ_NewFamilyNumViewController", {{"mHandleDevice", vq71}});
        return list;
    }
    void cache(const QVariantList &entries)
    {
        QZ_GlobalData::shareQZData()->addOneDeviceFamilyNumWithImei(entries, imei);
    }
    QVariantList cached() const { return QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei(imei).toList(); }
    // Removes the row at once, with no alert and no frame sent; the server hears of it when the
    // list is saved.
    void tapClear(int row)
    {
        // A row scrolled out of sight could not take the tap, so it is brought into view first.
        list->mNewFnsTableView()->ensureWidgetVisible(list->cellForRow(row));
        WindowInput::tap(list->cellForRow(row)->mClearBtn());
    }
    QStringList shownNames() const
    {
        QStringList names;
        // The end of the list is the first row without a cell. The add row is not reached through
        // cellForRow, so it adds no name.
        for (int row = 0; list->cellForRow(row); ++row)
            names << list->cellForRow(row)->mNameLabel()->text();
        return names;
    }
    // The query a second after opening, and its reply.
    bool heardServer()
    {
        // Counted before the clock moves, so a reply read earlier in the test cannot pass for the
        // one awaited here.
        const int before = int(f.app.readWords.count("R_Q_FN_EX"));
        QZ_Timing::advance(QZ_NewFamilyNumViewController::kQueryDelayMsecs);
        return f.app.waitForRead("R_Q_FN_EX", before + 1);
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init()
    {
        QVERIFY(f.setUp());
        vq71 = FamilyNumbersFixture::watchOf("vq71");
        imei = vq71.value("imei").toString();
        // The imei is the key for both the cache and the simulator; an empty one would make later
        // comparisons meaningless.
        QVERIFY(!imei.isEmpty());
        cache(f.app.simulation->peoplePlaces().extendedNumbers(imei)); // as a query after login leaves it
    }
    void cleanup() { f.tearDown(); }

    // Three entries come from the server, the middle one is removed, and the two left are saved,
    // cached and shown again on reopening.
    void removingAndSavingRoundTrip()
    {
        QVariantList world = f.app.simulation->peoplePlaces().extendedNumbers(imei);
        QCOMPARE(world.size(), 3);
        QVariantMap first = world.first().toMap();
        first.insert("ring", "bell"); // a key of the server's own
        world[0] = first;
        f.app.simulation->peoplePlaces().setExtendedNumbers(imei, world);
        // With the cache emptied, the names compared below can have come from the server's reply
        // alone.
        cache({});

        openList();
        // One millisecond short of the delay no query may have left; the next advance of 1
        // completes it and sends the query.
        QZ_Timing::advance(QZ_NewFamilyNumViewController::kQueryDelayMsecs - 1);
        QCOMPARE(f.app.server.countOf("Q_FN_EX"), 0);
        QZ_Timing::advance(1);
        QVERIFY(f.app.server.waitForWord("Q_FN_EX"));
        QVERIFY(f.app.waitForRead("R_Q_FN_EX"));
        QCOMPARE(shownNames(), (QStringList{"爸爸", "妈妈", "爷爷"}));

        tapClear(1);
        QCOMPARE(shownNames(), (QStringList{"爸爸", "爷爷"}));
        FamilyNumbersFixture::tapSave(list);
        QVERIFY(f.app.server.waitForWord("S_FN_EX"));
        const QVariantList sent = f.bodiesOf("S_FN_EX").constFirst().toMap().value("fns").toList();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toMap(), (QVariantMap{{"no", 1}, {"name", "爸爸"}, {"mobile", "13800000000"}, {"picId", 0}, {"ring", "bell"}}));
        // 爷爷 was third and goes out as number 2: entries are renumbered by position on saving,
        // while name, mobile and picture stay as they were. The ring key above shows that a key
        // the screen does not know survives the trip.
        QCOMPARE(sent.at(1).toMap(), (QVariantMap{{"no", 2}, {"name", "爷爷"}, {"mobile", "13800000003"}, {"picId", 2}}));

        QVERIFY(f.app.waitForRead("R_S_FN_EX"));
        QCOMPARE(FamilyNumbersFixture::toastsIn(list), QStringList{"设置成功"});
        QCOMPARE(cached().size(), 2);
        // The screen stays for the close delay after the success toast. Depth 2 is the list on top
        // of the first screen, depth 1 the first screen alone.
        QZ_Timing::advance(QZ_NewFamilyNumViewController::kCloseDelayMsecs - 1);
        QCOMPARE(f.depth(), 2);
        QZ_Timing::advance(1);
        QCOMPARE(f.depth(), 1);

        // A new stack and a new list follow. The clock is not advanced after this, so the names
        // come from the cache that the save updated, not from another query.
        delete f.navigation.data();
        openList();
        QCOMPARE(shownNames(), (QStringList{"爸爸", "爷爷"}));
    }

    // The add row goes away at exactly 60 entries. The limit governs adding, not showing: 61
    // entries from the server are not cut to 60.
    void addRowBelowSixtyEntries_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("addRow");
        QTest::newRow("59") << 59 << true;
        QTest::newRow("60") << 60 << false;
        QTest::newRow("61 from the server, all shown") << 61 << false;
    }
    void addRowBelowSixtyEntries()
    {
        QFETCH(int, entries);
        QFETCH(bool, addRow);
        cache(numbered(entries));
        openList();
        QCOMPARE(list->mTotalFnsArr().size(), entries);
        // The last entry has the index entries - 1, so for 61 entries row 60 must exist.
        QVERIFY(list->cellForRow(entries - 1));
        QCOMPARE(list->addRow() != nullptr, addRow);
        if (!addRow)
            return;
        // With 59 rows above it the add row lies below the visible part and has to be scrolled to
        // before the tap.
        list->mNewFnsTableView()->ensureWidgetVisible(list->addRow());
        WindowInput::tap(list->addRow()->mAddBtn());
        QCOMPARE(f.depth(), 3); // the editor, for a new entry
    }

    void rowsShowNumberColourPictureAndName()
    {
        // The four entries cover the choice of name. A missing or empty name falls back to one
        // chosen by picture: picId 6 gives 自定义1, no picId gives 爸爸 and picId 2 gives 爷爷. A name
        // that is present wins over the picture, as 阿姨 does with picId 7.
        cache({QVariantMap{{"no", 1}, {"mobile", "13900000001"}, {"picId", 6}},
               QVariantMap{{"no", 2}, {"mobile", "13900000002"}},
               QVariantMap{{"no", 3}, {"name", "", }, {"mobile", "13900000003"}, {"picId", 2}},
               QVariantMap{{"no", 4}, {"name", "阿姨"}, {"mobile", "13900000004"}, {"picId", 7}}});
        openList();
        QCOMPARE(shownNames(), (QStringList{"自定义1", "爸爸", "爷爷", "阿姨"}));
        QVERIFY(!list->cellForRow(0)->mHeadImgview()->pixmap().isNull());
        // Without a picId the row still gets a fallback name, but no picture.
        QVERIFY(list->cellForRow(1)->mHeadImgview()->pixmap().isNull());
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(list->cellForRow(row)->mIndexLabel()->text(), QString::number(row + 1));
            // The number's colour depends on position alone: rows 0 to 2 take the first colour,
            // row 3 the second.
            const QString colour = row < 3 ? "#fe6d0f" : "#37a9f8";
            QVERIFY2(list->cellForRow(row)->mIndexLabel()->styleSheet().contains(colour), qPrintable(QString::number(row)));
        }
        QCOMPARE(list->cellForRow(3)->mPhoneLabel()->text(), QString("13900000004"));
    }

    void tappedRowOpensItsEditor()
    {
        openList();
        WindowInput::tap(list->cellForRow(2)->mNameLabel());
        QCOMPARE(f.depth(), 3);
    }

    // Unsaved edits are never replaced: a push reloads the list only while it holds none.
    void pushReloadsOnlyAnUneditedList_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("unedited") << false;
        QTest::newRow("edited") << true;
    }
    void pushReloadsOnlyAnUneditedList()
    {
        QFETCH(bool, edited);
        openList();
        // The opening query must be answered before the edit and the push. Its reply carries the
        // same word and would otherwise be taken for the reload's.
        QVERIFY(heardServer());
        if (edited)
            tapClear(0);
        f.app.simulation->peoplePlaces().setExtendedNumbers(imei, {QVariantMap{{"no", 1}, {"name", "外公"}, {"mobile", "13700000001"}, {"picId", 4}}});
        const int before = int(f.app.readWords.count("R_Q_FN_EX"));
        f.app.simulation->peoplePlaces().pushExtendedNumbers(imei);
        QVERIFY(f.app.waitForRead("R_Q_FN_EX", before + 1));
        // The cache follows the server in both cases. With an unsaved edit it holds the one new
        // entry while the screen still shows the two edited rows.
        QCOMPARE(cached().size(), 1);
        QCOMPARE(shownNames(), (edited ? QStringList{"妈妈", "爷爷"} : QStringList{"外公"}));
    }

    void emptyServerListEmptiesTheCache()
    {
        QCOMPARE(cached().size(), 3);
        f.app.simulation->peoplePlaces().setExtendedNumbers(imei, {});
        openList();
        // Until the query is answered the three cached rows are shown; the empty reply then clears
        // both rows and cache, since an empty list counts as an answer and not as a missing one.
        QCOMPARE(shownNames().size(), 3);
        QVERIFY(heardServer());
        QVERIFY(cached().isEmpty());
        QVERIFY(shownNames().isEmpty());
        QVERIFY(list->addRow());
    }

    void leavingWithChangesAsks_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("online") << false;
        QTest::newRow("offline") << true;
    }
    void leavingWithChangesAsks()
    {
        QFETCH(bool, offline);
        openList();
        tapClear(0);
        // Cut off after the edit, so the question about saving is asked as usual and the network
        // matters when 确定 is pressed.
        if (offline)
            QZ_Reachability::shared()->setForcedReachable(false);
        FamilyNumbersFixture::tapBack(list);
        QCOMPARE(f.app.alertTexts(), QStringList{"|是否保存修改?"});
        QVERIFY(f.app.notifier.pressAlertButton(1)); // "确定"
        if (offline) {
            QCOMPARE(f.app.notifier.textsOfKind("toast"), QStringList{"网络连接不可用,请检查设置"});
            // Without a network the save does not close the screen, and the edit stays in place to
            // be saved later.
            QCOMPARE(f.depth(), 2);
            QCOMPARE(shownNames(), (QStringList{"妈妈", "爷爷"}));
            return;
        }
        QVERIFY(f.app.server.waitForWord("S_FN_EX"));
    }

    void leavingUnchangedOrCancelledCloses_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("unchanged") << false;
        QTest::newRow("changed, cancelled") << true;
    }
    void leavingUnchangedOrCancelledCloses()
    {
        QFETCH(bool, edited);
        openList();
        if (edited)
            tapClear(2);
        FamilyNumbersFixture::tapBack(list);
        if (edited)
            QVERIFY(f.app.notifier.pressAlertButton(0)); // "取消"
        QCOMPARE(f.depth(), 1);
        // Removing a row changes the screen's own list; the cache keeps its three entries until a
        // save succeeds, so cancelling loses nothing stored.
        QCOMPARE(cached().size(), 3);
        QCOMPARE(f.app.server.countOf("S_FN_EX"), 0);
    }

    void nothingToAskNorShowCloses()
    {
        cache({});
        QZ_Reachability::shared()->setForcedReachable(false);
        openList();
        // The two delays add up: the close delay begins when the query falls due and finds no
        // network. With an empty cache there is nothing to show, so the screen closes by itself.
        QZ_Timing::advance(QZ_NewFamilyNumViewController::kQueryDelayMsecs + QZ_NewFamilyNumViewController::kCloseDelayMsecs - 1);
        QCOMPARE(f.depth(), 2);
        QZ_Timing::advance(1);
        QCOMPARE(f.depth(), 1);
    }

    void functionTwentyOpensTheListForAnyLayout()
    {
        const QVariantMap vq18w = FamilyNumbersFixture::watchOf("vq18w");
        QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createFunctionScreen(QZ_FunctionId::FamilyNumbers, vq18w);
        auto *opened = qobject_cast<QZ_NewFamilyNumViewController *>(screen);
        QVERIFY(opened);
        QCOMPARE(opened->mHandleDevice().value("imei"), vq18w.value("imei"));
        // The screen came straight from the factory and was not put on a navigation stack, so the
        // test has to delete it.
        delete screen;
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the generated .moc must be included after it or
// its meta-object code is not built in.
QZ_TEST_REGISTER(TstNewFamilyNumbers)
#include "tst_newfamilynumbers.moc"
