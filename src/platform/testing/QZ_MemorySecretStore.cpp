/*
 * Serves secrets from a hash and runs each handler inside the call itself; while the store is
 * unavailable, reads report not found and writes are dropped, yet removal still works.
 */
#include "QZ_MemorySecretStore.h"

void QZ_MemorySecretStore::readSecret(const QString &key, ReadHandler onRead)
{
    const bool found = mAvailable && mSecrets.contains(key);
    if (onRead)
        onRead(found, found ? mSecrets.value(key) : QString());
}

void QZ_MemorySecretStore::writeSecret(const QString &key, const QString &secret, WriteHandler onWritten)
{
    if (mAvailable)
        mSecrets.insert(key, secret);
    if (onWritten)
        onWritten(mAvailable);
}

void QZ_MemorySecretStore::removeSecret(const QString &key)
{
    mSecrets.remove(key);
}
