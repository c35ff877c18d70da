#pragma once

#include <QList>
#include <QtGlobal>
#include <optional>

// The application's functions as the router, the home shortcuts and the capability table name
// them. The values are the integers host applications, stored shortcut lists and the status
// record use, so they never change.
enum class QZ_FunctionId : int {
    ScanQRCode = 1, // add a watch by scanning its QR code
    LocationMap = 2,
    CallWatch = 3,
    Monitor = 4, // remote listening
    BluetoothAccompany = 5,
    History = 6,
    Game = 7,
    VoiceChat = 8,
    Collision = 9,
    Belt = 10, // the strap-drop alarm
    ArrivalMarks = 11,
    HomeSchool = 12,
    AreaAlarm = 13,
    Activity = 14,
    Settings = 15,
    OpensNothing = 16, // a known id the router answers without opening anything
    AddDevice = 17, // the current watch's profile
    ContinuousLocation = 19,
    FamilyNumbers = 20,
    Password = 27,
    Feedback = 28,
    CustomerService = 29,
    LocationMode = 30,
    Health = 31,
    SitAlarm = 32,
};

// The ids as the integers the public lists carry.
inline QList<int> qzFunctionNumbers(const QList<QZ_FunctionId> &ids)
{
    QList<int> numbers;
    numbers.reserve(ids.size());
    for (QZ_FunctionId id : ids)
        numbers << qToUnderlying(id);
    return numbers;
}

// The function a number names; none for a number no function has.
inline std::optional<QZ_FunctionId> qzFunctionFromNumber(int number)
{
    using F = QZ_FunctionId;
    const F id = static_cast<F>(number);
    switch (id) { // no default: a function added above without a case here is a build warning
    case F::ScanQRCode: case F::LocationMap: case F::CallWatch: case F::Monitor: case F::BluetoothAccompany:
    case F::History: case F::Game: case F::VoiceChat: case F::Collision: case F::Belt: case F::ArrivalMarks:
    case F::HomeSchool: case F::AreaAlarm: case F::Activity: case F::Settings: case F::OpensNothing:
    case F::AddDevice: case F::ContinuousLocation: case F::FamilyNumbers: case F::Password: case F::Feedback:
    case F::CustomerService: case F::LocationMode: case F::Health: case F::SitAlarm:
        return id;
    }
    return std::nullopt;
}
