/*
 * Reads typed values out of loosely typed dictionaries, cleans up text, and turns moments into
 * stamps and strings. The dictionary readers check the stored type and fall back to a default
 * instead of converting, and the integer and double readers for variant maps share one test of
 * what counts as a number. The current time comes from QZ_Clock, and the day stamps are that time,
 * shifted where needed, cut down to a whole day.
 */
#include "BTCategories.h"

#include "QZ_Clock.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace BTCategories {
namespace {
// Goes by the stored type alone, so the text "12" is not a number.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// A number's whole value; what does not fit in 64 bits is none.
qint64 wholeValue(const QVariant &number)
{
    if (number.typeId() == QMetaType::Double || number.typeId() == QMetaType::Float) {
        const double value = number.toDouble();
        // The bounds stay inside the 64-bit range, which ends near 9.22e18, because converting a
        // double beyond it is undefined. The cast drops the fraction toward zero: 2.9 gives 2 and
        // -2.9 gives -2.
        return std::isfinite(value) && value >= -9.0e18 && value <= 9.0e18 ? qint64(value) : 0;
    }
    if (number.typeId() == QMetaType::ULongLong || number.typeId() == QMetaType::ULong) {
        const quint64 value = number.toULongLong();
        return value <= quint64(std::numeric_limits<qint64>::max()) ? qint64(value) : 0;
    }
    return number.toLongLong();
}

// Collects the numbers in order and skips whatever lies between them: "{{1, 2}, {3.5, -4e1}}"
// gives 1, 2, 3.5 and -40. A minus directly before a digit is read as a sign, so "3-4" gives 3 and
// -4.
QList<double> numbersIn(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    QList<double> numbers;
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers << it.next().captured(0).toDouble();
    return numbers;
}

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kMomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Cuts to a multiple of 86400, which is midnight in UTC whatever the local time zone: 100000 gives
// 86400.
quint32 dayFloor(qint64 seconds)
{
    return quint32(seconds - seconds % 86400);
}
} // namespace

QVariant valueForKeyWithClass(const QVariantMap &map, const QString &key, QMetaType type, const QVariant &defaultValue)
{
    const QVariant value = map.value(key);
    // The types must match exactly: a stored int is not handed out when a double is asked for.
    return value.metaType() == type ? value : defaultValue;
}

QString stringForKey(const QVariantMap &map, const QString &key, const QString &defaultValue)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : defaultValue;
}

QVariant numberForKey(const QVariantMap &map, const QString &key, const QVariant &defaultValue)
{
    const QVariant value = map.value(key);
    return isNumber(value) ? value : defaultValue;
}

QVariantMap dictionaryForKey(const QVariantMap &map, const QString &key, const QVariantMap &defaultValue)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : defaultValue;
}

QVariantList arrayForKey(const QVariantMap &map, const QString &key, const QVariantList &defaultValue)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : defaultValue;
}

qint64 integerForKey(const QVariantMap &map, const QString &key)
{
    const QVariant number = numberForKey(map, key);
    return number.isValid() ? wholeValue(number) : 0;
}

qint64 integerForKey(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() && !value.isBool())
        return 0;
    // JSON numbers arrive as doubles and so pass the same range check as variants do; a bool gives
    // 1 or 0.
    return value.isBool() ? qint64(value.toBool()) : wholeValue(QVariant(value.toDouble()));
}

qint64 integerForKey(const QVariantMap &map, const QString &key, qint64 defaultValue)
{
    const qint64 value = integerForKey(map, key);
    return value == 0 ? defaultValue : value;
}

double doubleForKey(const QVariantMap &map, const QString &key)
{
    const QVariant number = numberForKey(map, key);
    return number.isValid() ? number.toDouble() : 0;
}

double doubleForKey(const QVariantMap &map, const QString &key, double defaultValue)
{
    const double value = doubleForKey(map, key);
    return value == 0 ? defaultValue : value;
}

QString stringByWipeSubString(const QString &text, const QString &part)
{
    if (part.isEmpty())
        return text;
    return QString(text).remove(part);
}

QString stringByWipeSpace(const QString &text)
{
    return stringByWipeSubString(text, QStringLiteral(" "));
}

QUrl urlWithComplicatedString(const QString &text)
{
    // Spaces are removed, not percent-encoded, so "a b" becomes "ab".
    return QUrl(stringByWipeSpace(text));
}

QString stringValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // A bool counts as a number here and gives "true" or "false".
    return isNumber(value) ? value.toString() : QString();
}

QRectF rectValue(const QString &text)
{
    const QList<double> numbers = numbersIn(text);
    // Exactly four numbers are needed; three or five give the empty rectangle.
    return numbers.size() == 4 ? QRectF(numbers[0], numbers[1], numbers[2], numbers[3]) : QRectF();
}

QPointF pointValue(const QString &text)
{
    const QList<double> numbers = numbersIn(text);
    return numbers.size() == 2 ? QPointF(numbers[0], numbers[1]) : QPointF();
}

QString filePathHDWithScaleAndSize(const QString &path, double scale, const QSizeF &screen)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A last dot that stands before the last slash belongs to a folder, as in "a.b/pic", so there
    // is no extension to put the mark before.
    if (scale != 2 || dot < 0 || dot < slash)
        return path;
    if (path.left(dot).endsWith(QLatin1String("@2x")))
        return path;
    const QString mark = screen.height() == 568 ? QStringLiteral("-568h@2x") : QStringLiteral("@2x");
    return path.left(dot) + mark + path.mid(dot);
}

QString utf8String(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

void appendStringAndNewLineChar(QByteArray &body, const QString &text)
{
    body.append(text.toUtf8());
    body.append("\r\n");
}

QDateTime dateOfOneMomentString(const QString &time)
{
    QString moment = QZ_Clock::now().toString(kMomentFormat);
    // The time starts at position 11, behind "yyyy-MM-dd ". The text overwrites as many characters
    // as it has and the rest keeps the current time: at 14:25:36, "09:10" gives 09:10:36. A text
    // longer than eight characters no longer fits the format and gives an invalid date.
    moment.replace(11, time.size(), time);
    return QDateTime::fromString(moment, kMomentFormat);
}

QString dateStringValue(const QDateTime &date)
{
    return date.toLocalTime().toString(kDayFormat);
}

QString stringFromDate(const QDateTime &date)
{
    return date.toLocalTime().toString(kMomentFormat);
}

quint32 nowTimeStamp()
{
    return quint32(QZ_Clock::currentMSecsSinceEpoch() / 1000);
}

quint32 todayTimeStamp()
{
    return dayFloor(nowTimeStamp());
}

quint32 timeStampOfTodayEnd()
{
    // The day is added before the cut, so the result is the next UTC midnight: 100000 gives
    // 172800.
    return dayFloor(qint64(nowTimeStamp()) + 86400);
}

quint32 todayTimeStamp8()
{
    // The shift moves the change of day to 16:00 UTC: 50000 gives 0, while 60000 already gives
    // 86400.
    return dayFloor(qint64(nowTimeStamp()) + 28800);
}

QString dateWithTimeStamp(qint64 seconds)
{
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    const QLocale locale;
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(moment.time(), QLocale::ShortFormat);
}

// Works on the local date and time. The era and nanosecond bits are not read, and the result
// carries whole seconds in either case.
QDateTime dateWithWipeComponents(const QDateTime &date, quint32 mask)
{
    const QDateTime local = date.toLocalTime();
    int year = mask & WipeYear ? 0 : local.date().year();
    const int month = mask & WipeMonth ? 0 : local.date().month();
    const int day = mask & WipeDay ? 0 : local.date().day();
    const int hour = mask & WipeHour ? 0 : local.time().hour();
    const int minute = mask & WipeMinute ? 0 : local.time().minute();
    const int second = mask & WipeSecond ? 0 : local.time().second();
    // The proleptic calendar has no year 0: it is the year before 1.
    if (year == 0)
        year = -1;
    // Month and day 0 count back from the first, as a calendar's components do.
    const QDate first(year, 1, 1);
    // Counting from 1 January lets a 0 step back: 15 March 2024 with its day wiped becomes 29
    // February 2024, and with its month wiped 15 December 2023.
    const QDate resolved = first.addMonths(month - 1).addDays(day - 1);
    return QDateTime(resolved, QTime(0, 0)).addSecs(hour * 3600 + minute * 60 + second);
}

qint64 getDiffDay(const QDateTime &date, const QDateTime &compareDate)
{
    // Counts full spans of 86400 seconds, cut toward zero and positive when the date is the later
    // one: 23 hours give 0, 47 give 1, and 25 hours earlier give -1.
    return compareDate.secsTo(date) / 86400;
}

} // namespace BTCategories
