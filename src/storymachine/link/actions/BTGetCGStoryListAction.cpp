/*
 * Serves one album's stories page by page. start() either hands out the cached entry at once or
 * runs a service, and receiveData() turns the reply into stories, adds them to the album's entry
 * in the shared BTDataManager and sends that whole entry. The delegate thus gets the list gathered
 * so far, not just the new page.
 */
#include "BTGetCGStoryListAction.h"

#include "BTDataManager.h"
#include "BTMaSStoryConversion.h"
#include "BTStoryServices.h"
#include "SGetCGtorysResp.h"

BTGetCGStoryListAction::BTGetCGStoryListAction(qint64 guideID, qint64 lastID, qint64 len, QObject *parent)
    : BTBaseAction(parent), mGuideID(guideID), mLastID(lastID), mLen(len)
{
}

void BTGetCGStoryListAction::start()
{
    cancelService();
    const std::shared_ptr<BTStoryListInfo> cached =
        BTDataManager::shareInstance().guideStoriesList().value(BTDataManager::guideKey(mGuideID));
    // Held stories answer a fresh start, also when the delegate takes no data.
    if (cached && !cached->result().isEmpty() && mLen == 0) {
        sendData(cached);
        return;
    }
    runService(std::make_unique<BTGetCGStoryListService>(mGuideID, mLastID));
}

void BTGetCGStoryListAction::receiveData(const BTServiceResult &result)
{
    cancelService();
    if (onError(result) || !delegateAnswersData())
        return;
    const auto *reply = dynamic_cast<const SGetCGtorysResp *>(result.record.get());
    QList<BTMaSStory> stories;
    for (const MaSStory &story : reply ? reply->vecStorys.value_or(QList<MaSStory>()) : QList<MaSStory>()) {
        if (stories.size() == kStoryListCount)
            break;
        stories.append(btMaSStoryFromRecord(story));
    }
    const qint64 total = reply ? reply->uTotal : 0;

    // Taken by reference, so that insert() below changes the shared cache and not a copy.
    auto &lists = BTDataManager::shareInstance().guideStoriesList();
    const QString key = BTDataManager::guideKey(mGuideID);
    std::shared_ptr<BTStoryListInfo> entry = lists.value(key);
    if (entry) {
        // The entry is shared: a screen that still holds it sees the new stories too.
        entry->result().append(stories);
    } else {
        entry = std::make_shared<BTStoryListInfo>();
        entry->setResult(std::move(stories));
        lists.insert(key, entry);
    }
    entry->countInNet = total;
    sendData(entry);
}
