#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AccountScreens.h"
#include "QZ_WebViewFactory.h"
#include "WebScreenFixture.h"

#include <QFile>

namespace {
bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}
} // namespace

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
        QVERIFY(!webEngineMapped());
        QVERIFY(!QZ_WebViewFactory::isEngineLoaded());

        auto *page = fixture.push({QStringLiteral("http://127.0.0.1:9/"), {}, 0, {}});
        QVERIFY(page->mWebview());
        QVERIFY(QZ_WebViewFactory::isEngineLoaded());
        QVERIFY(webEngineMapped());
    }
};

QZ_TEST_REGISTER(TestWebEngineLoading)
#include "tst_webengineloading.moc"
