#pragma once

#include "QZ_AppEvent.h"

#include <QString>

// What the home-school managers tell the home-school screens, each a record of its own heard by
// subscribing to QZ_AppEvent<record> for as long as the screen lives: which request an
// answer is for is a value of an enum, never a text to compare.

// The home-school manager's answer to a request it sent to the device server.
struct QZ_HomeSchoolAnswer {
    enum class Request {
        LoadConfigurations, // every reply to the query of the account's configurations
        AddPlace,
        UpdatePlace,
        DeletePlace,
        SavePeriods,   // once, when the last awaited reply of the save has come
        DeletePeriods, // only when its reply could not be read
    };
    Request request = Request::LoadConfigurations;
    // As the replies said by their words' rule; a save of periods only when every reply did.
    bool succeeded = false;
    // The server's code (the first refusal's, for a save of periods), the manager's own
    // QZ_NewHomeSchoolManager::kUnreadable for a reply it could not read, empty where the reply
    // carried none.
    QString status;

    friend bool operator==(const QZ_HomeSchoolAnswer &, const QZ_HomeSchoolAnswer &) = default;
};

// A wearer's day has a new event, made by the phone's engine or pushed by the server.
struct QZ_HomeSchoolChildEvent {
    QString wearerId;
};

// The older reminder stored a watch's day log anew.
struct QZ_ArrivalMarkLogStored {};

// The device server answered an update of the older reminder's two marks.
struct QZ_ArrivalMarkUpdated {
    enum class Request {
        Switch,   // the status screen's switch, sent by the reminder engine
        Settings, // the settings screen's save of a configuration the server knows
    };
    Request request = Request::Switch;
    bool accepted = false;

    friend bool operator==(const QZ_ArrivalMarkUpdated &, const QZ_ArrivalMarkUpdated &) = default;
};
