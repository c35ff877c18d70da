/*
 * Picks a translated title by testing an address against an ordered list of configured substrings;
 * the first hit wins, so the order of the rules is part of the result.
 */
#include "QZ_DiscoveryPartnerTitle.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"

#include <QList>

QString QZ_DiscoveryPartnerTitle::titleForAddress(const QString &address)
{
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    // An empty health host must leave its two rules empty: "/hezuo" alone would match that path on
    // any site.
    const QString health = deployment.partnerPage(QStringLiteral("healthCooperation"));
    // "/hezuodisease" before "/hezuo": every address of the first kind also holds the second.
    const QList<std::pair<QString, const char *>> rules{
        {deployment.partnerPage(QStringLiteral("storyListening")), "听故事"},
        {deployment.partnerPage(QStringLiteral("askDoctor")), "问医生"},
        {health.isEmpty() ? QString() : health + QStringLiteral("/hezuodisease"), "健康百科"},
        {health.isEmpty() ? QString() : health + QStringLiteral("/hezuo"), "找医生"},
    };
    for (const auto &[value, title] : rules) {
        // Every text contains the empty string, so without the first test an unset rule would
        // match every address.
        if (!value.isEmpty() && address.contains(value))
            return QZ_Localizable::text(title);
    }
    return {};
}
