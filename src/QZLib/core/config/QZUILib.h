#pragma once

#include <QVariantMap>

// The outside services' keys for the running bundle.
class QZUILib {
public:
    // The deployment's keys of the running bundle's role (the keys every bundle gets, plus the
    // known bundles' own); empty when there would be none.
    static QVariantMap combineAllAppKeys();
};
