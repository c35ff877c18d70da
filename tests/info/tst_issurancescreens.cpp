/*
 * Drives the screens reached from the insurance entry, in the full app with a simulated server.
 * push() puts a screen on top of a plain root, so leaving it can be observed, while openPad()
 * makes the signature pad the root of its own flow. fill() and sign() prepare an application;
 * sign() has to follow the opening of the form, which discards a stored signature. The signature
 * file of the current watch is the state that pad, form and details share. Animations run on a
 * clock the tests advance, and settle() carries a slide through to the removal of its views.
 */
#include "AppOnDemoWorld.h"
#include "DevServerInsuranceWords.h"
#include "QZTest.h"
#include "WindowInput.h"
#include "QZ_AnalyticsService.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_IssuranceViewController.h"
#include "QZ_IssuranceWebViewController.h"
#include "QZ_Reachability.h"
#include "QZ_ScriptedWebView.h"
#include "QZ_AddIssuranceViewController.h"
#include "QZ_AddressPickerView.h"
#include "QZ_CheckIssuranceViewController.h"
#include "QZ_InfoScreens.h"
#include "QZ_IssurancePolicyText.h"
#include "QZ_Localizable.h"
#include "QZ_IssuranceSignFile.h"
#include "QZ_LookIssuranceViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PainterView.h"
#include "QZ_Paths.h"
#include "QZ_PickerPanel.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SigntureViewController.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>

// The insurance screens behind the entry against the simulated device server: the application
// form and its province picker, the signature pad, the identity gate and the policy details.
class TstIssuranceScreens : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    // Holds the flow opened last. It turns null by itself when that flow is destroyed, which the
    // pad's test allows for.
    QPointer<QZ_NavigationController> mNavigation;
    // An empty screen below the one under test, giving it somewhere to return to.
    QPointer<QZ_BaseViewController> mRoot;
    const QString vq18w = QStringLiteral("860000000000045");

    // The argument is constructed before this body runs, so a screen's constructor does not yet
    // see the watch selected here. The watch is set by the time the screen is pushed.
    template<class Screen>
    Screen *push(Screen *screen)
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(vq18w));
        mRoot = new QZ_BaseViewController;
        mNavigation = new QZ_NavigationController(mRoot);
        mNavigation->presentIn(QZ_KeyWindow::window());
        mNavigation->pushViewController(screen);
        return screen;
    }

    // With the pad as the root there is nothing below it to return to, so finishing it closes the
    // whole flow.
    QZ_SigntureViewController *openPad()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(vq18w));
        auto *pad = new QZ_SigntureViewController;
        mNavigation = new QZ_NavigationController(pad);
        mNavigation->presentIn(QZ_KeyWindow::window());
        return pad;
    }

    // Draws as a drag does: press at the first point, a move to each further one, release at the
    // last. The list needs at least one point, since first() and last() are read without a check.
    static void stroke(QZ_PainterView *view, QList<QPoint> points)
    {
        QTest::mousePress(view, Qt::LeftButton, {}, points.first());
        for (const QPoint &point : points.mid(1)) {
            // The move names no button of its own but LeftButton as held, which is how a drag is
            // reported.
            QMouseEvent move(QEvent::MouseMove, point, view->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, points.last());
    }

    // The slide has to end before the deletion it leads to can be carried out. Objects given to
    // deleteLater() wait for the event loop, so their deletion is forced here.
    static void settle()
    {
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Enters texts that pass the checks and ticks the consent, but adds no signature; sign()
    // supplies that.
    void fill(QZ_AddIssuranceViewController *form)
    {
        form->nameTextField()->setText("王大明");
        form->policysfzTextField()->setText("11010519800101123X");
        form->emailTextField()->setText("parent@example.com");
        form->telTextField()->setText("13800000000");
        form->BabyNameTextField()->setText("王小刚");
        form->BabySfzTextField()->setText("110105201501011234");
        form->ProvinceTextField()->setText("北京");
        form->TickBtn()->click();
    }

    // Stores a signature for the watch without showing a pad. A failed QVERIFY in here marks the
    // test as failed but returns only from sign(), so the calling test goes on.
    void sign()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(vq18w));
        auto *pad = new QZ_SigntureViewController;
        // Builds the pad's views without presenting it; the stroke needs the painter view to
        // exist.
        pad->loadViewIfNeeded();
        stroke(pad->painterView(), {{10, 10}, {60, 40}, {120, 20}});
        QVERIFY(pad->writeToFile(QZ_SigntureViewController::getImageFromView(pad->poitView())));
        delete pad;
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    // The log of received frames is emptied after the login, so counts in the tests start at zero.
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        QZ_InfoScreens::registerScreens();
        mApp.server.clearReceived();
    }
    // The screens are removed while the world they use is still up; a null pointer is harmless
    // here.
    void cleanup()
    {
        delete mNavigation.data();
        mApp.tearDown();
    }

    // Each insurance screen counts as its own page view while it shows.
    void eachScreenCountsItsPageView_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("code");
        QTest::newRow("entry") << "entry" << "I";
        QTest::newRow("application form") << "form" << "IJ";
        QTest::newRow("identity gate") << "gate" << "IC";
        QTest::newRow("policy details") << "details" << "ID";
    }
    void eachScreenCountsItsPageView()
    {
        QFETCH(QString, screen);
        QFETCH(QString, code);
        // Drops the page views recorded up to here, so the list compared below belongs to this
        // screen.
        QZ_AnalyticsService::shared().reset();
        if (screen == "entry")
            push(new QZ_IssuranceViewController);
        else if (screen == "form")
            push(new QZ_AddIssuranceViewController);
        else if (screen == "gate")
            push(new QZ_LookIssuranceViewController);
        else
            push(new QZ_CheckIssuranceViewController);
        // One entry is expected although two screens were put up: the plain root adds none.
        QCOMPARE(QZ_AnalyticsService::shared().pageViews(), QStringList{"begin " + code});
        mNavigation->popViewController();
        // Lets the popped screen really go before the list is read again, so an extra "end" from
        // its destruction would be noticed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QZ_AnalyticsService::shared().pageViews(), (QStringList{"begin " + code, "end " + code}));
    }

    // ---- the insurer's pages ----

    // "保险条款" and "参保须知" open the insurer's page as it is, offline too, over its pale green,
    // with a busy indicator while it loads; leaving stops the loading.
    void theInsurersPagesOpenFromTheForm_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("url");
        QTest::newRow("terms") << "bxtk" << "保险条款" << "https://127.0.0.1:1/insurance/terms.html?a=1&b=2";
        QTest::newRow("notes") << "cbxz" << "参保须知" << "https://127.0.0.1:1/insurance/cautions.html";
    }
    // Follows one page through its life: opened by a tap while offline, loading, loaded, reloaded
    // and covered by another screen.
    void theInsurersPagesOpenFromTheForm()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, url);
        // Has to come before the tap, so the page is made with the scripted view, whose loads and
        // stops can be read.
        QZ_ScriptedWebView::installAsMaker();
        QZ_Reachability::shared()->setForcedReachable(false);
        const QVariantMap programme{{"termsUrl", "https://127.0.0.1:1/insurance/terms.html?a=1&b=2"},
                                    {"cautionsUrl", "https://127.0.0.1:1/insurance/cautions.html"}};
        auto *form = push(new QZ_AddIssuranceViewController(programme));
        QTRY_VERIFY(form->isVisible());
        QPushButton *link = button == "bxtk" ? form->bxtkBtn() : form->cbxzBtn();
        // The tap lands where the button is on the screen, so the button must first be scrolled
        // into sight.
        form->findChild<QScrollArea *>()->ensureWidgetVisible(link);
        WindowInput::tap(link);
        auto *page = qobject_cast<QZ_IssuranceWebViewController *>(mNavigation->topViewController());
        // Lifted before the checks below, since a failed one returns at once and would skip a
        // later reset.
        QZ_Reachability::shared()->setForcedReachable(std::nullopt);
        QVERIFY(page);
        QCOMPARE(page->title(), title);
        QZ_ScriptedWebView *view = QZ_ScriptedWebView::last();
        // Exactly one load, with the address unchanged down to "&b=2".
        QCOMPARE(view->loads(), QList<QUrl>{QUrl(url)});
        // Being offline must not bring up an alert in place of the page.
        QVERIFY(mApp.notifier.textsOfKind("alert").isEmpty());
        QCOMPARE(page->backView()->geometry(), page->rect());
        QCOMPARE(page->backView()->palette().color(QPalette::Window), QColor(245, 255, 254));
        QCOMPARE(view->widget()->parentWidget(), page->backView());
        QVERIFY(page->netHud());
        QCOMPARE(page->netHud()->parentWidget(), page);
        view->finishLoad("条款");
        QVERIFY(!page->netHud());

        // A second load brings the indicator back, so it follows the loading and is not a one-time
        // thing.
        view->reload();
        QVERIFY(page->netHud());
        // Another screen over it: the page stops loading.
        const int stops = view->stops();
        mNavigation->pushViewController(new QZ_BaseViewController);
        // Compared with the count taken just before, so stops made earlier do not matter and a
        // doubled stop would fail.
        QCOMPARE(view->stops(), stops + 1);
    }

    // ---- the signature pad ----

    void thePadIs200HighOnA568PointScreenElse357_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("padHeight");
        QTest::newRow("568") << 568 << 200;
        QTest::newRow("667") << 667 << 357;
    }
    void thePadIs200HighOnA568PointScreenElse357()
    {
        QFETCH(int, screenHeight);
        QFETCH(int, padHeight);
        // The window gets its size before the pad is opened, as the pad's height follows from it.
        QZ_KeyWindow::window()->resize(320, screenHeight);
        QZ_SigntureViewController *pad = openPad();
        QCOMPARE(pad->signtureView()->height(), padHeight);
        // The drawing area is two points smaller each way: on the 568 screen 198 high within a pad
        // of 200.
        QCOMPARE(pad->painterView()->size(), pad->signtureView()->size() - QSize(2, 2));
    }

    void saveWaitsForAMarkAndStoresThePadsPicture()
    {
        // Removes what earlier runs stored, so the picture read back further down can only come
        // from this test.
        QDir(QZ_Paths::documentsFolder() + "/qzIssuranceSign").removeRecursively();
        QZ_SigntureViewController *pad = openPad();
        QZ_PainterView *view = pad->painterView();
        QVERIFY(!pad->mSubmitBtn()->isEnabled());
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(30, 30)); // a tap leaves no mark
        // The tap is kept as a finished squiggle, yet the button stays off: it waits for a mark,
        // not for a count above zero.
        QCOMPARE(view->finishSquiggles().size(), 1);
        QVERIFY(!pad->mSubmitBtn()->isEnabled());

        stroke(view, {{10, 10}, {20, 15}});
        // From (10,10) to (20,15) the segment is 10 wide and 5 high. Five points more on each side
        // give x 5, y 5, width 20 and height 15.
        QCOMPARE(view->lastDirtyRect(), QRect(5, 5, 20, 15)); // the newest segment grown by the pen width
        QVERIFY(pad->mSubmitBtn()->isEnabled());

        // "重写" empties the pad.
        pad->clear();
        QVERIFY(view->finishSquiggles().isEmpty());
        QVERIFY(!pad->mSubmitBtn()->isEnabled());
        // The line's midpoint is (120,80), the pixel looked at below.
        stroke(view, {{40, 40}, {200, 120}});
        pad->mSubmitBtn()->click();
        const QImage saved = QZ_IssuranceSignFile::getOneDeviceSignImgWithaImei(vq18w);
        QCOMPARE(saved.size(), pad->poitView()->size()); // one pixel per point
        // The first stroke began at (10,10); white here also shows that the cleared drawing did
        // not reach the file.
        QCOMPARE(QColor(saved.pixel(10, 10)), QColor(Qt::white));
        QVERIFY(QColor(saved.pixel(120, 80)) != QColor(Qt::white));
        // The flow closes with a slide, so the clock has to move before it counts as gone.
        settle();
        QVERIFY(!mNavigation || !mNavigation->isPresented()); // the flow closed

        // A second signature replaces the first.
        QZ_SigntureViewController *again = openPad();
        // This stroke stays far from (120,80). A white pixel there proves the old line was
        // replaced and not drawn over.
        stroke(again->painterView(), {{10, 100}, {12, 100}});
        again->finish();
        QCOMPARE(QColor(QZ_IssuranceSignFile::getOneDeviceSignImgWithaImei(vq18w).pixel(120, 80)), QColor(Qt::white));
    }

    // The touch is followed by its id, 7. Once it is cancelled, a late end with the same id finds
    // no stroke and must not produce a finished one.
    void aCancelledTouchDropsItsStroke()
    {
        QZ_PainterView view;
        view.resize(100, 100);
        view.touchBegan(7, {1, 1});
        view.touchMoved(7, {50, 50});
        QCOMPARE(view.squigglesInProgress(), 1);
        view.touchCancelled(7);
        QCOMPARE(view.squigglesInProgress(), 0);
        view.touchEnded(7);
        QVERIFY(view.finishSquiggles().isEmpty());
        QVERIFY(!view.hasMark());
    }

    // ---- the province picker ----

    void theProvincePickerReportsItsRow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("province");
        // The wheel is not moved, so confirming has to report the row it starts on, the first of
        // the list.
        QTest::newRow("确定 untouched: the first row") << "确定" << "北京";
        QTest::newRow("取消: nothing") << "取消" << "";
    }
    void theProvincePickerReportsItsRow()
    {
        QFETCH(QString, button);
        QFETCH(QString, province);
        auto *form = push(new QZ_AddIssuranceViewController);
        QTRY_VERIFY(form->isVisible());
        form->changeAction();
        auto *picker = form->findChild<QZ_AddressPickerView *>();
        QVERIFY(picker && picker->panel()->isUp());
        // The panel must have come to rest before the tap, or the button would not yet be where it
        // is aimed at.
        settle();
        // Tapped where the user sees them.
        WindowInput::tap(button == "确定" ? picker->doneButton() : picker->cancelButton());
        QCOMPARE(form->ProvinceTextField()->text(), province);
        // Confirming or cancelling starts the slide out; after it neither the picker nor its panel
        // may remain under the form.
        settle();
        QVERIFY(!form->findChild<QZ_AddressPickerView *>());
        QVERIFY(!form->findChild<QZ_PickerPanel *>());
    }

    // The province picker slides in and out in 0.3 s, tapped open on the form and closed by
    // "取消".
    void theProvincePickerSlidesInAThirdOfASecond()
    {
        auto *form = push(new QZ_AddIssuranceViewController);
        QTRY_VERIFY(form->isVisible());
        auto *province = form->findChild<QPushButton *>("provinceButton");
        form->findChild<QScrollArea *>()->ensureWidgetVisible(province);
        WindowInput::tap(province);
        auto *picker = form->findChild<QZ_AddressPickerView *>();
        QVERIFY(picker);
        QCOMPARE(picker->panel()->slideMsecs(), 300);
        QSignalSpy up(picker->panel(), &QZ_PickerPanel::slideUpFinished);
        // The slide is bracketed to the millisecond: not finished at 299, finished once at 300.
        // The same is done for the way out.
        QZ_Timing::advance(299);
        QCOMPARE(up.size(), 0);
        QZ_Timing::advance(1);
        QCOMPARE(up.size(), 1);
        QSignalSpy down(picker->panel(), &QZ_PickerPanel::slideDownFinished);
        picker->cancelButton()->click();
        QZ_Timing::advance(299);
        QCOMPARE(down.size(), 0);
        QZ_Timing::advance(1);
        QCOMPARE(down.size(), 1);
    }

    void aRowOutsideTheListChangesNothing()
    {
        auto *form = push(new QZ_AddIssuranceViewController);
        form->ProvinceTextField()->setText("上海");
        // -1 and the list's size are the nearest indexes outside it, one on each side.
        form->addressPickerViewFinishSelect(-1);
        form->addressPickerViewFinishSelect(int(QZ_IssuranceApplication::provinces().size()));
        QCOMPARE(form->ProvinceTextField()->text(), "上海");
        // An empty list still slides out and goes.
        auto *picker = new QZ_AddressPickerView({}, form);
        picker->doneButton()->click();
        settle();
        QVERIFY(!form->findChild<QZ_AddressPickerView *>());
    }

    // ---- the form ----

    void aSignedApplicationIsSentAndConfirmed()
    {
        auto *form = push(new QZ_AddIssuranceViewController);
        // Filling and signing come after the form has opened, because opening it deletes the
        // stored signature.
        fill(form);
        sign();
        // Lets the form pick up the signature just written; submitting without one is refused.
        form->getSignatureImageView();
        form->submit()->click();
        QCOMPARE(mApp.alertTexts().last(), "保单生效提示|本周三至周五投保,下周二凌晨起保,本周六至下周二凌晨投保,下周五起保,是否确认投保");
        // Button 1 is the confirming one. The application goes out from here, not from the click
        // on submit.
        QVERIFY(mApp.notifier.pressAlertButton(1));
        QVERIFY(mApp.waitForRead("R_C_INSURANCE_POLICY"));
        const QList<QVariantMap> sent = mApp.simulation->insurance().applications();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("phRelateship"), "0");
        // What was sent is compared with the file itself, so the signature travels as the file's
        // bytes in hex.
        QCOMPARE(sent.first().value("signature").toString(), QString::fromLatin1(QZ_IssuranceSignFile::bytesOf(vq18w).toHex()));
        QCOMPARE(mApp.notifier.shownOfKind("toast").last().text, "保单创建成功");
        QCOMPARE(mNavigation->topViewController(), mRoot.data());
        // The stored policy starts as 1, awaiting review, and becomes 2 through approve() below.
        QCOMPARE(mApp.simulation->insurance().policy(vq18w).value("status").toInt(), 1);

        // The insurer's acceptance makes it valid for a year from the day cover starts, never from
        // the day it was filed; a watch without a policy has nothing to accept.
        const QDate filed = QDate::currentDate();
        QVERIFY(mApp.simulation->insurance().approve(vq18w));
        const QVariantMap valid = mApp.simulation->insurance().policy(vq18w);
        QCOMPARE(valid.value("status").toInt(), 2);
        const QDate start = QDate::fromString(valid.value("effectiveFrom").toString(), "yyyyMMdd");
        QVERIFY(start > filed);
        // These are the two days on which cover can begin under the confirmation's rule.
        QVERIFY(start.dayOfWeek() == Qt::Tuesday || start.dayOfWeek() == Qt::Friday);
        // The last day is included in the year: a start on 20261218 ends on 20271217.
        QCOMPARE(valid.value("effectiveTo").toString(), start.addYears(1).addDays(-1).toString("yyyyMMdd"));
        QVERIFY(!mApp.simulation->insurance().approve("860000000000011"));
    }

    // The confirmation the guardian accepted: filed from Wednesday to Friday, cover from the next
    // week's Tuesday; from Saturday to the small hours of Tuesday, from the next Friday.
    void coverStartsWhenTheConfirmationSaid_data()
    {
        QTest::addColumn<QDate>("filed");
        QTest::addColumn<QDate>("start");
        // 14 December 2026 is a Monday.
        QTest::newRow("Monday: this week's Friday") << QDate(2026, 12, 14) << QDate(2026, 12, 18);
        // The function is given a date without a time, so the small hours of Tuesday cannot be
        // told apart: the whole day leads to the next Tuesday, seven days on.
        QTest::newRow("Tuesday: next Tuesday") << QDate(2026, 12, 15) << QDate(2026, 12, 22);
        QTest::newRow("Wednesday: next Tuesday") << QDate(2026, 12, 16) << QDate(2026, 12, 22);
        QTest::newRow("Friday: next Tuesday") << QDate(2026, 12, 18) << QDate(2026, 12, 22);
        // Saturday skips the coming Tuesday, the 22nd, and waits for Friday the 25th.
        QTest::newRow("Saturday: next Friday") << QDate(2026, 12, 19) << QDate(2026, 12, 25);
        QTest::newRow("Sunday: next Friday") << QDate(2026, 12, 20) << QDate(2026, 12, 25);
        // The 31st is a Thursday, so cover starts on the following Tuesday, in the new year.
        QTest::newRow("over the year's end") << QDate(2026, 12, 31) << QDate(2027, 1, 5);
    }
    void coverStartsWhenTheConfirmationSaid()
    {
        QFETCH(QDate, filed);
        QFETCH(QDate, start);
        QCOMPARE(DevServerInsuranceWords::coverStartsOn(filed), start);
    }

    // The signature is there when submit is clicked and gone when the alert is confirmed, so it
    // has to be read again just before sending.
    void aSignatureGoneBeforeSendingStopsTheApplication()
    {
        auto *form = push(new QZ_AddIssuranceViewController);
        fill(form);
        sign();
        form->getSignatureImageView();
        form->submit()->click();
        QZ_IssuranceSignFile::deleteOneDeviceSignImgWithaImei(vq18w);
        QVERIFY(mApp.notifier.pressAlertButton(1));
        QCOMPARE(mApp.alertTexts().last(), "温馨提示|您需要签名确认!");
        // Nothing may have left for the server, and the form must not stay busy waiting for an
        // answer.
        QCOMPARE(mApp.server.countOf("C_INSURANCE_POLICY"), 0);
        QVERIFY(!form->isBusy());
    }

    void theFormOpensWithoutASignatureAndRefusesBadTyping()
    {
        // Signed before the form opens, in order to show that opening discards the old signature
        // from both file and picture.
        sign();
        auto *form = push(new QZ_AddIssuranceViewController);
        QVERIFY(QZ_IssuranceSignFile::bytesOf(vq18w).isEmpty());
        QVERIFY(form->SignatureImageView()->pixmap().isNull());
        QVERIFY(!form->submit()->isEnabled());
        form->telTextField()->setFocus();
        // The letter and the dash are refused one by one; the digits around them are kept, giving
        // 1380.
        QTest::keyClicks(form->telTextField(), "138a-0");
        QCOMPARE(form->telTextField()->text(), "1380");
        form->BabySfzTextField()->setFocus();
        // The first 18 characters fill the field, so the "5y6X" typed after them is dropped.
        QTest::keyClicks(form->BabySfzTextField(), "1101052015010112345y6X");
        QCOMPARE(form->BabySfzTextField()->text(), "110105201501011234");
    }

    // ---- the gate and the details ----

    void theGateComparesTheLastSixCharactersWithTheirCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("alert");
        QTest::newRow("capital X opens") << "01123X" << "";
        QTest::newRow("small x does not") << "01123x" << "温馨提示|您输入小孩身份证号码后六位有误,请重试!";
        QTest::newRow("empty") << "" << "温馨提示|您输入小孩身份证号码后六位不能为空!";
    }
    void theGateComparesTheLastSixCharactersWithTheirCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, alert);
        // The number's last six characters are 01123X; what is typed is compared with these.
        const QVariantMap reply{{"insurancePolicy", QVariantMap{{"insuredIDCardNo", "11010520150101123X"}, {"status", 1}}}};
        auto *gate = push(new QZ_LookIssuranceViewController(reply));
        gate->mIDCardTextField()->setText(typed);
        gate->mDetailBtn()->click();
        QCOMPARE(mApp.alertTexts(), alert.isEmpty() ? QStringList() : QStringList{alert});
        // The details open exactly in the rows without an alert.
        QCOMPARE(qobject_cast<QZ_CheckIssuranceViewController *>(mNavigation->topViewController()) != nullptr, alert.isEmpty());
    }

    void theGateTakesSixDigitsOrX()
    {
        // The stored number has four characters, too short to have a last six.
        auto *gate = push(new QZ_LookIssuranceViewController({{"insurancePolicy", QVariantMap{{"insuredIDCardNo", "1234"}}}}));
        gate->mIDCardTextField()->setFocus();
        // The "a" is refused, and the field is full after 1234x5, so 6 and 7 are dropped. A small
        // x can be typed, though it does not match a stored capital one.
        QTest::keyClicks(gate->mIDCardTextField(), "12a34x567");
        QCOMPARE(gate->mIDCardTextField()->text(), "1234x5");
        // A stored number shorter than six never matches.
        gate->mIDCardTextField()->setText("1234");
        gate->mDetailBtn()->click();
        QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|您输入小孩身份证号码后六位有误,请重试!"});
    }

    void statusTexts_data()
    {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QString>("text");
        // No status at all reads as a new policy, while an unknown one such as 7 gives an empty
        // text.
        QTest::newRow("missing") << QVariant() << "新增保单";
        QTest::newRow("1") << QVariant(1) << "待审核";
        QTest::newRow("2 with its period") << QVariant(2) << "2026.01.01 至 2026.12.31";
        QTest::newRow("3") << QVariant(3) << "已退保";
        QTest::newRow("4") << QVariant(4) << "已废弃";
        QTest::newRow("5") << QVariant(5) << "退保审核中";
        QTest::newRow("6") << QVariant(6) << "审核未通过";
        QTest::newRow("7") << QVariant(7) << "";
    }
    void statusTexts()
    {
        QFETCH(QVariant, status);
        QFETCH(QString, text);
        // Both dates are present in every row, but status 2 alone shows them. The start has 14
        // digits, of which the first eight are used: 20260101 becomes 2026.01.01.
        QVariantMap policy{{"effectiveFrom", "20260101000000"}, {"effectiveTo", "20261231"}};
        // An invalid QVariant stands for a missing key, so the key is left out instead of being
        // stored empty.
        if (status.isValid())
            policy.insert("status", status);
        QCOMPARE(QZ_IssurancePolicyText::statusText(policy), text);
    }

    void aShortDateShowsAsSentAndTheRelationReadsBothWays()
    {
        // Each end is formatted by itself: "2026" is too short for a full date and stays as it is,
        // while the other end gets its dots.
        QCOMPARE(QZ_IssurancePolicyText::period({{"effectiveFrom", "2026"}, {"effectiveTo", "20270101"}}), "2026 至 2027.01.01");
        // The relation may come as a number or as text; 0 and "0" must read the same.
        QCOMPARE(QZ_IssurancePolicyText::relation(0), "爸爸");
        QCOMPARE(QZ_IssurancePolicyText::relation("0"), "爸爸");
        QCOMPARE(QZ_IssurancePolicyText::relation(1), "妈妈");
    }

    // A province of the picker's list reads in the language shown; any other text as it came.
    void theProvinceReadsInTheLanguageShown()
    {
        // The language holds for the whole app. Both texts are taken first and the language is set
        // back before they are compared, so a failed comparison does not leave the app in English.
        QVERIFY(QZ_Localizable::useLanguage(QStringLiteral("en")));
        const QString listed = QZ_IssurancePolicyText::province("广东");
        // Begins with a listed province but is not equal to one, so it must not be translated in
        // part.
        const QString other = QZ_IssurancePolicyText::province("广东省深圳市");
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        QCOMPARE(listed, "Guangdong");
        QCOMPARE(other, "广东省深圳市");
        QCOMPARE(QZ_IssurancePolicyText::province("广东"), "广东");
    }

    void theDetailsShowTheValidPolicy()
    {
        // Unlike the form, the details leave the stored signature in place, so it can be written
        // before they open.
        sign();
        const QVariantMap policy{{"status", 2},           {"effectiveFrom", "20260101"}, {"effectiveTo", "20261231"},
                                 {"insuredName", "王小刚"}, {"imei", vq18w},              {"phRelateship", "1"}};
        auto *details = push(new QZ_CheckIssuranceViewController({{"insurancePolicy", policy}}));
        QCOMPARE(details->statusLabel()->text(), "2026.01.01 至 2026.12.31");
        QVERIFY(details->validityNoteLabel()->isVisible());
        QVERIFY(!details->bottomView()->isVisible());
        QCOMPARE(details->valueOf("宝贝:"), "王小刚");
        QCOMPARE(details->valueOf("投保人与宝贝关系:"), "妈妈");
        // The policy above has no entry for the beneficiary, so this text comes from the screen
        // itself.
        QCOMPARE(details->valueOf("受益人:"), "法定人");
        QVERIFY(!details->signatureImageView()->pixmap().isNull());
    }
};

// As the class stands in a .cpp file, moc's output has to be included below it.
QZ_TEST_REGISTER(TstIssuranceScreens)
#include "tst_issurancescreens.moc"
