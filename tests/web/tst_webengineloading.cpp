/*
 * Asks the process which libraries it has mapped, once with the login screen shown and once after
 * a page screen is pushed, and holds the factory's own answer against that.
 */
#include "QZTest.h"
#include "MappedLibraries.h"
#include "QZTestWorld.h"
#include "QZ_AccountScreens.h"
#include "QZ_WebViewFactory.h"
#include "WebScreenFixture.h"

// Start-up never pays for the web engine: the login screen comes without it, the first page
// screen brings it.
class TestWebEngineLoading : public QObject {
    Q_OBJECT
private slots:
    void engineComesWithTheFirstPage()
    {
        QZTestWorld::reset();
        QZ_AccountScreens::registerScreens();
        WebScreenFixture fixture;
        QZ_BaseViewController *login = QZ_ScreenFactoryTable::shared().createLoginScreen();
        QVERIFY(login);
        fixture.navigation()->pushViewController(login);
        fixture.settle();
        QVERIFY(login->isVisible());
        // Holds only while nothing earlier in this process has made an engine view.
        QVERIFY(!isLibraryMapped("libQt6WebEngineCore"));
        QVERIFY(!QZ_WebViewFactory::isEngineLoaded());

        // Nothing has to answer at this address: making the view is enough.
        auto *page = fixture.push({QStringLiteral("http://127.0.0.1:9/"), {}, 0, {}});
        QVERIFY(page->mWebview());
        QVERIFY(QZ_WebViewFactory::isEngineLoaded());
        QVERIFY(isLibraryMapped("libQt6WebEngineCore"));
    }
};

QZ_TEST_REGISTER(TestWebEngineLoading)
#include "tst_webengineloading.moc"
