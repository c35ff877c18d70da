/*
 * Turns one configuration into the texts and the state that the main page shows. The static of()
 * fills the texts and then sets the state, and the const methods derive wording and icons from
 * that state alone. The free functions at the end do the same for events, picking the one to show
 * and writing its time. Nothing is stored between calls, so a changed configuration needs a new
 * presentation.
 */
#include "QZ_HomeSchoolPresentation.h"

#include "QZ_CommonMethod.h"
#include "QZ_HomeSchoolDates.h"
#include "QZ_HomeSchoolDecision.h"
#include "QZ_HomeSchoolText.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolConfigModel.h"
#include "QZ_SocketKeys.h"

namespace {
// Checks the form only, not the range of hours and minutes. Comparing with '0' and '9' admits
// ASCII digits alone, where QChar::isDigit would also accept digits of other scripts.
bool isFourDigits(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString addressOr(const QVariantMap &place)
{
    const QString address = QZ_NewHomeSchoolConfigModel::safeGetDicStr(place, QZ_SocketKeys::kAddress);
    return address.isEmpty() ? QZ_Localizable::text("请设置地址") : address;
}
} // namespace

// "0730" is split after two characters and shown as "07:30"; "730" or an empty text gives "--".
QString QZ_HomeSchoolPresentation::timeText(const QString &hhmm)
{
    if (!isFourDigits(hhmm))
        return QString::fromLatin1(kNoTime);
    return qzFillFormat(QStringLiteral("%@:%@"), {hhmm.left(2), hhmm.mid(2)});
}

QString QZ_HomeSchoolPresentation::maskOrDefault(const QString &mask)
{
    return mask.isEmpty() ? QString::fromLatin1(kDefaultMask) : mask;
}

// Asks only whether values are present, not whether they are well formed. The latest-home period
// needs just its start, one home is enough, and the noon rest period is not consulted.
bool QZ_HomeSchoolPresentation::isComplete(const QZ_NewHomeSchoolConfigModel &config)
{
    const HomeShoolTimeInfo &periods = config.homeSchoolTimeInfo;
    return !periods.morningInSchoolTime.startTime.isEmpty() && !periods.morningInSchoolTime.endTime.isEmpty()
           && !periods.afternoonInSchoolTime.startTime.isEmpty() && !periods.afternoonInSchoolTime.endTime.isEmpty()
           && !periods.lastReachHomeTime.startTime.isEmpty() && !config.weekType.isEmpty()
           && !config.homePostionArray.isEmpty() && !config.schoolPostion.isEmpty();
}

QZ_HomeSchoolPresentation QZ_HomeSchoolPresentation::of(const QZ_NewHomeSchoolConfigModel &config)
{
    QZ_HomeSchoolPresentation shown;
    const HomeShoolTimeInfo &periods = config.homeSchoolTimeInfo;
    // The latest-home period keeps its time in both fields; it counts once its start is set.
    const QString home = periods.lastReachHomeTime.startTime.isEmpty() ? QString() : periods.lastReachHomeTime.endTime;
    // The order is fixed: a reader of the list finds each time by its position, so an unset time
    // keeps its slot as "--" instead of being left out.
    shown.times = {timeText(periods.morningInSchoolTime.startTime), timeText(periods.morningInSchoolTime.endTime),
                   timeText(periods.afternoonInSchoolTime.startTime), timeText(periods.afternoonInSchoolTime.endTime),
                   timeText(home)};
    // An empty mask is shown as the Monday to Friday default, yet isComplete looks at the raw
    // weekType and still counts it as missing.
    shown.repeatText = qzFillFormat(QZ_Localizable::text("%@:%@"),
                                    {QZ_Localizable::text("重复"),
                                     QZ_CommonMethod::repeatTimeToRepeatTextFromDay(maskOrDefault(config.weekType), 0)});
    shown.homeAddress = config.homePostionArray.isEmpty() ? QZ_Localizable::text("请设置地址") : addressOr(config.homePostionArray.first());
    shown.schoolAddress = addressOr(config.schoolPostion);
    // Without a complete configuration the state keeps its initial Incomplete, whatever the switch
    // says.
    if (isComplete(config))
        shown.state = config.onOroff ? State::On : State::Off;
    return shown;
}

QString QZ_HomeSchoolPresentation::statusText() const
{
    switch (state) {
    case State::On: return QZ_Localizable::text("家校提醒正在运行");
    case State::Off: return QZ_Localizable::text("家校提醒已关闭");
    case State::Incomplete: break;
    }
    return QZ_Localizable::text("请设置提醒");
}

// Off and Incomplete share a title; buttonEnabled tells them apart.
QString QZ_HomeSchoolPresentation::buttonTitle() const
{
    return state == State::On ? QZ_Localizable::text("关闭家校提醒") : QZ_Localizable::text("开启");
}

std::optional<QString> QZ_HomeSchoolPresentation::noticeIcon() const
{
    switch (state) {
    case State::On: return QStringLiteral("qzhs_noticeenableicon");
    case State::Off: return QStringLiteral("qzhs_noticedisableicon");
    case State::Incomplete: break;
    }
    return std::nullopt;
}

QString qzHomeSchoolEventTime(const HomeShoolEventInfo &event, const char *format)
{
    return QZ_HomeSchoolDates::dateToStr(QZ_HomeSchoolDates::strToDate(event.time, QZ_HomeSchoolDates::kStamp), format);
}

std::optional<QString> qzHomeSchoolLatestEventLine(const QList<HomeShoolEventInfo> &events,
                                                   const QZ_NewHomeSchoolConfigModel &config, const QString &wearName)
{
    // An empty string clears the line, while nullopt at the end leaves it alone, so callers must
    // keep the two results apart.
    if (events.isEmpty())
        return QString();
    // Runs from the back of the list and stops at the first event with a text. Of three events
    // whose last has none, the second is shown. Position decides, as the times are not compared.
    for (auto event = events.crbegin(); event != events.crend(); ++event) {
        const QString text = QZ_HomeSchoolDecision::remindInfo(*event, config);
        if (!text.isEmpty())
            return qzFillFormat(QStringLiteral("%@ %@ %@"), {wearName, text, qzHomeSchoolEventTime(*event, "HH:mm")});
    }
    return std::nullopt;
}
