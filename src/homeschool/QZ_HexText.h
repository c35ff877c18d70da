#pragma once

#include <QByteArray>
#include <QString>

// The hexadecimal texts of the watch's Bluetooth records turned into numbers, times and byte
// order, and texts cut by user-perceived characters.
class QZ_HexText {
public:
    // User-perceived characters from `from`, `length` of them; those before the end when the
    // range runs past it.
    static QString subStringWithStrFromLength(const QString &text, int from, int length);
    // Character pairs from the end to the start ("A1B2C3" gives "C3B2A1"); an odd first one dropped.
    static QString formatHexStr(const QString &text);
    // Decimal text of the value (characters that are no hexadecimal digit count 0); the empty
    // text when it does not fit a signed 64-bit number.
    static QString hexToInt(const QString &text);
    // "yyyy-MM-dd HH:mm:00" of that many minutes after 1970-01-01 00:00 UTC, in the system zone.
    static QString hexToTimeStr(const QString &text);
    // The leading hexadecimal number's 32 bits as an IEEE 754 single ("3F800000" gives 1.0).
    static float hexToFloat(const QString &text);
    // Two lower-case hexadecimal digits per byte.
    static QString analysisAdvertisementDataManufacturerData(const QByteArray &bytes);
};
