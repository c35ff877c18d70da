/*
 * Tests the about page in two ways: pure functions called with table rows, and the real page on a
 * navigation stack whose rows are selected by the test. open() resets the world, sets the edition
 * and puts a new page into a fixture; cleanup() drops that fixture after each test. Row tests then
 * select a row, let pending work run with settle() and look at the screen on top of the stack, or
 * at what the analytics and share services recorded.
 */
#include "InfoScreenFixture.h"
#include "QZTest.h"
#include "QZ_AboutVersionText.h"
#include "QZ_AboutViewController.h"
#include "QZ_AnalyticsService.h"
#include "QZ_ComplaintAddress.h"
#include "QZ_ContactUsViewController.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_ShareService.h"
#include "QZ_SystemConfig.h"

#include <QLabel>
#include <QListWidget>
#include <QUrlQuery>

namespace {
// Builds one device record. A null QString leaves its key out of the map altogether, which is how
// the rows below make a watch that never reported a version; an empty but non-null string would
// still be stored.
QVariantMap watch(const QString &productId, const QString &sVer, const QString &imei)
{
    QVariantMap record{{"wearName", "小明"}};
    if (!productId.isNull())
        record.insert("productId", productId);
    if (!sVer.isNull())
        record.insert("sVer", sVer);
    if (!imei.isNull())
        record.insert("imei", imei);
    return record;
}
} // namespace

// The about page: its version line, its rows per edition, the complaint page's address and the
// application share.
class TstAboutPage : public QObject {
    Q_OBJECT

    QZ_AboutViewController *mAbout = nullptr;
    std::unique_ptr<InfoScreenFixture> mFixture;

    // The edition is set after the reset and before the page is built, so the page finds it in
    // place when it chooses its rows. Tests that need login data or keys set them after this call,
    // because the reset comes first here.
    void open(int edition = QZ_SystemConfig::kEditionMain)
    {
        QZTestWorld::reset();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        // The about page sits on a stack of its own, as when the Mine tab pushed it.
        mAbout = new QZ_AboutViewController;
        mFixture = std::make_unique<InfoScreenFixture>(mAbout);
    }

private slots:
    // Runs after the tests that never call open() as well, where the pointer is empty and the
    // reset does nothing. mAbout keeps its old value, so use it only after a new open().
    void cleanup() { mFixture.reset(); }

    void versionText_data()
    {
        QTest::addColumn<QString>("bundleVersion");
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("text");
        // The build number in brackets is the last part of the bundle version: "2.3.41" gives 41,
        // and a plain "41" in the next row gives the same text.
        QTest::newRow("bundle 2.3.41") << "2.3.41" << QZ_SystemConfig::kEditionMain << "露维塔 V2.3(41)";
        QTest::newRow("bundle 41") << "41" << QZ_SystemConfig::kEditionMain << "露维塔 V2.3(41)";
        // This edition shows the version without the build number, though the bundle version
        // carries one.
        QTest::newRow("edition 20004") << "2.3.41" << QZ_SystemConfig::kEditionCustomer4 << "露维塔 V2.3";
    }

    void versionText()
    {
        QFETCH(QString, bundleVersion);
        QFETCH(int, edition);
        QFETCH(QString, text);
        QCOMPARE(QZ_AboutVersionText::text(QStringLiteral("露维塔"), QStringLiteral("2.3"), bundleVersion, edition), text);
    }

    void rowsPerEdition_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QStringList>("rows");
        const QStringList all{"用户协议", "联系我们", "意见反馈", "分享"};
        QTest::newRow("main") << QZ_SystemConfig::kEditionMain << all;
        // mid(0, 2) keeps the first two titles, so these editions have neither the feedback row
        // nor the share row.
        QTest::newRow("oversea 20002") << QZ_SystemConfig::kEditionOversea << all.mid(0, 2);
        QTest::newRow("oversea 20004") << QZ_SystemConfig::kEditionCustomer4 << all.mid(0, 2);
    }

    void rowsPerEdition()
    {
        QFETCH(int, edition);
        QFETCH(QStringList, rows);
        open(edition);
        QCOMPARE(mAbout->title(), QStringLiteral("关于"));
        QCOMPARE(mAbout->mTitleArr(), rows);
        QCOMPARE(mAbout->mTableview()->count(), rows.size());
        QVERIFY(mAbout->mVersionLabel()->text().startsWith(QStringLiteral("露维塔 V")));
        QVERIFY(QZ_AnalyticsService::shared().pageViews().contains("begin A"));
    }

    void complaintAddress_data()
    {
        QTest::addColumn<QVariantList>("watches");
        QTest::addColumn<QString>("tp");
        QTest::addColumn<QString>("ts");
        QTest::addColumn<QString>("imei");
        // Without watches the product and version fields carry the word "null", while the imei
        // field stays empty.
        QTest::newRow("no watch") << QVariantList{} << "null" << "null" << "";
        QTest::newRow("one watch") << QVariantList{watch("vq71", "2.1", "860000000000011")} << "vq71" << "2.1"
                                   << "860000000000011";
        QTest::newRow("two watches") << QVariantList{watch("vq71", "2.1", "860000000000011"),
                                                     watch("p3708", "3.0", "860000000000022")}
                                     << "vq71,p3708" << "2.1,3.0" << "860000000000011,860000000000022";
        // A product id of one character is not used: "tp" falls back to "null" although there is a
        // watch, and the other two fields keep its values.
        QTest::newRow("one-character product id") << QVariantList{watch("v", "2.1", "860000000000011")} << "null"
                                                  << "2.1" << "860000000000011";
        // The missing version leaves an empty place before the comma, so the entries of the three
        // lists still line up by position: vq71 has no version, p3708 has 3.0.
        QTest::newRow("watch without sVer keeps its imei")
            << QVariantList{watch("vq71", QString(), "860000000000011"), watch("p3708", "3.0", "860000000000022")}
            << "vq71,p3708" << ",3.0" << "860000000000011,860000000000022";
        // "&", "=" and "#" would end a value or start the fragment if they stood raw in the
        // address, so they must be escaped when it is built.
        QTest::newRow("separators in a value stay inside it") << QVariantList{watch("a&b=c", "1#2", "8600")}
                                                              << "a&b=c" << "1#2" << "8600";
    }

    void complaintAddress()
    {
        QFETCH(QVariantList, watches);
        QFETCH(QString, tp);
        QFETCH(QString, ts);
        QFETCH(QString, imei);
        // The base address is given as http on purpose: the result must be https, with the page
        // name appended to the base path.
        const QUrl url = QZ_ComplaintAddress::build(QStringLiteral("http://faq.test/help/"), {"iPhone 8", "16.1", "4.0.0"},
                                                    watches);
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.path(), QStringLiteral("/help/complain-mobile.html"));
        const QUrlQuery query(url);
        QStringList keys;
        for (const auto &item : query.queryItems())
            keys << item.first;
        // Compares the order of the fields too, not just their presence.
        QCOMPARE(keys, (QStringList{"os", "v", "tp", "ts", "imei"}));
        // Fully decoded, so that the comparison sees the plain text and does not depend on which
        // characters stay escaped.
        QCOMPARE(query.queryItemValue("os", QUrl::FullyDecoded), QStringLiteral("IOS_Apple_iPhone 8_16.1"));
        QCOMPARE(query.queryItemValue("v"), QStringLiteral("4.0.0"));
        QCOMPARE(query.queryItemValue("tp", QUrl::FullyDecoded), tp);
        QCOMPARE(query.queryItemValue("ts", QUrl::FullyDecoded), ts);
        QCOMPARE(query.queryItemValue("imei", QUrl::FullyDecoded), imei);
    }

    void feedbackRowOpensTheComplaintPageForTheLoggedInWatches()
    {
        open();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // Login and watches are set after the page was built, so the address has to come from the
        // data as it is when the row is selected.
        data->setMLoginSuccess(true);
        data->saveNewDeviceArray({watch("vq71", "2.1", "860000000000011"), watch("p3708", "3.0", "860000000000022")});
        mAbout->tableViewDidSelectRow(QZ_AboutViewController::FeedbackRow);
        InfoScreenFixture::settle();
        QZ_WebViewController *page = mFixture->pushedPage();
        QVERIFY(page);
        QCOMPARE(page->mWebTitle(), QStringLiteral("意见反馈"));
        const QUrl url(page->mWebUrl());
        QVERIFY(url.toString().startsWith(QZ_DeploymentConfig::shared().faqHost() + "complain-mobile.html?os=IOS_Apple_"));
        // The comma between the two ids stays readable in the query, so no decoding is asked for
        // here.
        QCOMPARE(QUrlQuery(url).queryItemValue("tp"), QStringLiteral("vq71,p3708"));
    }

    void otherRowsOpenTheirScreens()
    {
        open();
        mAbout->tableViewDidSelectRow(QZ_AboutViewController::UserProtocolRow);
        InfoScreenFixture::settle();
        QVERIFY(mFixture->pushedPage());
        QVERIFY(mFixture->pushedPage()->mWebUrl().endsWith("user_protocol.html"));
        // Back to the about page first, so that the next row pushes onto the same stack as a tap
        // would.
        mFixture->navigation()->popViewController();
        InfoScreenFixture::settle();
        mAbout->tableViewDidSelectRow(QZ_AboutViewController::ContactRow);
        InfoScreenFixture::settle();
        QVERIFY(qobject_cast<QZ_ContactUsViewController *>(mFixture->navigation()->topViewController()));
    }

    void shareRowSharesTheApplicationAndRecordsTheEvent_data()
    {
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<int>("shares");
        QTest::newRow("with the share key") << "k" << 1;
        QTest::newRow("without it: only the event") << "" << 0;
    }

    void shareRowSharesTheApplicationAndRecordsTheEvent()
    {
        QFETCH(QString, appKey);
        QFETCH(int, shares);
        open();
        QZ_SystemConfig::shareSystemConfig()->setOtherSDKAppKey(QVariantMap{{"um_appkey", appKey}});
        mAbout->tableViewDidSelectRow(QZ_AboutViewController::ShareRow);
        // The event is recorded in both rows of the table, even when no share key is there and
        // nothing is shared.
        QCOMPARE(QZ_AnalyticsService::shared().events(), QStringList{"SH"});
        QCOMPARE(QZ_ShareService::shared()->shares().size(), shares);
        // Without a share there is no first entry to read below.
        if (!shares)
            return;
        const QVariantMap share = QZ_ShareService::shared()->shares().first();
        // The deployment holds the bare host: the shared text ends with it as it is, while the
        // link needs the scheme in front.
        const QString site = "http://" + QZ_DeploymentConfig::shared().makerContact("siteHost");
        QVERIFY(share.value("text").toString().endsWith(QZ_DeploymentConfig::shared().makerContact("siteHost")));
        QCOMPARE(share.value("content").toMap().value("qzoneUrl").toString(), site);
    }
};

QZ_TEST_REGISTER(TstAboutPage)
#include "tst_aboutpage.moc"
