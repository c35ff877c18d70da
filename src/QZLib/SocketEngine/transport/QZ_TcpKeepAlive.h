#pragma once

#include <QtGlobal>

// TCP keep-alive in minutes instead of the system's two hours, so that a peer that died on a quiet
// link (the heartbeat expects no reply) is found while the guardian still looks at the screen.
class QZ_TcpKeepAlive {
public:
    static constexpr int kIdleSecs = 3 * 60;
    static constexpr int kIntervalSecs = 60;
    static constexpr int kProbeCount = 3;

    // Turns keep-alive on with the times above; false (and a log line) when the system refuses.
    static bool apply(qintptr descriptor);
};
