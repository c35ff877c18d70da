/*
 * Filters text while it is typed, cleans it up when editing ends, names the phone model and turns
 * weekday masks into values and display text. The input checks share one character-set test, and
 * the clean-up chains changeToSBCCode, trimWhiteSpace and isNormalInputCharacter. The mask methods
 * share maskValueOrder, which ties a mask position to a weekday value; the display text is built
 * from those values, renumbered so that Sunday follows Saturday. Nothing but constant tables is
 * kept between calls, and settings are read from QZ_SystemConfig at the moment they are needed.
 */
#include "QZ_CommonMethod.h"

#include "QZ_DeviceInfo.h"
#include "QZ_Localizable.h"
#include "QZ_LocalizedForms.h"
#include "QZ_SystemConfig.h"

#include <QHash>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {
// Separator_Space includes the no-break space U+00A0 and the ideographic space U+3000 besides the
// ASCII one, but no line breaks.
bool isWhiteSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// True for an empty text, so the typing checks built on it accept a cleared field.
bool onlyCharactersOf(const QString &text, QStringView allowed)
{
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return allowed.contains(c); });
}

// One composed character sequence (a grapheme) of the emoji test.
bool isEmojiSequence(QStringView s)
{
    // Needs a non-empty sequence; isContainsEmoji ensures that.
    const char16_t first = s.at(0).unicode();
    if (QChar::isHighSurrogate(first)) {
        if (s.size() < 2)
            return false;
        // Only the first code point is judged, so a joined sequence counts by its base: U+1F44D
        // with the skin tone U+1F3FD is decided by U+1F44D.
        const char32_t cp = QChar::surrogateToUcs4(first, s.at(1).unicode());
        return cp >= 0x1D000 && cp <= 0x1F77F;
    }
    if (s.size() > 1)
        return s.at(1).unicode() == 0x20E3; // a keycap: digit + combining enclosing keycap
    if (first >= 0x2100 && first <= 0x27FF)
        return first != 0x263B;
    if ((first >= 0x2B05 && first <= 0x2B07) || (first >= 0x2934 && first <= 0x2935)
        || (first >= 0x3297 && first <= 0x3299))
        return true;
    static constexpr char16_t kSingles[] = {0x00A9, 0x00AE, 0x231A, 0x2B1B, 0x2B1C, 0x2B50, 0x2B55, 0x3030, 0x303D};
    return std::find(std::begin(kSingles), std::end(kSingles), first) != std::end(kSingles);
}

// "2".."7" and "8" for Sunday counted after Saturday.
QString dayName(int dayNumber)
{
    // Indexed by dayNumber - 2 without a check, so only 2 to 8 may come in: 2 picks the first
    // name, 8 the last.
    static const char *const kNames[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    return QZ_Localizable::text(kNames[dayNumber - 2]);
}

int dayNumberOfValue(const QString &value)
{
    // Sunday moves from 1 to 8 so that a run over the weekend has consecutive numbers: Saturday
    // and Sunday become 7 and 8 instead of 7 and 1.
    const int v = value.toInt();
    return v == 1 ? 8 : v;
}

const QStringList &maskValueOrder(int fromDay)
{
    // Entry i is the weekday value of mask position i, so a mask must be read with the fromDay it
    // was written with. Any fromDay other than 1 means Sunday first.
    static const QStringList mondayFirst{"2", "3", "4", "5", "6", "7", "1"};
    static const QStringList sundayFirst{"1", "2", "3", "4", "5", "6", "7"};
    return fromDay == 1 ? mondayFirst : sundayFirst;
}
} // namespace

bool QZ_CommonMethod::canInputNewStringInRangeWithOldStrWithMaxLenWithFiled(const QString &replacement,
                                                                             qsizetype location, qsizetype length,
                                                                             const QString &oldText, int maxLen,
                                                                             const FieldState &field)
{
    if (field.emojiKeyboard)
        return false;
    // Deletions pass before the limits are looked at, so a text that already breaks one, by being
    // too long for instance, can still be shortened.
    if (replacement.isEmpty())
        return true;
    // Text in composition skips the rules below, maxLen included, because its intermediate letters
    // are not yet the final input.
    if (field.markedTextPending)
        return true;
    if (replacement.contains(u'&'))
        return false; // "&" separates the fields of the device-server protocol
    // Subtracting avoids the overflow that location + length could cause; location is known to be
    // within the text by then, so the difference is not negative.
    if (location < 0 || length < 0 || location > oldText.size() || length > oldText.size() - location)
        return false; // a range outside the text cannot be applied
    // The rules on leading space and length judge the text as it would become. With oldText
    // "abcd", location 1, length 2 and replacement "xyz" that is "axyzd", five units: accepted for
    // maxLen 5, refused for 4.
    const QString result = QString(oldText).replace(location, length, replacement);
    if (result.isEmpty())
        return true;
    if (result.startsWith(u' '))
        return false;
    // Catches what the leading-space test misses: a result made only of tabs or wide spaces. In
    // front of other characters those are accepted.
    if (std::all_of(result.begin(), result.end(), isWhiteSpace))
        return false;
    if (result.size() > maxLen)
        return false;
    if (field.secure && replacement.contains(u' '))
        return false;
    return true;
}

bool QZ_CommonMethod::isContainsEmoji(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        finder.setPosition(start);
        qsizetype end = finder.toNextBoundary();
        // Without a further boundary the rest counts as one sequence. This keeps end above start,
        // so the loop moves on and isEmojiSequence never gets an empty view.
        if (end <= start)
            end = text.size();
        if (isEmojiSequence(QStringView(text).mid(start, end - start)))
            return true;
        start = end;
    }
    return false;
}

bool QZ_CommonMethod::isNumInputAllowDot(const QString &text, bool allowDot)
{
    // Only the characters are checked, not the form of the number, so a half-typed "12." passes
    // when dots are allowed.
    return onlyCharactersOf(text, allowDot ? u"01234567890." : u"0123456789");
}

bool QZ_CommonMethod::isCardNumInputAllowDot(const QString &text, bool)
{
    return onlyCharactersOf(text, u"0123456789xX");
}

bool QZ_CommonMethod::isPhoneNumInput(const QString &text)
{
    const bool region = QZ_SystemConfig::shareSystemConfig()->mPhoneNumHasRegion;
    return onlyCharactersOf(text, region ? u"0123456789+" : u"0123456789");
}

bool QZ_CommonMethod::isValidatePhoneNum(const QString &text)
{
    // An overseas configuration demands no form at all: every text passes, even an empty one.
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        return true;
    return text.size() == 11 && onlyCharactersOf(text, u"0123456789");
}

QString QZ_CommonMethod::changeToSBCCode(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // The two blocks run in the same order 0xFEE0 apart, so one subtraction converts: U+FF21
        // becomes U+0041, "A". The length of the text does not change.
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
    }
    return out;
}

bool QZ_CommonMethod::isNormalInputCharacter(char32_t cp)
{
    // Accented Latin letters such as U+00E9, the tab and the surrogates U+D800 to U+DFFF lie
    // outside these ranges; deleteNonNormalInput relies on the last to drop lone halves.
    return (cp >= 0x20 && cp <= 0x7E) || (cp >= 0x80 && cp <= 0x9F) || (cp >= 0xA0 && cp <= 0xBE)
        || (cp >= 0x2000 && cp <= 0x201F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xF900 && cp <= 0xFAFF)
        || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || cp == u'\r' || cp == u'\n';
}

QString QZ_CommonMethod::trimWhiteSpace(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The bound also ends the scan of a text that is all white space; begin then equals end, the
    // second loop does nothing and the result is empty.
    while (begin < end && isWhiteSpace(text.at(begin)))
        ++begin;
    while (end > begin && isWhiteSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString QZ_CommonMethod::deleteNonNormalInput(const QString &text)
{
    const QString trimmed = trimWhiteSpace(changeToSBCCode(text));
    // This edition stops after conversion and trimming, so emoji and other characters outside the
    // allowed ranges survive here.
    if (QZ_SystemConfig::shareSystemConfig()->getVersionType() == QZ_SystemConfig::kEditionCustomer4)
        return trimmed;
    QString out;
    out.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c.isHighSurrogate() && i + 1 < trimmed.size() && trimmed.at(i + 1).isLowSurrogate()) {
            ++i; // every character outside the basic plane is dropped
            continue;
        }
        // A lone surrogate is no character at all and falls outside every allowed range.
        if (isNormalInputCharacter(c.unicode()))
            out.append(c);
    }
    return out;
}

QString QZ_CommonMethod::getDeviceString()
{
    return getDeviceString(QZ_DeviceInfo::phoneModel());
}

QString QZ_CommonMethod::getDeviceString(const QString &machine)
{
    // Exact texts: the name travels in the feedback address and the scanner compares some of them.
    static const QHash<QString, QString> kNames{
        {"i386", "iPhone Simulator"},
        {"x86_64", "iPhone Simulator"},
        {"iPhone1,1", "iPhone 2G"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4(GSM)"},
        {"iPhone3,2", "iPhone 4(GSM Rev A)"},
        {"iPhone3,3", "iPhone 4(CDMA)"},
        {"iPhone4,1", "iPhone 4s"},
        {"iPhone5,1", "iPhone 5(GSM)"},
        {"iPhone5,2", "iPhone 5(GSM+CDMA)"},
        {"iPhone5,3", "iPhone 5c(GSM)"},
        {"iPhone5,4", "iPhone 5c(Global)"},
        {"iPhone6,1", "iphone 5s(GSM)"},
        {"iPhone6,2", "iphone 5s(Global)"},
        {"iPhone7,2", "iPhone 6"},
        {"iPhone7,1", "iPhone 6 Plus"},
        {"iPhone8,1", "iPhone 6s"},
        {"iPhone8,2", "iPhone 6s Plus"},
        {"iPod1,1", "iPod Touch 1G"},
        {"iPod2,1", "iPod Touch 2G"},
        {"iPod3,1", "iPod Touch 3G"},
        {"iPod4,1", "iPod Touch 4G"},
        {"iPod5,1", "iPod Touch 5G"},
        {"iPod7,1", "iPod Touch 6G"},
        {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2(WiFi)"},
        {"iPad2,2", "iPad 2(GSM)"},
        {"iPad2,3", "iPad 2(CDMA)"},
        {"iPad2,4", "iPad 2(WiFi+New Chip)"},
        {"iPad3,1", "iPad 3(WiFi)"},
        {"iPad3,2", "iPad 3(GSM+CDMA)"},
        {"iPad3,3", "iPad 3(GSM)"},
        {"iPad3,4", "iPad 4(WiFi)"},
        {"iPad3,5", "iPad 4(GSM)"},
        {"iPad3,6", "iPad 4(GSM+CDMA)"},
        {"iPad4,1", "iPad Air(A1474)"},
        {"iPad4,2", "iPad Air(A1475)"},
        {"iPad4,3", "iPad Air(A1476)"},
        {"iPad5,3", "iPad Air 2(A1566)"},
        {"iPad5,4", "iPad Air 2(A1567)"},
        {"iPad2,5", "iPad mini (WiFi)"},
        {"iPad2,6", "iPad mini (GSM)"},
        {"iPad2,7", "ipad mini (GSM+CDMA)"},
        {"iPad4,4", "iPad mini 2(A1489)"},
        {"iPad4,5", "iPad mini 2(A1490)"},
        {"iPad4,6", "iPad mini 2(A1491)"},
        {"iPad4,7", "iPad mini 3(A1599)"},
        {"iPad4,8", "iPad mini 3(A1600)"},
        {"iPad4,9", "iPad mini 3(A1601)"},
        {"iPad5,1", "iPad mini 4(A1538)"},
        {"iPad5,2", "iPad mini 4(A1550)"},
    };
    // The second argument is the fallback: an identifier without a row comes back unchanged.
    return kNames.value(machine, machine);
}

QStringList QZ_CommonMethod::repeatTimeToSelectedDayArrayFromDay(const QString &mask, int fromDay)
{
    QStringList days;
    // A mask of any other length selects no day, which also keeps the seven reads below in range.
    // Within a mask, every character but "1" means off.
    if (mask.size() != 7)
        return days;
    const QStringList &order = maskValueOrder(fromDay);
    for (int i = 0; i < 7; ++i)
        if (mask.at(i) == u'1')
            days.append(order.at(i));
    return days;
}

QString QZ_CommonMethod::selectedDayArrayToRepeatTimeFromDay(const QStringList &days, int fromDay)
{
    // Walking the fixed order makes the mask seven long whatever the order or duplicates in days;
    // unknown values are ignored. Days "1" and "7" with fromDay 1 give "0000011".
    QString mask;
    for (const QString &value : maskValueOrder(fromDay))
        mask.append(days.contains(value) ? u'1' : u'0');
    return mask;
}

QString QZ_CommonMethod::repeatTimeToRepeatTextFromDay(const QString &mask, int fromDay)
{
    const qsizetype n = mask.count(u'1');
    if (n >= 7)
        return QZ_Localizable::text("每天");
    const QStringList values = repeatTimeToSelectedDayArrayFromDay(mask, fromDay);
    // The second test covers a mask of the wrong length that contains a "1"; without it, first()
    // and last() below would run on an empty list.
    if (n == 0 || values.isEmpty())
        return QZ_Localizable::text("无");

    QList<int> numbers;
    for (const QString &value : values)
        numbers.append(dayNumberOfValue(value));
    std::sort(numbers.begin(), numbers.end());
    // The numbers are distinct, so they form a run exactly when their span equals their count.
    // "0000011" from Monday gives 7 and 8, span 2, count 2: a range. "1000001" gives 2 and 8, span
    // 7: a list.
    if (numbers.last() - numbers.first() + 1 == n) {
        const QString first = dayName(numbers.first());
        const QString last = dayName(numbers.last());
        // A single day is a run of one and is shown by its name alone.
        if (first == last)
            return first;
        return QStringLiteral("%1 %2 %3").arg(first, QZ_Localizable::text("至"), last).trimmed();
    }

    // Days apart: listed from Sunday to Saturday.
    QStringList names;
    // Goes by weekday value, where Sunday is 1 and comes first, and switches to 8 only because
    // dayName counts Sunday last.
    for (int value = 1; value <= 7; ++value)
        if (values.contains(QString::number(value)))
            names.append(dayName(value == 1 ? 8 : value));
    return QZ_LocalizedForms::list(names).trimmed();
}
