#pragma once

#include <QString>
#include <functional>

// Where secrets (the saved login password) live, never in the preferences. Answers may come later
// on the main loop (a system keyring) or at once (the in-memory store of the tests).
class QZ_SecretStore {
public:
    // found is false when nothing is stored under the key or no keyring answered.
    using ReadHandler = std::function<void(bool found, const QString &secret)>;
    // stored is false when no keyring took the secret; nothing is kept then.
    using WriteHandler = std::function<void(bool stored)>;

    virtual ~QZ_SecretStore() = default;

    virtual void readSecret(const QString &key, ReadHandler onRead) = 0;
    virtual void writeSecret(const QString &key, const QString &secret, WriteHandler onWritten) = 0;
    virtual void removeSecret(const QString &key) = 0;

    // The process-wide store: the system keyring unless another one is installed.
    static QZ_SecretStore &instance();
    // Installs a store (not owned); nullptr returns to the system keyring.
    static void setInstance(QZ_SecretStore *store);
};
