#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Reading server records whose values may come as numbers, texts or JSON nulls.
class QZ_SafeAccess {
public:
    // The value for the key: a null becomes an empty text and a number its decimal text; any
    // other value (or a missing one) is returned as it is.
    static QVariant fitObjectForKey(const QVariantMap &record, const QString &key);
};
