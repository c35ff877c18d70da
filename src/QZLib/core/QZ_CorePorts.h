#pragma once

// The core's floors reach each other only through ports: the database asks whose rows to use, the
// capability table asks for a watch's record, the data facade asks for the stored chat messages.
// This, on the floor above them all, answers each from the other side, and has the alarms hear the
// watches the cache takes in; start-up installs it before anything reads the database, the
// capabilities or the chat files, and before the first watch is stored.
class QZ_CorePorts {
public:
    static void install();
};
