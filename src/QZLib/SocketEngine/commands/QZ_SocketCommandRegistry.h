#pragma once

class QZ_SocketCommandTable;

// The one place where every command class puts its packers (by request id) and parsers (by reply
// and push word) into a table; the application does it once for the shared table at start-up.
class QZ_SocketCommandRegistry {
public:
    static void registerAll(QZ_SocketCommandTable &table);
};
