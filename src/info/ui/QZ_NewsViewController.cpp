/*
 * Loads the news page into the tab's web view and decides on each appearance whether it is still
 * fresh. The finished-load callback sets the flag and time that viewWillAppear tests, while a long
 * pull reloads without regard to age.
 */
#include "QZ_NewsViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_Clock.h"
#include "QZ_Localizable.h"
#include "QZ_NewsWebHost.h"
#include "QZ_Reachability.h"

namespace {
const QString kNewsPageCode = QStringLiteral("Z");
constexpr int kArticleShowType = 2; // with the share button
} // namespace

QZ_NewsViewController::QZ_NewsViewController(QWidget *parent) : QZ_InfoTabWebScreen(parent)
{
    setObjectName(QStringLiteral("QZ_NewsViewController"));
}

void QZ_NewsViewController::viewDidLoad()
{
    QZ_InfoTabWebScreen::viewDidLoad();
    isLoadSuccess_ = false;
    mWebUrlStr_ = QZ_NewsWebHost::pageUrl(QStringLiteral("newList.html"));
    lastLoadTime_ = QZ_Clock::now();
}

void QZ_NewsViewController::viewWillAppear()
{
    QZ_InfoTabWebScreen::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(kNewsPageCode);
    // After a load finished at 12:00:00, an appearance at 12:30:00 (1800 s) keeps the page and one
    // at 12:30:01 loads it.
    if (isLoadSuccess_ && lastLoadTime_.secsTo(QZ_Clock::now()) <= kReloadAfterSecs)
        return;
    loadWhenReachable(mWebUrlStr_);
}

void QZ_NewsViewController::viewDidDisappear()
{
    QZ_InfoTabWebScreen::viewDidDisappear();
    QZ_AnalyticsService::shared().endLogPageView(kNewsPageCode);
}

QString QZ_NewsViewController::linkTitle(const QUrl &) const
{
    return QZ_Localizable::text("资讯详情");
}

int QZ_NewsViewController::linkShowType() const
{
    return kArticleShowType;
}

void QZ_NewsViewController::webViewDidFinishLoad()
{
    QZ_InfoTabWebScreen::webViewDidFinishLoad();
    isLoadSuccess_ = true;
    lastLoadTime_ = QZ_Clock::now();
}

void QZ_NewsViewController::webViewDidPullDown(qreal points)
{
    // Falling back to 100 points or less arms the next answer. For distances 60, 101, 140 only 101
    // acts.
    if (points <= kPullReloadPoints) {
        mPullAnswered = false;
        return;
    }
    // A pull reports its growing distance: it is answered once, by a reload or the alert.
    if (mPullAnswered || mNetHud() || !mShowWebView())
        return;
    // Set after the busy test, so a pull held through a running load can still be answered once
    // that load ends.
    mPullAnswered = true;
    if (!QZ_Reachability::shared()->isReachable()) {
        showNetworkAlert();
        return;
    }
    mShowWebView()->reload();
}
