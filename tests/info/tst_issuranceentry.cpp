/*
 * Runs the insurance entry screen inside the whole app, logged in to a simulated device server. A
 * test first scripts the server through insurance(), then calls open(), which selects a watch,
 * shows the screen and by default waits until the server's answer has been read. The checks then
 * look at the screen's state, the alerts and toasts, the frames exchanged and the stored signature
 * file. Scripting has to come before open(), because the screen sends its query on its own when it
 * is shown. init() and cleanup() give each test a fresh login and remove its screens.
 */
#include "AppOnDemoWorld.h"
#include "QZTest.h"
#include "QZ_InfoScreens.h"
#include "QZ_IssuranceSignFile.h"
#include "QZ_IssuranceViewController.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_ShareService.h"
#include "QZ_SystemConfig.h"
#include "QZ_WebImageCache.h"
#include "TestPictures.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>

namespace {
// One flat colour is enough, since the tests tell pictures apart by their bytes and sizes.
QByteArray png(int width, int height)
{
    return pngOfColour(QSize(width, height), Qt::darkBlue);
}
} // namespace

// The insurance entry of the vq18w against the simulated device server: the offer or the policy,
// refusals and a dropped link, the signature a reply carries, the advertisement's size, and joining after a share.
class TstIssuranceEntry : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    // A QPointer turns null if the navigation is destroyed during a test, so the delete in
    // cleanup() cannot hit it twice.
    QPointer<QZ_NavigationController> mNavigation;
    const QString vq18w = QStringLiteral("860000000000045");
    // A second watch, for switching away from vq18w while its answer is still on the way.
    const QString vq71 = QStringLiteral("860000000000011");

    DevServerInsuranceWords &insurance() { return mApp.simulation->insurance(); }

    // Returns null if the screen could not be created or the answer did not come, so callers check
    // the result first. With waitForReply false it returns while the query is still open, which
    // the tests for late and lost answers need.
    QZ_IssuranceViewController *open(const QString &imei, bool waitForReply = true)
    {
        QZ_InfoScreens::registerScreens();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // The query carries the current watch's IMEI, so the watch has to be selected before the
        // screen is shown.
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(imei));
        // Taken before the screen is shown: the wait below asks for one more than this, so an
        // answer read earlier cannot satisfy it.
        const int replies = int(mApp.readWords.count("R_CHECK_INSURANCE_INFO"));
        auto *entry = qobject_cast<QZ_IssuranceViewController *>(
            QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_IssuranceViewController")));
        if (!entry)
            return nullptr;
        mNavigation = new QZ_NavigationController(entry);
        mNavigation->presentIn(QZ_KeyWindow::window());
        if (waitForReply && !mApp.waitForRead("R_CHECK_INSURANCE_INFO", replies + 1))
            return nullptr;
        return entry;
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    // The frames of the login are cleared last, so the first frame a test finds is one its own
    // screen caused.
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        mApp.server.clearReceived();
    }
    // The screens go before the world they run in is taken down. Deleting a null pointer is
    // harmless when a test opened none.
    void cleanup()
    {
        delete mNavigation.data();
        mApp.tearDown();
    }

    void withoutAPolicyTheProgrammeIsOffered()
    {
        // Has to be in place before open(), or the answer's frame would go by unrecorded.
        QSignalSpy frames(&mApp.server, &DevServer::frameLogged);
        auto *entry = open(vq18w);
        QVERIFY(entry);
        // The reply splits at "&" into exactly its four fields, as a strict peer reads it.
        QByteArrayList replies;
        // The second argument tells the two directions apart. The "&" after the word keeps out
        // longer words that begin the same way.
        for (const QList<QVariant> &frame : std::as_const(frames))
            if (!frame.at(1).toBool() && frame.at(2).toByteArray().startsWith("R_CHECK_INSURANCE_INFO&"))
                replies << frame.at(2).toByteArray();
        QCOMPARE(replies.size(), 1);
        // The word itself is one of the four. An unescaped "&lang=zh" from the cautions address
        // would make a fifth, so the "&" has to travel in another form and be restored on arrival.
        QCOMPARE(replies.first().split('&').size(), 4);
        const QString sent = mApp.server.receivedFrames().first().text();
        // The whole frame is matched, anchors included: the JSON has no spaces, its keys are in
        // alphabetical order, and city and provice are sent empty.
        QVERIFY(QRegularExpression("^CHECK_INSURANCE_INFO&\\d{17}&\\{\"city\":\"\",\"imei\":\"" + vq18w + "\",\"provice\":\"\"\\}$")
                    .match(sent)
                    .hasMatch());
        QVERIFY(!entry->isParticipated());
        QVERIFY(!entry->isBusy());
        QCOMPARE(entry->jionBtn()->text(), "立即加入");
        QVERIFY(entry->jionBtn()->isEnabled());
        QVERIFY(!entry->bottomView()->isVisible());
        // The addresses arrive whole, "&" in a query included.
        QCOMPARE(entry->mInsuranceCooperDic().value("cautionsUrl").toString(), insurance().cautionsUrl());
        QVERIFY(insurance().cautionsUrl().contains("&lang=zh"));
        QCOMPARE(entry->mInsuranceCooperDic().value("termsUrl").toString(), insurance().termsUrl());
    }

    // What counts is whether a policy exists, not its status: a cancelled one (3) still shows as
    // joined, while an empty map counts as none.
    void aPolicyOfAnyStateCountsAsJoined_data()
    {
        QTest::addColumn<QVariantMap>("policy");
        QTest::addColumn<bool>("joined");
        QTest::newRow("empty policy") << QVariantMap() << false;
        QTest::newRow("awaiting review") << QVariantMap{{"id", "7"}, {"status", 1}, {"insuredName", "王小刚"}} << true;
        QTest::newRow("cancelled") << QVariantMap{{"id", "7"}, {"status", 3}} << true;
    }
    void aPolicyOfAnyStateCountsAsJoined()
    {
        QFETCH(QVariantMap, policy);
        QFETCH(bool, joined);
        insurance().setPolicy(vq18w, policy);
        auto *entry = open(vq18w);
        QVERIFY(entry);
        QCOMPARE(entry->isParticipated(), joined);
        QCOMPARE(entry->jionBtn()->text(), joined ? "查看宝贝保障计划" : "立即加入");
        QCOMPARE(entry->bottomView()->isVisible(), joined);
        // Without a policy the nested lookups end in an invalid QVariant, whose toInt() is 0;
        // hence the 0 expected here.
        QCOMPARE(entry->mIssuranceDic().value("insurancePolicy").toMap().value("status").toInt(),
                 joined ? policy.value("status").toInt() : 0);
    }

    // The answer carries the picture as hex text; the file has to hold the decoded bytes, stored
    // under the watch's IMEI.
    void theReplysSignatureBecomesTheWatchsFile()
    {
        const QByteArray signature = png(120, 40);
        insurance().setPolicy(vq18w, {{"id", "7"}, {"status", 1}, {"signature", QString::fromLatin1(signature.toHex())}});
        QVERIFY(open(vq18w));
        QCOMPARE(QZ_IssuranceSignFile::bytesOf(vq18w), signature);
        const QFileInfo file(QZ_IssuranceSignFile::pathOf(vq18w));
        // Masks out the owner's rights and expects nothing to remain, so neither group nor others
        // may read or write the signature.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void theSignatureFileTakesOnlyAFittingImeiAndAPicture_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("written");
        QTest::newRow("imei and PNG") << vq18w << png(10, 10) << true;
        // Used as a file name, this text would climb out of the signature folder.
        QTest::newRow("a path for an imei") << "../qzPortrait/5001" << png(10, 10) << false;
        QTest::newRow("21 characters") << QString(21, '1') << png(10, 10) << false;
        QTest::newRow("not a PNG") << vq18w << QByteArray("GIF89a not a png") << false;
        // One side beyond the limit is enough for a refusal, even with the other at 2.
        QTest::newRow("too large a picture") << vq18w << png(QZ_IssuranceSignFile::kMaxSide + 1, 2) << false;
    }
    void theSignatureFileTakesOnlyAFittingImeiAndAPicture()
    {
        QFETCH(QString, imei);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, written);
        QCOMPARE(QZ_IssuranceSignFile::saveOneDeviceSignImgWithImei(bytes, imei), written);
        // A refused save must leave nothing to read back, so the stored bytes are compared as well
        // as the returned flag.
        QCOMPARE(QZ_IssuranceSignFile::bytesOf(imei), written ? bytes : QByteArray());
    }

    // The policy carries a signature so that a misdirected answer would show up as a file under
    // the second watch.
    void aReplyAfterTheWatchChangedIsDropped()
    {
        insurance().setPolicy(vq18w, {{"id", "7"}, {"status", 1}, {"signature", QString::fromLatin1(png(8, 8).toHex())}});
        auto *entry = open(vq18w, false);
        QVERIFY(entry);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // No event loop has run since open() returned, so the switch happens before the answer can
        // be handled.
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(vq71));
        QVERIFY(mApp.waitForRead("R_CHECK_INSURANCE_INFO"));
        QVERIFY(!entry->isParticipated());
        QVERIFY(entry->mIssuranceDic().isEmpty());
        // A dropped answer still ends the busy state; otherwise the screen would go on waiting for
        // something that has already come.
        QVERIFY(!entry->isBusy());
        QVERIFY(QZ_IssuranceSignFile::bytesOf(vq71).isEmpty());
    }

    void aRefusalStopsJoiningUntilASuccess()
    {
        insurance().refuseWith("系统繁忙");
        auto *entry = open(vq18w);
        QVERIFY(entry);
        QVERIFY(!entry->jionBtn()->isEnabled());
        QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|系统繁忙"});
        QVERIFY(!entry->isBusy());

        insurance().answerNormally();
        entry->socket_CHECK_INSURANCE_INFO();
        // The count is a total since the test began: the refusal was the first answer, this is the
        // second.
        QVERIFY(mApp.waitForRead("R_CHECK_INSURANCE_INFO", 2));
        QVERIFY(entry->jionBtn()->isEnabled());
    }

    void aDroppedLinkEndsTheIndicatorAfterAMinute()
    {
        insurance().setDropsLink(true);
        QSignalSpy dropped(&mApp.server, &DevServer::clientDisconnected);
        auto *entry = open(vq18w, false);
        QVERIFY(entry);
        // The disconnection is a real event and is waited for; the minute after it passes on the
        // test clock.
        QVERIFY(dropped.wait(QZTest::kEventMsecs));
        QCOMPARE(mApp.notifier.visibleBusyCount(), 1);
        // One millisecond short of the limit the indicator is still up, although the link is long
        // gone; the next millisecond takes it down.
        QZ_Timing::advance(QZ_IssuranceViewController::kNetHudTimeoutMsecs - 1);
        QCOMPARE(mApp.notifier.visibleBusyCount(), 1);
        QZ_Timing::advance(1);
        QCOMPARE(mApp.notifier.visibleBusyCount(), 0);
        QVERIFY(!entry->isParticipated());
        // Unlike a refusal, silence leaves the join button usable.
        QVERIFY(entry->jionBtn()->isEnabled());
    }

    // The advertisement spans the page at the picture's proportions, on a wide phone and on a
    // 320-point one alike, and follows the page when its width changes.
    void theAdvertisementSpansThePage()
    {
        // Stored under the advertisement's address before the screen opens, so the picture is
        // there without a download.
        QVERIFY(QZ_WebImageCache::shared().store(insurance().adUrl(), png(640, 400)));
        auto *entry = open(vq18w);
        QVERIFY(entry);
        QCoreApplication::processEvents();
        QWidget *window = QZ_KeyWindow::window();
        const QSize before = window->size();
        // The window is shared with other tests. The guard gives it back its size even when a
        // failed check returns early.
        const auto restore = qScopeGuard([window, before] { window->resize(before); });
        for (const int width : {before.width(), 320}) {
            window->resize(width, before.height());
            QCoreApplication::processEvents();
            const int pageWidth = entry->mImageScroll()->viewport()->width();
            QCOMPARE(pageWidth, entry->width());
            // At 320 points the 640 by 400 picture becomes 320 * 400 / 640 = 200 high.
            const int height = qRound(pageWidth * 400 / 640.0);
            QCOMPARE(entry->imgView()->geometry(), QRect(0, 0, pageWidth, height));
            // The scrolled content is exactly as large as the picture, leaving no blank strip to
            // scroll into.
            QCOMPARE(entry->mImageScroll()->widget()->size(), QSize(pageWidth, height));
        }
    }

    void joiningNeedsACompletedShare()
    {
        QZ_SystemConfig::shareSystemConfig()->setOtherSDKAppKey(QVariantMap{{"um_appkey", "k"}});
        auto *entry = open(vq18w);
        QVERIFY(entry);
        // The form stands in as a plain screen here; its own tests open it.
        QPointer<QZ_BaseViewController> form;
        QZ_ScreenFactoryTable::shared().registerNamedScreen(QStringLiteral("QZ_AddIssuranceViewController"),
                                                            [&form](const QVariantMap &) { return form = new QZ_BaseViewController; });
        QZ_ShareService::shared()->scriptShareResponse(QZ_ShareService::kResponseUnavailable);
        // Two tries show that a failed share leaves the button working: each click starts a new
        // share and brings its own toast.
        for (int i = 0; i < 2; ++i) {
            entry->jionBtn()->click();
            QCoreApplication::processEvents();
        }
        // The pointer is set when the factory runs, so null here means the form was not even
        // created.
        QVERIFY(!form);
        QCOMPARE(mApp.notifier.shownOfKind("toast").size(), 2);
        QCOMPARE(QZ_ShareService::shared()->shares().size(), 2);

        QZ_ShareService::shared()->scriptShareResponse(QZ_ShareService::kResponseSuccess);
        entry->jionBtn()->click();
        QCoreApplication::processEvents();
        QVERIFY(form);
        QCOMPARE(mNavigation->topViewController(), form.data());
    }
};

QZ_TEST_REGISTER(TstIssuranceEntry)
#include "tst_issuranceentry.moc"
