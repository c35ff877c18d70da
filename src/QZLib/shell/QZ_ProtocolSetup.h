#pragma once

class QZ_SocketCommandTable;

// What the application hangs on the device-server protocol, in one function so that the
// application, the demo and the fuzz targets build the same table: every command class's words and
// request ids with the listeners of each latest-data report, the session's steps after the login
// reply and the wearer list with its queries for a watch new to the cache, and the host's position
// hook.
class QZ_ProtocolSetup {
public:
    static void install(QZ_SocketCommandTable &table);
};
