#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>

// Texts coded for the web services: percent escapes in a chosen encoding, Base64 and the MD5 digest.
class QZ_TextCoding {
public:
    // Percent escapes of everything but letters, digits, "-", "_" and "."; the empty text when the
    // text does not convert to the encoding.
    static QString encodeURLEncoding(const QString &text, QStringConverter::Encoding encoding);
    static QString decodeURLEncoding(const QString &text, QStringConverter::Encoding encoding);

    // 32 lower-case hexadecimal digits of the UTF-8 bytes; a null text for a null text.
    static QString strToMD5(const QString &text);
    static QString base64StringFromText(const QString &text);
    static QString textFromBase64String(const QString &base64);
    static QString base64EncodedStringFrom(const QByteArray &bytes);
    // Standard alphabet; blanks and "=" skipped wherever they stand. A null array for a null
    // text, a character outside the alphabet or a lone last character.
    static QByteArray dataWithBase64EncodedString(const QString &text);
};
