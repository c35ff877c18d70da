#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// One line to the simulator's control channel (the address the deployment file names), for the
// demo tours that make the simulated world do something. The answer is the channel's lines up to
// its "ok" or "error: ..."; empty when there is no channel or it could not be reached.
class QZ_SimulatorControl {
public:
    static void send(const QString &line, QObject *context, std::function<void(const QStringList &answer)> answered);
};
