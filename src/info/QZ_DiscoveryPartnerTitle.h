#pragma once

#include <QString>

// The title a partner link of the discovery page opens under: the first partner rule whose value
// the address contains ("听故事" the story-listening site with its scheme and closing "/", "问医生"
// the ask-a-doctor host, "健康百科" the health host + "/hezuodisease", "找医生" the health host +
// "/hezuo"); empty for any other address, so the page shows its own title. The values are the
// deployment's "partnerPages"; a rule without a value matches nothing.
class QZ_DiscoveryPartnerTitle {
public:
    static QString titleForAddress(const QString &address);
};
