#pragma once

#include <QString>

#include <functional>
#include <memory>

class JceObject;

// Record classes by name, so that element descriptors can name them. A record class registers the
// classes its fields name before its first use.
class JceClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<JceObject>()>;

    static void registerClass(const QString &className, Factory factory);
    template <typename Record>
    static void registerClass()
    {
        registerClass(Record::className(), [] { return std::make_unique<Record>(); });
    }
    static bool isRegistered(const QString &className);
    // A new record of the class with its defaults; none for a name not registered.
    static std::unique_ptr<JceObject> create(const QString &className);
};
