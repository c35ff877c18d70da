/*
 * An overlay over the whole window that shows two pictures in turn, one tap each, and then deletes
 * itself. The static check compares two saved preferences with the running version and records the
 * guide as shown in the same call, so asking again in that version answers false.
 */
#include "QZ_HomeGuideView.h"

#include "QZ_DeviceInfo.h"
#include "QZ_Preferences.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

QZ_HomeGuideView::QZ_HomeGuideView(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("mGuideView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mGuideView { background: rgba(0, 0, 0, 150); }"));
    setGeometry(window->rect());
    mGuideImageView = new QLabel(this);
    mGuideImageView->setObjectName(QStringLiteral("mGuideImageView"));
    mGuideImageView->setAlignment(Qt::AlignCenter);
    mGuideImageView->setGeometry(rect());
    // Lets taps pass through the picture to this widget, whose mouseReleaseEvent drives the steps.
    mGuideImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    mGuideImageView->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzmain_guide_tab.png")));
}

bool QZ_HomeGuideView::appIsFirstShowMain()
{
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        return false;
    QZ_Preferences &prefs = QZ_Preferences::standard();
    const QString version = QZ_DeviceInfo::appShortVersion();
    // Both must hold: after an update the flag is still true but the saved version differs, so the
    // guide is due again.
    if (prefs.boolValue(QStringLiteral("qz_everLaunchedMain")) && prefs.stringValue(QStringLiteral("qz_version")) == version)
        return false;
    markShown();
    return true;
}

void QZ_HomeGuideView::markShown()
{
    QZ_Preferences &prefs = QZ_Preferences::standard();
    prefs.setValue(QStringLiteral("qz_everLaunchedMain"), true);
    prefs.setValue(QStringLiteral("qz_version"), QZ_DeviceInfo::appShortVersion());
}

void QZ_HomeGuideView::mouseReleaseEvent(QMouseEvent *)
{
    guideAction();
}

void QZ_HomeGuideView::guideAction()
{
    if (mGuideStep_ == TabPicture) {
        mGuideImageView->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzmain_guide_check.png")));
        mGuideStep_ = CheckPicture;
        return;
    }
    mGuideStep_ = Closed;
    hide();
    // Deferred, since this runs inside the widget's own mouse event.
    deleteLater();
}
