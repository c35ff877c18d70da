#include "QZ_HexText.h"

#include "CommonFunction.h"
#include "QZ_HomeSchoolLog.h"

#include <QDateTime>
#include <QDebug>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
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
} // namespace

QString QZ_HexText::subStringWithStrFromLength(const QString &text, int from, int length)
{
    if (length <= 0 || from < 0)
        return QStringLiteral("");
    const QStringList characters = userCharacters(text);
    if (qsizetype(from) + length > characters.size())
        qWarning() << "subStringWithStr: range" << from << length << "runs past" << characters.size() << "characters";
    return characters.mid(from, length).join(QString());
}

QString QZ_HexText::formatHexStr(const QString &text)
{
    QStringList characters = userCharacters(text);
    if (characters.size() % 2 == 1)
        characters.removeFirst();
    QString out;
    for (qsizetype at = characters.size() - 2; at >= 0; at -= 2)
        out += characters.at(at) + characters.at(at + 1);
    return out;
}

QString QZ_HexText::hexToInt(const QString &text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        const int digit = std::max(hexDigit(c), 0);
        if (__builtin_mul_overflow(value, qint64(16), &value) || __builtin_add_overflow(value, qint64(digit), &value)) {
            qWarning() << "hexToInt: the value does not fit 64 bits";
            return QStringLiteral("");
        }
    }
    return QString::number(value);
}

QString QZ_HexText::hexToTimeStr(const QString &text)
{
    const QString minutes = hexToInt(text);
    if (minutes.isEmpty())
        return QStringLiteral("");
    qint64 seconds = 0;
    if (__builtin_mul_overflow(minutes.toLongLong(), qint64(60), &seconds))
        return QStringLiteral("");
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    return CommonFunction::shareManager()->dateToStrByFormatByTimeZone(time, QStringLiteral("yyyy-MM-dd HH:mm:00"),
                                                       QTimeZone::systemTimeZone());
}

float QZ_HexText::hexToFloat(const QString &text)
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
    float number = 0;
    std::memcpy(&number, &bits, sizeof number);
    qCDebug(lcHomeSchool).noquote() << QString::asprintf("%x -> %f", bits, double(number));
    return number;
}

QString QZ_HexText::analysisAdvertisementDataManufacturerData(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}
