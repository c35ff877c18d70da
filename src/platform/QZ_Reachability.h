#pragma once

#include <QObject>
#include <optional>

// Whether the network is up, and a signal when that changes. Backed by the system's network
// information where a backend exists; without one the network counts as reachable and failures
// surface as connection errors. Tests (and hosts without a backend) can force the answer.
class QZ_Reachability : public QObject {
    Q_OBJECT
public:
    static QZ_Reachability *shared();

    bool isReachable() const;
    // A forced answer replaces the system's; std::nullopt returns to it. Emits on a change.
    void setForcedReachable(std::optional<bool> reachable);

signals:
    void reachabilityChanged(bool reachable);

private:
    QZ_Reachability();
    bool systemReachable() const;

    std::optional<bool> mForced;
    bool mLastReported = true;
};
