#include "QZ_HomeSchoolPeriodBounds.h"

#include <QLocale>

const std::optional<QZ_HomeSchoolPeriodBounds::Bounds> &QZ_HomeSchoolPeriodBounds::of(const HomeShoolTimeInfo &periods)
{
    const std::array<QString, 5> texts{periods.morningInSchoolTime.startTime, periods.morningInSchoolTime.endTime,
                                       periods.afternoonInSchoolTime.startTime, periods.afternoonInSchoolTime.endTime,
                                       periods.lastReachHomeTime.startTime};
    if (mHaveRead && texts == mTexts)
        return mBounds;
    mHaveRead = true;
    ++mReads;
    mTexts = texts;
    mBounds.reset();
    Bounds bounds;
    const QString format = QStringLiteral("HHmm");
    for (size_t i = 0; i < texts.size(); ++i) {
        // Fixed-width Gregorian digits, whatever the user's locale.
        bounds[i] = texts[i].size() == format.size() ? QLocale::c().toTime(texts[i], format) : QTime();
        if (!bounds[i].isValid())
            return mBounds;
    }
    mBounds = bounds;
    return mBounds;
}
