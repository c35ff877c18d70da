#include "QZ_AccountScreens.h"

#include "QZ_CustomTabbarViewController.h"
#include "QZ_LoginViewController.h"
#include "QZ_MainViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_AccountScreens::registerScreens()
{
    QZ_ScreenFactoryTable::shared().registerLoginScreen([] { return new QZ_LoginViewController; });
    QZ_CustomTabbarViewController::setTabScreenFactory(QZ_CustomTabbarViewController::HomeTab,
                                                       [] { return new QZ_MainViewController; });
}
