#pragma once

#include <QString>

// What a scanned QR text carries: the family binding code after "c=" (the landing address of a
// family QR code, or a bare "c=" text), or a second-family watch's IMEI after "i=". A text without
// the key is taken whole.
namespace QZ_ScanCodeText {
// Longer values are no code of ours: refused before anything is sent.
constexpr int kMaxValueLength = 256;

// The value of key ("c=" or "i=") in the trimmed text: the first "&" piece after the last "?"
// that holds the key (else the last piece), after its last "="; the whole trimmed text when that
// is empty. Empty only for a blank text.
QString valueOf(const QString &text, const QString &key);
} // namespace QZ_ScanCodeText
