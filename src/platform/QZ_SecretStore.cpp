/*
 * Returns the installed store, else the default one, which the first instance() call constructs in
 * either case.
 */
#include "QZ_SecretStore.h"

#include "QZ_OnDemandSecretStore.h"

namespace {
QZ_SecretStore *gInstalledStore = nullptr;
}

QZ_SecretStore &QZ_SecretStore::instance()
{
    static QZ_OnDemandSecretStore keychain;
    return gInstalledStore ? *gInstalledStore : keychain;
}

void QZ_SecretStore::setInstance(QZ_SecretStore *store)
{
    gInstalledStore = store;
}
