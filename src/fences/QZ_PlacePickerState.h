#pragma once

#include <QGeoCoordinate>
#include <QVariantMap>

// What the place picker's state (chosen by the screen that opens it) decides: its title, whether
// it saves, searches and can be moved, what "保存" does after answering; and where the map starts.
struct QZ_PlacePickerState {
    enum State {
        HomeSchool = 1001,
        SavedPlace = 1002,
        GoHome = 1003,
        Correction = 1004,
        ChatPosition = 1005,
        ShowChatPosition = 1006,
        ShowPushPosition = 1007,
    };
    enum class AfterSave { Close, SaveGoHome, Stay };
    enum class StartFrom { SetCoordinate, Watch, Phone };

    const char *title = "家校提醒"; // a key of the strings table
    bool saves = true;               // "保存" and the search button
    bool touchable = true;           // the map and the bar take touches
    AfterSave afterSave = AfterSave::Stay;

    static QZ_PlacePickerState of(int state);

    // A {lat, lon} record as a coordinate: (0, 0), a missing or unreadable value and anything
    // beyond 90 / 180 degrees count as unset (an invalid coordinate).
    static QGeoCoordinate coordinateOf(const QVariantMap &record);

    struct Start {
        StartFrom from = StartFrom::Phone;
        QGeoCoordinate coordinate; // invalid when the phone's position is to be waited for
    };
    // The centre the map shows when the picker comes on screen: a set coordinate, then (except
    // when picking a position to send) the watch's latest location, then the phone's position.
    static Start startCentre(int state, const QGeoCoordinate &set, const QVariantMap &watchLocation);
};
