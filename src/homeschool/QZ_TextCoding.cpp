/*
 * Converts texts to and from percent escapes and Base64, and hands MD5 digests to QZ_HttpEngine.
 * Base64 encoding uses Qt's own encoder, while decoding runs through a hand-written loop and
 * lookup table that decide which input is refused. The functions keep no state between calls
 * beyond that constant table.
 */
#include "QZ_TextCoding.h"

#include "QZ_HttpEngine.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {
// Escaped besides what a URL does not allow: every reserved and unsafe character, "~" included.
const QByteArray kUnescaped = QByteArrayLiteral("-_.");

// The Base64 alphabet's value of each byte; -1 for those outside it.
const std::array<int, 256> &base64Table()
{
    static const std::array<int, 256> table = [] {
        std::array<int, 256> values;
        values.fill(-1);
        const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            values[size_t(uchar(alphabet[i]))] = i;
        return values;
    }();
    return table;
}
} // namespace

QString QZ_TextCoding::encodeURLEncoding(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return QStringLiteral("");
    return QString::fromLatin1(bytes.toPercentEncoding(kUnescaped, QByteArrayLiteral("~")));
}

QString QZ_TextCoding::decodeURLEncoding(const QString &text, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding);
    // Escapes become bytes before the charset is applied, since one character may span several:
    // "%C3%A9" in UTF-8 is one letter.
    const QString decoded = decoder.decode(QByteArray::fromPercentEncoding(text.toUtf8()));
    return decoder.hasError() ? QStringLiteral("") : decoded;
}

QString QZ_TextCoding::base64StringFromText(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString QZ_TextCoding::textFromBase64String(const QString &base64)
{
    // A refused input arrives as a null array and so becomes a null text, distinct from an empty
    // one.
    return QString::fromUtf8(dataWithBase64EncodedString(base64));
}

QString QZ_TextCoding::base64EncodedStringFrom(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray QZ_TextCoding::dataWithBase64EncodedString(const QString &text)
{
    if (text.isNull())
        return {};
    const std::array<int, 256> &table = base64Table();
    // Starts empty but not null, because null marks refused input.
    QByteArray out("");
    quint32 group = 0;
    int held = 0;
    for (const char c : text.toUtf8()) {
        if (c == '=' || QChar::isSpace(uchar(c)))
            continue;
        // Without the uchar cast, a byte above 127 could give a negative char and index outside
        // the table.
        const int value = table[size_t(uchar(c))];
        if (value < 0)
            return {};
        group = (group << 6) | quint32(value);
        if (++held == 4) {
            out.append(char(group >> 16)).append(char(group >> 8)).append(char(group));
            group = 0;
            held = 0;
        }
    }
    // One character carries only 6 bits, too few for a byte.
    if (held == 1)
        return {};
    // Of 12 bits the low 4 are dropped: "TQ" gives 1232, and 1232 >> 4 is 77, "M".
    if (held == 2)
        out.append(char(group >> 4));
    if (held == 3)
        out.append(char(group >> 10)).append(char(group >> 2));
    return out;
}

QString QZ_TextCoding::strToMD5(const QString &text)
{
    return text.isNull() ? QString() : QZ_HttpEngine::QZ_MD5(text);
}
