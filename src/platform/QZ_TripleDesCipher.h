#pragma once

#include <QByteArray>

// The entry "qz_tripleDesCipher" of the cipher library (qz_tripledes beside qzwatch): Triple DES, EDE with a 24-byte
// key, ECB, PKCS#7 padding. Returns the output, or a null array when the cipher fails (a bad
// length or padding when decrypting).
using QZ_TripleDesCipherEntry = QByteArray (*)(const QByteArray &input, const QByteArray &key24, bool encrypting);
