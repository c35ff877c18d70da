#pragma once

#include "BTServiceResult.h"
#include "DevServerCertificates.h"
#include "DevServerStoryService.h"
#include "SimulatorDeployment.h"

#include <QTemporaryDir>

// The simulator's story server on 127.0.0.1 and a deployment whose story role points at it, with
// the simulator's keys and CA.
class StoryServiceWorld {
public:
    StoryServiceWorld() { mStarted = mStory.start(QHostAddress::LocalHost); }

    bool deploy()
    {
        if (!mStarted)
            return false;
        const QString deployment = SimulatorDeployment::write(
            mDir.path(), DevServerCertificates::shared(), QStringLiteral("127.0.0.1:9"),
            {{QStringLiteral("ST"), QStringLiteral("127.0.0.1:%1").arg(mStory.port())}});
        return !deployment.isEmpty() && QZ_DeploymentConfig::shared().loadFile(deployment);
    }
    DevServerStoryService &story() { return mStory; }

private:
    QTemporaryDir mDir;
    DevServerStoryService mStory;
    bool mStarted = false;
};

// A service's delegate that keeps every result.
class RecordingServiceDelegate : public BTReceiveDataDelegate {
public:
    QList<BTServiceResult> results;
    void receiveData(const BTServiceResult &result) override { results.append(result); }
};
