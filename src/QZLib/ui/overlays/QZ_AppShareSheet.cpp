/*
 * Gathers the application's share text, link and platforms and hands them to the share service in
 * one call. The preconditions are checked first, so a refusal returns before any content is built.
 */
#include "QZ_AppShareSheet.h"

#include "QZ_CommonViewMethod.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_SystemConfig.h"

bool QZ_AppShareSheet::present(QObject *presenter, QZ_ShareService::ShareCompletion completion)
{
    const QString appKey = QZ_SystemConfig::shareSystemConfig()->getUmengAppKey();
    const std::optional<QStringList> platforms = QZ_CommonViewMethod::getSharePlatformArray();
    // The platform list is optional: both an absent and an empty list refuse here, which makes the
    // later dereference valid. The completion is not called on this path.
    if (appKey.isEmpty() || !platforms || platforms->isEmpty())
        return false;
    const QString siteHost = QZ_DeploymentConfig::shared().makerContact(QStringLiteral("siteHost"));
    const QString site = QStringLiteral("http://") + siteHost;
    const QString product = QZ_Localizable::text("露维塔");
    const QString text = QZ_Localizable::text("发现一款神器的应用哦！能够随时知道孩子在哪儿！还能免费赢取尼博斯专属定制4W元儿童安全保险，更多详情请查看")
                         + siteHost;
    // The timeline title ends with the bare host, while the URL entries carry the http scheme.
    const QVariantMap content{
        {QStringLiteral("title"), product},
        {QStringLiteral("wechatMessageType"), 0},
        {QStringLiteral("qqMessageType"), 0},
        {QStringLiteral("wechatSessionUrl"), site},
        {QStringLiteral("wechatTimelineUrl"), site},
        {QStringLiteral("qqUrl"), site},
        {QStringLiteral("qzoneUrl"), site},
        {QStringLiteral("wechatTimelineTitle"), text},
        {QStringLiteral("sinaText"), QStringLiteral("%1 %2 %3").arg(product, text, site)},
    };
    QZ_ShareService::shared()->presentSnsIconSheetView(presenter, appKey, text, QStringLiteral("icon.png"), *platforms, content,
                                                       std::move(completion));
    // True means the request was handed to the service, not that anything was shared.
    return true;
}
