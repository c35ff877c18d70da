#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The story module's small helpers on Qt's value types: typed readers of a service's dictionary,
// text and byte helpers, and the dates and time stamps of its requests.
namespace BTCategories {

// --- Dictionary readers: a value of the wrong type reads as missing. ---

// The value when it is of the type, else the default (an invalid value without one).
QVariant valueForKeyWithClass(const QVariantMap &map, const QString &key, QMetaType type,
                              const QVariant &defaultValue = {});
// The text; the default for anything else, or the empty text without one.
QString stringForKey(const QVariantMap &map, const QString &key, const QString &defaultValue = {});
// A number (a bool counts, as it does in a reply); invalid for anything else.
QVariant numberForKey(const QVariantMap &map, const QString &key, const QVariant &defaultValue = {});
QVariantMap dictionaryForKey(const QVariantMap &map, const QString &key, const QVariantMap &defaultValue = {});
QVariantList arrayForKey(const QVariantMap &map, const QString &key, const QVariantList &defaultValue = {});
// The number's whole value; 0 when the key is missing, not a number, or beyond 64 bits.
qint64 integerForKey(const QVariantMap &map, const QString &key);
qint64 integerForKey(const QJsonObject &object, const QString &key);
// The number's value, with the default in place of a result of 0.
qint64 integerForKey(const QVariantMap &map, const QString &key, qint64 defaultValue);
double doubleForKey(const QVariantMap &map, const QString &key);
double doubleForKey(const QVariantMap &map, const QString &key, double defaultValue);

// --- Text ---

// The text with every occurrence of the part removed.
QString stringByWipeSubString(const QString &text, const QString &part);
QString stringByWipeSpace(const QString &text);
inline QString stringWithWipeSpace(const QString &source) { return stringByWipeSpace(source); }
inline QString stringWithWipeSubStringAndSource(const QString &part, const QString &source)
{
    return stringByWipeSubString(source, part);
}
// An address from a text that may hold spaces.
QUrl urlWithComplicatedString(const QString &text);
// Text as it is, a number as its text, anything else the empty text.
QString stringValue(const QVariant &value);
// "{x, y, w, h}" and "{x, y}" (any separators between the numbers); zero for what does not parse.
QRectF rectValue(const QString &text);
QPointF pointValue(const QString &text);
// The high-density file of a picture path: on a screen of scale 2, "@2x" (or "-568h@2x" on a
// 568-point-high screen) before the extension, unless the name already ends in "@2x".
QString filePathHDWithScaleAndSize(const QString &path, double scale, const QSizeF &screen);

// --- Bytes ---

QString utf8String(const QByteArray &bytes);
// A form body's line: the text in UTF-8, then "\r\n".
void appendStringAndNewLineChar(QByteArray &body, const QString &text);

// --- Dates (local time) and time stamps (whole seconds since 1970) ---

// Today at the time the text gives ("HH:mm:ss", or as much of it as the text holds).
QDateTime dateOfOneMomentString(const QString &time);
QString dateStringValue(const QDateTime &date);   // "yyyy-MM-dd"
QString stringFromDate(const QDateTime &date);    // "yyyy-MM-dd HH:mm:ss"
quint32 nowTimeStamp();
quint32 todayTimeStamp();       // now, down to a whole day
quint32 timeStampOfTodayEnd();  // a day on, down to a whole day
quint32 todayTimeStamp8();      // eight hours on, down to a whole day
// The moment in the short date and time format of the locale.
QString dateWithTimeStamp(qint64 seconds);
// Components to clear: the calendar unit bits of the service's clients.
enum WipeComponent : quint32 {
    WipeEra = 0x1, WipeYear = 0x2, WipeMonth = 0x4, WipeDay = 0x8, WipeHour = 0x10, WipeMinute = 0x20,
    WipeSecond = 0x40, WipeNanosecond = 0x80,
};
// The date with the named components set to 0 (a day or month of 0 counts back as a calendar does).
QDateTime dateWithWipeComponents(const QDateTime &date, quint32 mask);
// Whole calendar days from the compare date to the date.
qint64 getDiffDay(const QDateTime &date, const QDateTime &compareDate);

} // namespace BTCategories
