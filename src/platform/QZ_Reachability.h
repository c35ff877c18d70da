#pragma once

#include <QObject>
#include <optional>

// Whether the network is up, and a signal when that changes. The system's answer comes from a
// backend installed at start-up (QZ_NetworkReachability); without one the network counts as
// reachable and failures surface as connection errors. Tests can force the answer.
// The kind of link is known too where the backend tells it (WiFi, cellular, another or none).
class QZ_Reachability : public QObject {
    Q_OBJECT
public:
    enum class NetworkKind { None, WiFi, Cellular, Other };

    static QZ_Reachability *shared();

    bool isReachable() const;
    // A forced answer replaces the system's; std::nullopt returns to it. Emits on a change.
    void setForcedReachable(std::optional<bool> reachable);
    // The backend's report of the system's state. Emits on a change unless an answer is forced.
    void setSystemReachable(bool reachable);

    // The link in use: None whenever the network is unreachable; Other where the system does
    // not say (a wired link, or no backend).
    NetworkKind networkKind() const;
    void setForcedNetworkKind(std::optional<NetworkKind> kind);
    void setSystemNetworkKind(NetworkKind kind);

signals:
    void reachabilityChanged(bool reachable);

private:
    QZ_Reachability() = default;
    void reportIfChanged();

    std::optional<bool> mForced;
    bool mSystem = true;
    bool mLastReported = true;
    std::optional<NetworkKind> mForcedKind;
    NetworkKind mSystemKind = NetworkKind::Other;
};
