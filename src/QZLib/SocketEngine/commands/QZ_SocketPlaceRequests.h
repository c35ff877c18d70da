#pragma once

// The fence alarm switch the user changed in the watch cache goes to the device server (the places
// commands' enable request, for the wearer's first cached fence).
class QZ_SocketPlaceRequests {
public:
    // Subscribes for the process (start-up; a second call changes nothing).
    static void install();
};
