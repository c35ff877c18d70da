/*
 * Gives a web page screen a fixed title and an optional link on the bar.
 */
#include "BTMachineWebviewController.h"

#include "QZ_Localizable.h"

#include <QPushButton>

BTMachineWebviewController::BTMachineWebviewController(QWidget *parent) : BTJavascriptViewController(parent) {}

void BTMachineWebviewController::viewWillAppear()
{
    BTJavascriptViewController::viewWillAppear();
    // The toy's own name, whatever the opener called the page.
    setNavBarTitle(QStringLiteral("vaz"));
    // Read when the page appears, so setIsHideLink() has to be called before that to keep the link
    // off.
    if (!mIsHideLink) {
        QPushButton *link = setRightButtonWithTitle(QZ_Localizable::text("先去体验"), [this] { clickVedeVeve(); });
        link->setObjectName(QStringLiteral("BTExperienceLink"));
    }
}
