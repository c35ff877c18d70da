#pragma once

#include "DevServerChat.h"
#include "DevServerEmoticonPack.h"
#include "DevServerFeedbackWords.h"
#include "DevServerInsuranceWords.h"
#include "DevServerPeoplePlaces.h"
#include "DevServerSettingsWords.h"
#include "DevServerWorldEvents.h"

class DevServer;
class DevServerAccountWords;
class DevServerLatestDataWords;
class DevServerLocateWords;
class DevServerMemberWords;
class DevServerRelations;

// The whole simulated service on one DevServer: every word set installed, their stores filled
// from the server's world, and the world's own events running (DevServerWorldEvents). The standalone simulator runs one; a test that wants the living demo
// world runs one in process (create it after the server, drop it before).
//
//   DevServer server; DevServerSimulation simulation(server);
//   simulation.accounts().setKickOut(false);
class DevServerSimulation {
public:
    explicit DevServerSimulation(DevServer &server);
    ~DevServerSimulation();
    DevServerSimulation(const DevServerSimulation &) = delete;
    DevServerSimulation &operator=(const DevServerSimulation &) = delete;

    DevServerAccountWords &accounts() { return *mAccounts; }
    DevServerLatestDataWords &latestData() { return *mLatestData; }
    DevServerPeoplePlaces &peoplePlaces() { return mPeoplePlaces; }
    DevServerSettingsWords &settings() { return mSettings; }
    DevServerEmoticonPack &emoticons() { return mEmoticons; }
    DevServerWorldEvents &events() { return *mEvents; }
    DevServerChat &chat() { return *mChat; }
    DevServerFeedbackWords &feedback() { return mFeedback; }
    DevServerInsuranceWords &insurance() { return mInsurance; }
    DevServerRelations &relations() { return *mRelations; }
    DevServerLocateWords &locate() { return *mLocate; }

private:
    DevServerSettingsWords mSettings;
    DevServerPeoplePlaces mPeoplePlaces;
    DevServerEmoticonPack mEmoticons;
    DevServerFeedbackWords mFeedback;
    DevServerInsuranceWords mInsurance;
    DevServerLatestDataWords *mLatestData; // a child of the server, deleted with this
    DevServerAccountWords *mAccounts;      // a child of the server, deleted with this
    DevServerWorldEvents *mEvents;         // a child of the server, deleted with this
    DevServerChat *mChat;                  // deleted with this
    DevServerRelations *mRelations;        // a child of the server, deleted with this
    DevServerLocateWords *mLocate;         // a child of the server, deleted with this
    DevServerMemberWords *mMembers;        // deleted with this
};
