#pragma once

#include "QZ_SecretStore.h"

// Secrets in the desktop's keyring (Secret Service or KWallet) through QtKeychain. Never falls
// back to a plain file: where no keyring answers, a write reports failure and nothing is kept.
class QZ_KeychainSecretStore : public QZ_SecretStore {
public:
    explicit QZ_KeychainSecretStore(const QString &service = QStringLiteral("QZWatch"));

    void readSecret(const QString &key, ReadHandler onRead) override;
    void writeSecret(const QString &key, const QString &secret, WriteHandler onWritten) override;
    void removeSecret(const QString &key) override;

private:
    QString mService;
};
