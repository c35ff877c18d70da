#pragma once

// Every watch the cache takes in is registered for drop alarms (QZ_AlertEnigne::initWatchDropInfo).
class QZ_DropAlarmRegistration {
public:
    // Subscribes for the process (start-up; a second call changes nothing).
    static void install();
};
