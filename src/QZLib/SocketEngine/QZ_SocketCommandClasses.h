#pragma once

class QZ_SocketCommandTable;

// Where the command classes enter the engine's table: the application calls registerAll() once at
// start-up; tests fill tables of their own.
class QZ_SocketCommandClasses {
public:
    static void registerAll(QZ_SocketCommandTable &table);
};
