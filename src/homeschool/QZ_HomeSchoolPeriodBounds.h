#pragma once

#include "HomeShoolTimeInfo.h"

#include <QString>
#include <QTime>

#include <array>
#include <optional>

// The bounds of a configuration's school day as times of day: read from the periods' texts when
// those texts change, not for every location report judged against them.
class QZ_HomeSchoolPeriodBounds {
public:
    // Morning start and end, afternoon start and end, latest home time; none when a bound does
    // not read as "HHmm".
    using Bounds = std::array<QTime, 5>;
    const std::optional<Bounds> &of(const HomeShoolTimeInfo &periods);
    // How many times the texts were read so far.
    int reads() const { return mReads; }

private:
    std::array<QString, 5> mTexts;
    std::optional<Bounds> mBounds;
    bool mHaveRead = false;
    int mReads = 0;
};
