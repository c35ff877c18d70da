/*
 * Passes secret reads, writes and removals to a keyring that keyring() creates at the first of
 * them and keeps. When there is none, reads and writes report failure through their handlers, and
 * a removal does nothing.
 */
#include "QZ_OnDemandSecretStore.h"

#include "QZ_ModuleLibrary.h"

#include <QDebug>

namespace {
// The one entry point the keyring library exports.
using KeyringEntry = QZ_SecretStore *(*)(const QString &service);
} // namespace

QZ_OnDemandSecretStore::QZ_OnDemandSecretStore(const QString &service)
    : mService(service)
{
}

QZ_OnDemandSecretStore::~QZ_OnDemandSecretStore() = default;

QZ_SecretStore *QZ_OnDemandSecretStore::keyring()
{
    if (!mKeyring) {
        const auto entry = reinterpret_cast<KeyringEntry>(QZ_ModuleLibrary::resolve(
            QStringLiteral("qz_keychain"), QStringLiteral(QZ_KEYCHAIN_BUILD_PATH), "qz_createSecretStore"));
        // The failure is not remembered: mKeyring stays null, so each later call tries the library
        // again and warns again.
        if (!entry) {
            qWarning("no keyring library: secrets are neither read nor kept");
            return nullptr;
        }
        mKeyring.reset(entry(mService));
    }
    return mKeyring.get();
}

void QZ_OnDemandSecretStore::readSecret(const QString &key, ReadHandler onRead)
{
    // Without a keyring the handler runs before this call returns, so callers must be ready for an
    // immediate answer.
    if (QZ_SecretStore *store = keyring())
        store->readSecret(key, std::move(onRead));
    else if (onRead)
        onRead(false, QString());
}

void QZ_OnDemandSecretStore::writeSecret(const QString &key, const QString &secret, WriteHandler onWritten)
{
    if (QZ_SecretStore *store = keyring())
        store->writeSecret(key, secret, std::move(onWritten));
    else if (onWritten)
        onWritten(false);
}

void QZ_OnDemandSecretStore::removeSecret(const QString &key)
{
    if (QZ_SecretStore *store = keyring())
        store->removeSecret(key);
}
