// CommonFunction's operations on texts and bytes: URL and Base64 coding, hexadecimal conversions.
#include "CommonFunction.h"

#include <QDebug>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {
// Escaped besides what a URL does not allow: every reserved and unsafe character, "~" included.
const QByteArray kUnescaped = QByteArrayLiteral("-_.");

// Gives 0 to 15, or -1 for any other character. The callers differ on -1: hexToInt counts it as 0,
// hexToFloat stops there.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Splits by grapheme, so a surrogate pair or a letter with combining marks stays one entry and is
// never cut in half.
QStringList userCharacters(const QString &text)
{
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    while (finder.toNextBoundary() >= 0) {
        characters << text.mid(from, finder.position() - from);
        from = finder.position();
    }
    return characters;
}

// The Base64 alphabet's value of each byte; -1 for those outside it.
const std::array<int, 256> &base64Table()
{
    // Built once, on first use. The index goes through uchar because a plain char may be negative.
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

QString CommonFunction::encodeURLEncoding(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    const QByteArray bytes = encoder.encode(text);
    // The error state is known only after encoding; a text the target encoding cannot hold gives
    // an empty result, not a partial one.
    if (encoder.hasError())
        return QStringLiteral("");
    // In UTF-8 "a b~" becomes "a%20b%7E"; Qt would leave "~" alone if it were not named here.
    return QString::fromLatin1(bytes.toPercentEncoding(kUnescaped, QByteArrayLiteral("~")));
}

QString CommonFunction::decodeURLEncoding(const QString &text, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding);
    // Storing the result in a QString is what runs the decoding, so it has to happen before
    // hasError() is asked. A "+" stays a "+" and does not become a space.
    const QString decoded = decoder.decode(QByteArray::fromPercentEncoding(text.toUtf8()));
    return decoder.hasError() ? QStringLiteral("") : decoded;
}

QString CommonFunction::base64StringFromText(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString CommonFunction::textFromBase64String(const QString &base64)
{
    return QString::fromUtf8(dataWithBase64EncodedString(base64));
}

QString CommonFunction::base64EncodedStringFrom(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray CommonFunction::dataWithBase64EncodedString(const QString &text)
{
    if (text.isNull())
        return {};
    const std::array<int, 256> &table = base64Table();
    // Starts empty but not null, so an empty text gives an empty array while a null or refused
    // text gives a null one.
    QByteArray out("");
    quint32 group = 0;
    int held = 0;
    for (const char c : text.toUtf8()) {
        // Padding and white space are skipped wherever they stand, so wrapped or unpadded input
        // decodes too; any other foreign byte refuses the whole text.
        if (c == '=' || QChar::isSpace(uchar(c)))
            continue;
        const int value = table[size_t(uchar(c))];
        if (value < 0)
            return {};
        // Each character adds 6 bits, and four make three bytes: "TWFu" has the values 19, 22, 5
        // and 46, giving 0x4D616E, "Man".
        group = (group << 6) | quint32(value);
        if (++held == 4) {
            out.append(char(group >> 16)).append(char(group >> 8)).append(char(group));
            group = 0;
            held = 0;
        }
    }
    // A single leftover character carries 6 bits, too few for a byte, so the text is refused.
    if (held == 1)
        return {};
    // Two leftovers hold 12 bits, of which the low 4 are filler: "TQ" gives 1232, and 1232 >> 4 is
    // 77, "M".
    if (held == 2)
        out.append(char(group >> 4));
    // Three leftovers hold 18 bits, two bytes and 2 bits of filler: "TWE" gives "Ma".
    if (held == 3)
        out.append(char(group >> 10)).append(char(group >> 2));
    return out;
}

QString CommonFunction::subStringWithStrFromLength(const QString &text, int from, int length)
{
    if (length <= 0 || from < 0)
        return QStringLiteral("");
    const QStringList characters = userCharacters(text);
    // A range past the end is only logged; mid() below then returns the characters that exist.
    if (qsizetype(from) + length > characters.size())
        qWarning() << "subStringWithStr: range" << from << length << "runs past" << characters.size() << "characters";
    return characters.mid(from, length).join(QString());
}

QString CommonFunction::formatHexStr(const QString &text)
{
    QStringList characters = userCharacters(text);
    // Pairs need an even count, so an odd text loses its first character.
    if (characters.size() % 2 == 1)
        characters.removeFirst();
    QString out;
    // Walks the pairs from the back, reversing the byte order: "A1B2C3" becomes "C3B2A1".
    for (qsizetype at = characters.size() - 2; at >= 0; at -= 2)
        out += characters.at(at) + characters.at(at + 1);
    return out;
}

QString CommonFunction::hexToInt(const QString &text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        // A character that is no hex digit counts as 0 but still takes a place, so "1G" gives 16.
        // An empty text gives "0".
        const int digit = std::max(hexDigit(c), 0);
        if (__builtin_mul_overflow(value, qint64(16), &value) || __builtin_add_overflow(value, qint64(digit), &value)) {
            qWarning() << "hexToInt: the value does not fit 64 bits";
            return QStringLiteral("");
        }
    }
    return QString::number(value);
}

QString CommonFunction::hexToTimeStr(const QString &text)
{
    const QString minutes = hexToInt(text);
    // hexToInt returns an empty text only on overflow.
    if (minutes.isEmpty())
        return QStringLiteral("");
    qint64 seconds = 0;
    if (__builtin_mul_overflow(minutes.toLongLong(), qint64(60), &seconds))
        return QStringLiteral("");
    // The number counts minutes since the epoch: "3C" is 60, so 3600 seconds, 01:00 UTC on the
    // first day. Formatting it also leaves this format and the system zone on the shared
    // formatter.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    return shareManager()->dateToStrByFormatByTimeZone(time, QStringLiteral("yyyy-MM-dd HH:mm:00"),
                                                       QTimeZone::systemTimeZone());
}

float CommonFunction::hexToFloat(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    quint64 value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        // Past 32 bits the value stays at the largest one.
        value = std::min<quint64>(value * 16 + quint64(digit), std::numeric_limits<quint32>::max());
    }
    const auto bits = quint32(value);
    // The bits are copied, not converted as a number: "3F800000" gives 1.0, where a cast would
    // give 1065353216.
    float number = 0;
    std::memcpy(&number, &bits, sizeof number);
    qDebug().noquote() << QString::asprintf("%x -> %f", bits, double(number));
    return number;
}

QString CommonFunction::analysisAdvertisementDataManufacturerData(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}
