/*
 * Holds the edited times as "HH:mm" between the stored "HHmm" periods and the page. fromConfig
 * reads a configuration in, setTime and setMask take the edits unchecked, and isValid judges the
 * whole before toPeriods writes it out. Both directions pass through digits, so one rule decides
 * what counts as a time.
 */
#include "QZ_HomeSchoolTimeBuffer.h"

#include "QZ_HomeSchoolPresentation.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolConfigModel.h"

#include <QTime>

namespace {
// A mask the page can store: seven days of "0" or "1".
bool isMask(const QString &mask)
{
    if (mask.size() != 7)
        return false;
    for (const QChar c : mask)
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
    return true;
}
} // namespace

QString QZ_HomeSchoolTimeBuffer::digits(const QString &hhColonMm)
{
    const QString plain = QString(hhColonMm).remove(QLatin1Char(':'));
    // Fixed digits whatever the locale: "HHmm" or nothing.
    const QTime time = QTime::fromString(plain, QStringLiteral("HHmm"));
    // The length is checked as well as the time, so "7:30", which shrinks to "730", is refused.
    // "07:30" gives "0730", and "24:00" fails because QTime has no hour 24.
    return plain.size() == 4 && time.isValid() ? plain : QString();
}

QString QZ_HomeSchoolTimeBuffer::colonOf(const QString &hhmm)
{
    const QString plain = digits(hhmm);
    return plain.isEmpty() ? QString() : plain.left(2) + QLatin1Char(':') + plain.mid(2);
}

QZ_HomeSchoolTimeBuffer QZ_HomeSchoolTimeBuffer::fromConfig(const QZ_NewHomeSchoolConfigModel &config)
{
    const HomeShoolTimeInfo &periods = config.homeSchoolTimeInfo;
    QZ_HomeSchoolTimeBuffer buffer;
    buffer.mTimes[MorningArrive] = colonOf(periods.morningInSchoolTime.startTime);
    buffer.mTimes[Siesta] = colonOf(periods.morningInSchoolTime.endTime);
    buffer.mTimes[NoonArrive] = colonOf(periods.afternoonInSchoolTime.startTime);
    buffer.mTimes[AfterSchool] = colonOf(periods.afternoonInSchoolTime.endTime);
    buffer.mTimes[ArriveHome] = colonOf(periods.lastReachHomeTime.startTime);
    buffer.mMask = QZ_HomeSchoolPresentation::maskOrDefault(config.weekType);
    // maskOrDefault replaces only an empty mask; one of the wrong length or with other characters,
    // such as "11111", is replaced here.
    if (!isMask(buffer.mMask))
        buffer.mMask = QString::fromLatin1(QZ_HomeSchoolPresentation::kDefaultMask);
    return buffer;
}

// A row outside the table is ignored, and the text is stored as given; an unreadable one shows up
// later in isValid.
void QZ_HomeSchoolTimeBuffer::setTime(int row, const QString &hhColonMm)
{
    if (row >= 0 && row < RowCount)
        mTimes[row] = hhColonMm;
}

bool QZ_HomeSchoolTimeBuffer::isValid() const
{
    if (mMask.isEmpty())
        return false;
    // Starts below zero so that "00:00", which reads as 0, can be the first time. As "HHmm"
    // numbers sort like the times themselves, 730 before 1150 passes, while two equal times fail.
    int previous = -1;
    for (const QString &time : mTimes) {
        const QString plain = digits(time);
        if (plain.isEmpty() || plain.toInt() <= previous)
            return false;
        previous = plain.toInt();
    }
    return true;
}

HomeShoolTimeInfo QZ_HomeSchoolTimeBuffer::toPeriods(const QZ_NewHomeSchoolConfigModel &config, const QString &wearerId,
                                                     const QString &imei, bool noonReminder) const
{
    // Starting from the configuration's copy keeps every field that fill does not set.
    HomeShoolTimeInfo periods = config.homeSchoolTimeInfo;
    const auto fill = [&](PeriodInfo &period, const char *type, const char *name, int from, int to) {
        period.type = QString::fromLatin1(type);
        period.name = QZ_Localizable::text(name);
        period.startTime = digits(mTimes[from]);
        period.endTime = digits(mTimes[to]);
        period.wearerId = wearerId;
        period.imei = imei;
        period.weekType = mMask;
        period.enabled = config.onOroff ? QStringLiteral("1") : QStringLiteral("0");
        period.eachEnabled = noonReminder ? QStringLiteral("1") : QStringLiteral("0");
    };
    fill(periods.morningInSchoolTime, "1", "上午到校-午休时间", MorningArrive, Siesta);
    fill(periods.afternoonInSchoolTime, "2", "下午到校-放学时间", NoonArrive, AfterSchool);
    // One row supplies both ends, since reaching home is a single time and not a span.
    fill(periods.lastReachHomeTime, "3", "到家时间", ArriveHome, ArriveHome);
    // The noon rest has no rows of its own: it runs from the end of the morning to the start of
    // the afternoon, so editing either row changes two periods.
    fill(periods.noonRestTime, "4", "午休时间-下午到校", Siesta, NoonArrive);
    return periods;
}
