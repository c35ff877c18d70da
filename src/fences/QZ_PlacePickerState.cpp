/*
 * Turns the picker's state number into its fixed settings and picks the starting centre. Both are
 * plain functions of their arguments, with nothing kept between calls.
 */
#include "QZ_PlacePickerState.h"

#include "QZ_WatchLocation.h"

QZ_PlacePickerState QZ_PlacePickerState::of(int state)
{
    switch (state) {
    case HomeSchool: return {"家校提醒", true, true, AfterSave::Close};
    case SavedPlace: return {"常用位置", true, true, AfterSave::Close};
    case GoHome: return {"一键回家", true, true, AfterSave::SaveGoHome};
    case Correction: return {"位置修正", true, true, AfterSave::Stay};
    case ChatPosition: return {"选位置", true, true, AfterSave::Close};
    case ShowChatPosition:
    case ShowPushPosition: return {"查看位置", false, false, AfterSave::Stay};
    // An unlisted number gets the title of HomeSchool, but stays open after saving.
    default: return {"家校提醒", true, true, AfterSave::Stay};
    }
}

QGeoCoordinate QZ_PlacePickerState::coordinateOf(const QVariantMap &record)
{
    // Checked first, so a rejected record comes back as an invalid coordinate, which startCentre
    // reads as no watch position.
    if (!QZ_WatchLocation::isValidLocation(record))
        return {};
    return QZ_WatchLocation::coordinateOfLoc(record);
}

QZ_PlacePickerState::Start QZ_PlacePickerState::startCentre(int state, const QGeoCoordinate &set,
                                                            const QVariantMap &watchLocation)
{
    if (set.isValid())
        return {StartFrom::SetCoordinate, set};
    // Tested before the watch is looked at, so a known watch location is passed over here.
    if (state == ChatPosition)
        return {StartFrom::Phone, {}};
    const QGeoCoordinate watch = coordinateOf(watchLocation);
    if (watch.isValid())
        return {StartFrom::Watch, watch};
    return {StartFrom::Phone, {}};
}
