#pragma once

#include <QString>
#include <QVariant>

// The story module's settings, unprefixed in the application's preferences store; every write is
// flushed at once. A null value (and 0 through setDouble) is not written.
class BTUserDefaults {
public:
    static void setValue(const QVariant &value, const QString &key);
    static void setInteger(qint64 value, const QString &key);
    static void setBool(bool value, const QString &key);
    static void setString(const QString &value, const QString &key);
    static void setDouble(double value, const QString &key);

    static QVariant valueForKey(const QString &key);
    static qint64 integerForKey(const QString &key);
    static bool boolForKey(const QString &key);
    static QString stringForKey(const QString &key);
    static QVariant dateForKey(const QString &key);
    static void deleteKey(const QString &key);

    // The module serves one server level.
    static int currentServerLevel() { return 0; }
    static void setCurrentServerLevel(int level) { Q_UNUSED(level) }
};
