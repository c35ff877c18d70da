#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

// A story device's message log, newest first, as the service keeps it: the child's days walked
// back from now, a school day's (Monday to Friday) events or a rest day's, each at its time of day
// and only once that time has come, up to the log's length. A world names them:
//
//   {"who": "乐乐", "count": 65,
//    "schoolDay": [{"time": "HH:mm", "text": "到达学校"}, ...], "restDay": [...]}
//
// A message's id is its day and its place in the day, so a log read again later keeps its ids.
// The service writes its times in mixed forms: "startTime" as a number, or its digits for every
// third id; "lastUpdatedTime" with a tenth of a second for odd ids.
class DevServerDeviceMessages {
public:
    DevServerDeviceMessages() = default;
    explicit DevServerDeviceMessages(const QJsonObject &world) : mWorld(world) {}

    QJsonArray newestFirst(const QDateTime &now) const;

private:
    QJsonObject mWorld;
};
