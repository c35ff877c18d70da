/*
 * Fetches the guide's albums and keeps them, grouped by type, in the shared BTDataManager. start()
 * weighs the cached list against a request time kept in BTUserDefaults and either sends the list
 * or runs a service. receiveData() groups the reply with groupAlbums(), replaces or extends the
 * cached list according to mLastID, and sends the result.
 */
#include "BTGetGuideListAction.h"

#include "BTImagePiexHelper.h"
#include "BTMachineTypeInfo.h"
#include "BTSettingKeys.h"
#include "BTStoryServices.h"
#include "BTUserDefaults.h"
#include "QZ_Clock.h"

#include <QHash>

static_assert(SGetCustomGuideInfoResp::kAlbumsRead >= kStoryListCount, "the decoder keeps every album a page asks for");

BTGetGuideListAction::BTGetGuideListAction(qint64 lastID, qint64 len, QObject *parent)
    : BTBaseAction(parent), mLastID(lastID), mLen(len)
{
}

qint64 BTGetGuideListAction::nowSeconds()
{
    return QZ_Clock::currentMSecsSinceEpoch() / 1000;
}

bool BTGetGuideListAction::isStale(qint64 now) const
{
    // A missing time counts as fresh and starts the period now. With 1000000 stored, a now of
    // 1604800 gives 604800 and is still fresh; 1604801 is stale.
    const QVariant stored = BTUserDefaults::valueForKey(BTSettingKeys::guideTimeouts);
    if (!stored.isValid()) {
        BTUserDefaults::setInteger(now, BTSettingKeys::guideTimeouts);
        return false;
    }
    return now - stored.toLongLong() > kFreshSeconds;
}

void BTGetGuideListAction::start()
{
    cancelService();
    const qint64 now = nowSeconds();
    // Asked before the cache test because the call may also store the first request time.
    const bool stale = isStale(now);
    const std::shared_ptr<BTGuideListInfo> &cached = BTDataManager::shareInstance().guideList();
    if (cached && !cached->result().isEmpty() && mLen == 0 && !stale) {
        sendData(cached);
        return;
    }
    runService(std::make_unique<BTGetGuideListService>(mLastID));
    // The period runs from the request, not from the arrival of its reply.
    BTUserDefaults::setInteger(nowSeconds(), BTSettingKeys::guideTimeouts);
}

QList<BTGuideGroup> BTGetGuideListAction::groupAlbums(const SGetCustomGuideInfoResp &reply, qint64 *count)
{
    // Each type's group by its id, in type order; a type listed twice keeps its first place.
    QList<BTGuideGroup> byType;
    QList<QString> typeTexts;
    QHash<quint32, qsizetype> groupOfType;
    for (const SGuideTypeInfo &type : reply.vecGuideInfo) {
        if (groupOfType.contains(type.uID))
            continue;
        // The size before emplaceBack() is the new group's index, and typeTexts grows in step, so
        // one index serves both lists. Types 7, 3, 7 give 7 at 0 and 3 at 1; the second 7 is
        // skipped.
        groupOfType.insert(type.uID, byType.size());
        byType.emplaceBack();
        typeTexts.append(type.strTypeText);
    }
    // One pass over the albums, no more than were asked for; an album of a type the reply does
    // not list is placed nowhere.
    *count = 0;
    for (const SGuideAlbum &album : reply.vecSGuideAlbum.value_or(QList<SGuideAlbum>())) {
        if (*count == kStoryListCount)
            break;
        const auto group = groupOfType.constFind(album.eGuideType);
        if (group == groupOfType.cend())
            continue;
        BTGuideAlbumData data;
        data.uID = album.uID;
        data.strName = album.strName;
        data.eGuideType = album.eGuideType;
        data.uStoryCount = album.uStoryCount;
        data.uStamp = album.uStamp;
        data.uColor = album.uColor;
        data.strPic = BTImagePiexHelper::picURLWithType(1, album.sLogo ? album.sLogo->strUrl : QString());
        data.strIcon = album.sPic ? album.sPic->strUrl : QString();
        data.strInfo = album.strIntro;
        data.strTypeText = typeTexts.at(*group);
        byType[*group].append(data);
        ++*count;
    }
    QList<BTGuideGroup> groups;
    for (BTGuideGroup &group : byType)
        if (!group.isEmpty())
            groups.append(std::move(group));
    return groups;
}

void BTGetGuideListAction::receiveData(const BTServiceResult &result)
{
    cancelService();
    if (onError(result) || !delegateAnswersData())
        return;
    const auto *reply = dynamic_cast<const SGetCustomGuideInfoResp *>(result.record.get());
    const SGetCustomGuideInfoResp empty;
    qint64 count = 0;
    QList<BTGuideGroup> groups = groupAlbums(reply ? *reply : empty, &count);
    BTDataManager &cache = BTDataManager::shareInstance();
    // A first page stands for the whole guide (a refresh must not show every album twice); only
    // further pages add to what is held.
    if (cache.guideList() && mLastID != 0) {
        cache.guideList()->result().append(groups);
    } else {
        // A new object takes the place of the old one, so whoever still holds the former list
        // keeps it unchanged.
        auto list = std::make_shared<BTGuideListInfo>();
        list->setResult(std::move(groups));
        list->countInNet = count;
        cache.setGuideList(std::move(list));
    }
    sendData(cache.guideList());
}
