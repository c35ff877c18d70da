/*
 * Checks that the account registrations reach the shared screen table: the login screen it creates
 * has the expected class, and the tab bar's first tab opens on the main screen.
 */
#include "AppDelegate.h"
#include "QZTest.h"
#include "QZ_AccountScreens.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_LoginViewController.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"

#include <memory>

// The accounts feature's registrations reach the screens the shell opens.
class TstAccountScreens : public QObject {
    Q_OBJECT
private slots:
    // The table is shared, so registrations left in it would carry over into whatever test runs
    // next.
    void cleanup() { QZ_ScreenFactoryTable::shared().clear(); }

    void loginScreenAndHomeTab()
    {
        QZ_AccountScreens::registerScreens();
        std::unique_ptr<QZ_BaseViewController> login(QZ_ScreenFactoryTable::shared().createLoginScreen());
        QVERIFY(qobject_cast<QZ_LoginViewController *>(login.get()));
        AppDelegate app; // hands the tab bar its roots
        QZ_CustomTabbarViewController tabs;
        QVERIFY(qobject_cast<QZ_MainViewController *>(tabs.viewControllers().first()->topViewController()));
    }
};

QZ_TEST_REGISTER(TstAccountScreens)
#include "tst_accountscreens.moc"
