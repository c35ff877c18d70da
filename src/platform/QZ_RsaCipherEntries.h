#pragma once

#include <QByteArray>

// The RSA entries of the cipher library (qz_tripledes beside qzwatch).
// "qz_rsaPublicKeyOfCertificate": the RSA public key (SubjectPublicKeyInfo, DER) of a certificate
// given in DER; a null array when the bytes are no certificate or its key is not RSA.
using QZ_RsaPublicKeyEntry = QByteArray (*)(const QByteArray &certificateDer);
// "qz_rsaEncryptPkcs1": the plain bytes cut into chunks of (block size - 11) bytes, each encrypted
// with PKCS#1 v1.5 padding into one block, the blocks joined in order; a null array when the key
// does not read or a chunk fails.
using QZ_RsaEncryptEntry = QByteArray (*)(const QByteArray &publicKeyDer, const QByteArray &plain);
