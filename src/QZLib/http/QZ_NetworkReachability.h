#pragma once

// Feeds the system's network state (Qt's network information backend, where one exists) into
// QZ_Reachability; installed once at start-up.
class QZ_NetworkReachability {
public:
    static void install();
};
