/*
 * Keeps one process-wide table from class name to factory, with each access to it under one lock.
 */
#include "JceClassRegistry.h"

#include "JceObject.h"

#include <QHash>
#include <QMutex>

namespace {
struct Registry {
    QMutex lock;
    QHash<QString, JceClassRegistry::Factory> factories;
};

Registry &registry()
{
    // Built on first use, so it is ready even for registrations made during static initialisation.
    static Registry instance;
    return instance;
}
} // namespace

void JceClassRegistry::registerClass(const QString &className, Factory factory)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    // The first registration of a name stays; later ones are ignored.
    if (!r.factories.contains(className))
        r.factories.insert(className, std::move(factory));
}

bool JceClassRegistry::isRegistered(const QString &className)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    return r.factories.contains(className);
}

std::unique_ptr<JceObject> JceClassRegistry::create(const QString &className)
{
    Registry &r = registry();
    Factory factory;
    {
        QMutexLocker locker(&r.lock);
        // Copied out so that the factory runs unlocked and may itself use the registry. An unknown
        // name gives an empty function, hence null.
        factory = r.factories.value(className);
    }
    return factory ? factory() : nullptr;
}
