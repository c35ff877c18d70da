#include "QZ_SecretStore.h"

#include "QZ_OnDemandSecretStore.h"

namespace {
QZ_SecretStore *gInstalled = nullptr;
}

QZ_SecretStore &QZ_SecretStore::instance()
{
    static QZ_OnDemandSecretStore keychain;
    return gInstalled ? *gInstalled : keychain;
}

void QZ_SecretStore::setInstance(QZ_SecretStore *store)
{
    gInstalled = store;
}
