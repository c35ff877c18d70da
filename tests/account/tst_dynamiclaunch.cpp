/*
 * Runs the launch splash screen against a simulated service and checks what each reply leaves
 * behind. Creating the screen sends a request; the reply may rewrite the record kept in the
 * preferences and start a picture download, and the next screen created shows what that record
 * names. Tests therefore create two screens in a row to play two launches, and wait for each
 * request to end so that no late reply reaches a later test. The last test goes through the
 * application delegate and a controlled clock.
 */
#include "AppDelegate.h"
#include "OperatorServicesWorld.h"
#include "QZTest.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DeviceInfo.h"
#include "QZ_DynamicLaunchViewController.h"
#include "QZ_KeyWindow.h"
#include "QZ_Preferences.h"
#include "QZ_Timing.h"
#include "QZ_WebImageCache.h"
#include "QZ_WebImageLoader.h"
#include "TestPictures.h"

#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>
#include <memory>

namespace {
// The stored and the new version differ, so a scripted reply can either repeat the remembered
// version or replace it.
const QString kStoredVersion = QStringLiteral("20260101");
const QString kNewVersion = QStringLiteral("20270101");

// Reads the record straight from the preferences, so the tests see what was stored and not what a
// screen holds in memory.
QVariantMap storedRecord()
{
    return QZ_Preferences::standard().mapValue(QZ_DynamicLaunchViewController::kRecordKey);
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// The launch splash against the simulated TMS service: what each reply does to the remembered
// splash and to the launch after it.
class TstDynamicLaunch : public QObject {
    Q_OBJECT

    OperatorServicesWorld mWorld;
    std::unique_ptr<QWidget> mWindow;

    // The screen picks its picture ratio by the window's height, so a test that needs another
    // height calls this before it creates the screen.
    void useWindowOfHeight(int height)
    {
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, height);
        QZ_KeyWindow::setWindow(mWindow.get());
    }

    // The screen holds its request while it is under way, so a null request marks the end of it.
    // False means the time ran out first.
    static bool waitForReply(const QZ_DynamicLaunchViewController &screen)
    {
        return QTest::qWaitFor([&screen] { return !screen.httpRequest(); }, QZTest::kEventMsecs);
    }

    // An empty name gives an empty address, not the address of a nameless picture, so the "no
    // splash" rows can be compared like the others.
    QString url(const QString &pictureName)
    {
        return pictureName.isEmpty() ? QString() : mWorld.pictures().pictureUrl(pictureName);
    }

private slots:
    void initTestCase() { QVERIFY(mWorld.start()); }

    void init()
    {
        mWorld.setUp();
        useWindowOfHeight(QZ_KeyWindow::kDefaultHeight);
    }

    // The key window is cleared before the window is destroyed, so it is not left pointing at a
    // deleted widget.
    void cleanup()
    {
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
    }

    // The remembered version decides: a reply with the same version changes nothing even if it
    // names another picture, and a different version replaces the record even when it brings no
    // picture. Replies that are malformed, refused or without data leave the record as it was.
    void replyDecidesTheNextLaunchesSplash_data()
    {
        QTest::addColumn<QString>("storedPicture"); // "" for no record; else cached under this version
        QTest::addColumn<QByteArray>("reply");      // empty: the simulator's own answer
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("recordVersion");
        QTest::addColumn<QString>("recordPicture");
        QTest::addColumn<bool>("splashNext");

        const QString fresh = QLatin1String(DevServerOperatorPictures::kSplashVersion);
        QTest::newRow("first launch: record stored, picture downloaded")
            << "" << QByteArray() << "" << fresh << "splash-16x9.png" << true;
        QTest::newRow("new version with an empty fileUrl: no splash from now on")
            << "splash-4x3.png" << json({{"ret", 0}, {"data", QJsonObject{{"appVersion", kNewVersion}, {"fileUrl", ""}}}})
            << "" << kNewVersion << "" << false;
        QTest::newRow("new version without fileUrl")
            << "splash-4x3.png" << json({{"ret", 0}, {"data", QJsonObject{{"appVersion", kNewVersion}}}}) << ""
            << kNewVersion << "" << false;
        QTest::newRow("same version with another picture keeps the old")
            << "splash-4x3.png"
            << json({{"ret", 0}, {"data", QJsonObject{{"appVersion", kStoredVersion}, {"fileUrl", url("splash-16x9.png")}}}})
            << "" << kStoredVersion << "splash-4x3.png" << true;
        QTest::newRow("not JSON changes nothing")
            << "splash-4x3.png" << QByteArray("<html>busy</html>") << "not a JSON object" << kStoredVersion
            << "splash-4x3.png" << true;
        QTest::newRow("ret other than 0 changes nothing")
            << "splash-4x3.png"
            << json({{"ret", 2}, {"data", QJsonObject{{"appVersion", kNewVersion}, {"fileUrl", ""}}}}) << "ret 2"
            << kStoredVersion << "splash-4x3.png" << true;
        QTest::newRow("ret 0 without data changes nothing")
            << "splash-4x3.png" << json({{"ret", 0}}) << "" << kStoredVersion << "splash-4x3.png" << true;
    }
    void replyDecidesTheNextLaunchesSplash()
    {
        QFETCH(QString, storedPicture);
        QFETCH(QByteArray, reply);
        QFETCH(QString, warning);
        QFETCH(QString, recordVersion);
        QFETCH(QString, recordPicture);
        QFETCH(bool, splashNext);
        // The record and its picture are both in place before the screen is created, because the
        // check for a ready splash is made right after construction.
        if (!storedPicture.isEmpty()) {
            QZ_Preferences::standard().setValue(QZ_DynamicLaunchViewController::kRecordKey,
                                                QVariantMap{{"version", kStoredVersion}, {"url", url(storedPicture)}});
            QVERIFY(QZ_WebImageCache::shared().store(url(storedPicture), pngOfColour({36, 64}, Qt::darkCyan)));
        }
        if (!reply.isEmpty())
            mWorld.pictures().scriptRawReply(DevServerOperatorPictures::kSplashPath, reply);
        // Announced before the request is sent. Qt also fails the test if an announced message
        // never comes, so this checks that the warning is given.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));

        const auto launch = std::make_unique<QZ_DynamicLaunchViewController>();
        // Checked before waiting for the reply: at this point only what an earlier launch left
        // behind can count.
        QCOMPARE(launch->hasDownloadLaunchImage(), !storedPicture.isEmpty());
        QVERIFY(waitForReply(*launch));
        // The whole map is compared, so an additional key in the record would fail as well. After
        // a new version without a picture the address is stored empty, not left out.
        QCOMPARE(storedRecord(), (QVariantMap{{"version", recordVersion}, {"url", url(recordPicture)}}));
        if (splashNext) // the picture a reply names is downloaded for the next launch
            QTRY_VERIFY_WITH_TIMEOUT(QZ_WebImageLoader::isCached(url(recordPicture)), QZTest::kEventMsecs);

        // A second screen in the same process plays the next launch, reading the record and the
        // cache the first one left.
        const auto next = std::make_unique<QZ_DynamicLaunchViewController>();
        QCOMPARE(next->hasDownloadLaunchImage(), splashNext);
        QCOMPARE(next->mImgUrlStr(), url(recordPicture));
        if (splashNext)
            QTRY_VERIFY(!next->mLaunchImgview()->pixmap().isNull());
        // Its own post ends here, so the next test's records start empty.
        QVERIFY(waitForReply(*next));
    }

    // The limit lies between 480 and 481: a height of 480 still asks for 4:3, and one point more
    // asks for 16:9.
    void screenHeightChoosesTheRatio_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("ratio");
        QTest::newRow("480 points") << 480 << "4:3";
        QTest::newRow("568 points") << 568 << "16:9";
        QTest::newRow("481 points") << 481 << "16:9";
        QTest::newRow("desktop 667 points") << 667 << "16:9";
    }
    void screenHeightChoosesTheRatio()
    {
        QFETCH(int, height);
        QFETCH(QString, ratio);
        useWindowOfHeight(height);
        const QZ_DynamicLaunchViewController launch;
        QVERIFY(waitForReply(launch));
        QCOMPARE(mWorld.pictures().posts().size(), 1);
        const DevServerOperatorPictures::Post post = mWorld.pictures().posts().first();
        QCOMPARE(post.path, QStringLiteral("/drovel-tms/splash"));
        // A list of pairs, not a map, so the order of the fields in the post is checked too.
        QCOMPARE(post.fields, (QList<QPair<QString, QString>>{{"mobileType", "IOS"}, {"imageRatio", ratio}}));
    }

    // The launch learns the picture; the next launch of the same installation opens on it for
    // 3 s before the tab bar.
    void theNextLaunchOpensOnTheLearnedSplash()
    {
        // The preferences say that the application has run before, in its present version, so
        // neither a first start nor a version change affects what is shown.
        QZ_Preferences::standard().setValue("qz_everLaunched", true);
        QZ_Preferences::standard().setValue("qz_version", QZ_DeviceInfo::appShortVersion());
        AppDelegate::setRootScreens({[] { return new QZ_DynamicLaunchViewController; }, {}});
        {
            // The first delegate has no picture to show and goes straight to the tab bar. It has
            // to live until the picture is cached, since that is what the second one opens on; the
            // scope then ends it before the next launch starts.
            AppDelegate first;
            first.applicationDidFinishLaunchingWithOptions({});
            QVERIFY(qobject_cast<QZ_CustomTabbarViewController *>(first.rootViewController()));
            QTRY_VERIFY_WITH_TIMEOUT(QZ_WebImageLoader::isCached(url("splash-16x9.png")), QZTest::kEventMsecs);
        }
        AppDelegate second;
        second.applicationDidFinishLaunchingWithOptions({});
        QWidget *splash = second.rootViewController();
        QVERIFY(qobject_cast<QZ_DynamicLaunchViewController *>(splash));
        QTRY_VERIFY(!static_cast<QZ_DynamicLaunchViewController *>(splash)->mLaunchImgview()->pixmap().isNull());
        // One millisecond before the time is up the splash must still be the root, and the next
        // millisecond brings the tab bar. The clock is moved by hand, so nothing really waits.
        QZ_Timing::advance(AppDelegate::kLaunchImageMsecs - 1);
        QCOMPARE(second.rootViewController(), splash);
        QZ_Timing::advance(1);
        QVERIFY(qobject_cast<QZ_CustomTabbarViewController *>(second.rootViewController()));
    }
};

QZ_TEST_REGISTER(TstDynamicLaunch)
#include "tst_dynamiclaunch.moc"
