/*
 * Looks each RSA function up by name in the cipher library and forwards the arguments to it. An
 * empty key or certificate returns before the library is touched, while an empty plain text is
 * passed on.
 */
#include "QZ_RsaEncryption.h"

#include "QZ_ModuleLibrary.h"
#include "QZ_RsaCipherEntries.h"

namespace {
// Entry must be the exact function-pointer type exported under name, because the cast checks
// nothing.
template <typename Entry>
Entry cipherEntry(const char *name)
{
    // The cipher library is loaded with the first use; without it nothing is encrypted.
    return reinterpret_cast<Entry>(
        QZ_ModuleLibrary::resolve(QStringLiteral("qz_tripledes"), QStringLiteral(QZ_TRIPLEDES_BUILD_PATH), name));
}
} // namespace

QByteArray QZ_RsaEncryption::publicKeyOfCertificate(const QByteArray &certificateDer)
{
    if (certificateDer.isEmpty())
        return {};
    const auto entry = cipherEntry<QZ_RsaPublicKeyEntry>("qz_rsaPublicKeyOfCertificate");
    return entry ? entry(certificateDer) : QByteArray();
}

QByteArray QZ_RsaEncryption::encrypt(const QByteArray &publicKeyDer, const QByteArray &plain)
{
    if (publicKeyDer.isEmpty())
        return {};
    const auto entry = cipherEntry<QZ_RsaEncryptEntry>("qz_rsaEncryptPkcs1");
    return entry ? entry(publicKeyDer, plain) : QByteArray();
}
