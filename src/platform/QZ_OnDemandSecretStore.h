#pragma once

#include "QZ_SecretStore.h"

#include <memory>

// The desktop's keyring through the keyring library (qz_keychain beside qzwatch), loaded with the
// first secret read, written or removed so that start-up never pays for QtKeychain. Without the
// library nothing is found and nothing is kept.
class QZ_OnDemandSecretStore : public QZ_SecretStore {
public:
    explicit QZ_OnDemandSecretStore(const QString &service = QStringLiteral("QZWatch"));
    ~QZ_OnDemandSecretStore() override;

    void readSecret(const QString &key, ReadHandler onRead) override;
    void writeSecret(const QString &key, const QString &secret, WriteHandler onWritten) override;
    void removeSecret(const QString &key) override;

private:
    QZ_SecretStore *keyring();

    QString mService;
    std::unique_ptr<QZ_SecretStore> mKeyring;
};
