#pragma once

#include "QZ_SecretStore.h"

#include <QHash>

// Secrets in memory, answered at once: the test double. A store can be told to refuse writes, as
// a machine without a keyring does.
class QZ_MemorySecretStore : public QZ_SecretStore {
public:
    void readSecret(const QString &key, ReadHandler onRead) override;
    void writeSecret(const QString &key, const QString &secret, WriteHandler onWritten) override;
    void removeSecret(const QString &key) override;

    void setAvailable(bool available) { mAvailable = available; }
    bool contains(const QString &key) const { return mSecrets.contains(key); }
    QString secret(const QString &key) const { return mSecrets.value(key); }
    void clear() { mSecrets.clear(); }

private:
    QHash<QString, QString> mSecrets;
    bool mAvailable = true;
};
