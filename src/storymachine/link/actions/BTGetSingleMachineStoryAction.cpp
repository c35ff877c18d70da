/*
 * Runs one service for a single story ID and converts the record it brings into a BTMaSStory; a
 * reply without the expected record yields a story built from a default MaSStory instead of an
 * error.
 */
#include "BTGetSingleMachineStoryAction.h"

#include "BTMaSStoryConversion.h"
#include "BTStoryServices.h"
#include "SSingleMachineStoryResponse.h"

BTGetSingleMachineStoryAction::BTGetSingleMachineStoryAction(qint64 storyID, QObject *parent)
    : BTBaseAction(parent), mStoryID(storyID)
{
}

void BTGetSingleMachineStoryAction::start()
{
    runService(std::make_unique<BTGetSingleMachineStoryService>(mStoryID));
}

void BTGetSingleMachineStoryAction::receiveData(const BTServiceResult &result)
{
    cancelService();
    if (onError(result) || !delegateAnswersData())
        return;
    const auto *reply = dynamic_cast<const SSingleMachineStoryResponse *>(result.record.get());
    sendData(btMaSStoryFromRecord(reply ? reply->stStory : MaSStory()));
}
