/*
 * Builds the parts of the simulated service in dependency order on one server and takes them down
 * again. Accounts, latest data and events are handed by reference to the parts built after them,
 * so the order of the members in the header decides what may refer to what.
 */
#include "DevServerSimulation.h"

#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerLatestDataWords.h"
#include "DevServerLocateWords.h"
#include "DevServerMemberWords.h"
#include "DevServerRelations.h"

DevServerSimulation::DevServerSimulation(DevServer &server)
    : mSettings(server)
    , mPeoplePlaces(server)
    , mEmoticons(server)
    , mFeedback(server)
    , mInsurance(server)
    , mLatestData(new DevServerLatestDataWords(server))
    , mAccounts(new DevServerAccountWords(server))
    , mEvents(new DevServerWorldEvents(server, *mAccounts, *mLatestData))
    , mChat(new DevServerChat(server, *mAccounts))
    , mRelations(new DevServerRelations(server, *mAccounts, mPeoplePlaces))
    , mLocate(new DevServerLocateWords(server, mSettings, *mLatestData, *mEvents))
    , mMembers(new DevServerMemberWords(server, *mAccounts, mPeoplePlaces, *mEvents))
{
    mPeoplePlaces.loadWorld();
    // People and places ask for a connection's watches through this callback, so the answer
    // follows the accounts' state at the time of each call.
    mPeoplePlaces.setWatchesOfConnection([this](int connection) { return mAccounts->watchesOf(connection); });
}

DevServerSimulation::~DevServerSimulation()
{
    // The events and the chat read the other parts: they go first.
    delete mMembers;
    // Holds references to the events and latest data, so it goes before both.
    delete mLocate;
    delete mRelations;
    delete mChat;
    delete mEvents;
    delete mAccounts;
    delete mLatestData;
}
