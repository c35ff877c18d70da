#pragma once

#include "AppSession.h"
#include "DevServer.h"
#include "DevServerSimulation.h"
#include "SimulatorDeployment.h"

#include <QTemporaryDir>
#include <memory>

// The application against the simulated service running the demo world in process over
// verified TLS on 127.0.0.1; the world's events run on virtual time.
class AppOnDemoWorld : public AppSession {
public:
    DevServer server;
    std::unique_ptr<DevServerSimulation> simulation;

    // Once per test class; the HTTP roles of roleHosts at theirs (the simulator's web services).
    bool start(const QMap<QString, QString> &roleHosts = {})
    {
        if (!server.listen() || !mDir.isValid())
            return false;
        mDeployment = SimulatorDeployment::write(mDir.path(), server.certificates(), server.hostPort(), roleHosts);
        return !mDeployment.isEmpty();
    }

    // Before each test: a fresh application and a fresh demo world (its timers start on the
    // test's virtual time).
    void setUp()
    {
        AppSession::setUp(mDeployment);
        server.world() = DevServerWorld::demo();
        server.clearReceived();
        simulation = std::make_unique<DevServerSimulation>(server);
    }

    void tearDown()
    {
        AppSession::tearDown();
        server.dropConnections();
        simulation.reset();
    }

private:
    QTemporaryDir mDir;
    QString mDeployment;
};
