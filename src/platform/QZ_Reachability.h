#pragma once

#include <QObject>
#include <optional>

// Whether the network is up, and a signal when that changes. The system's answer comes from a
// backend installed at start-up (QZ_NetworkReachability); without one the network counts as
// reachable and failures surface as connection errors. Tests can force the answer.
class QZ_Reachability : public QObject {
    Q_OBJECT
public:
    static QZ_Reachability *shared();

    bool isReachable() const;
    // A forced answer replaces the system's; std::nullopt returns to it. Emits on a change.
    void setForcedReachable(std::optional<bool> reachable);
    // The backend's report of the system's state. Emits on a change unless an answer is forced.
    void setSystemReachable(bool reachable);

signals:
    void reachabilityChanged(bool reachable);

private:
    QZ_Reachability() = default;
    void reportIfChanged();

    std::optional<bool> mForced;
    bool mSystem = true;
    bool mLastReported = true;
};
