#include "BTGetGuideListAction.h"

#include "BTImagePiexHelper.h"
#include "BTMachineTypeInfo.h"
#include "BTSettingKeys.h"
#include "BTStoryServices.h"
#include "BTUserDefaults.h"
#include "QZ_Clock.h"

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
    const bool stale = isStale(now);
    const std::shared_ptr<BTGuideListInfo> &cached = BTDataManager::shareInstance().guideList();
    if (cached && !cached->result().isEmpty() && mLen == 0 && !stale) {
        sendData(cached);
        return;
    }
    runService(std::make_unique<BTGetGuideListService>(mLastID));
    BTUserDefaults::setInteger(nowSeconds(), BTSettingKeys::guideTimeouts);
}

QList<BTGuideGroup> BTGetGuideListAction::groupAlbums(const SGetCustomGuideInfoResp &reply, qint64 *count)
{
    QList<BTMachineTypeInfo> types;
    for (const SGuideTypeInfo &type : reply.vecGuideInfo)
        types.append({type.uID, type.strTypeText});
    QList<BTGuideAlbumData> albums;
    for (const SGuideAlbum &album : reply.vecSGuideAlbum.value_or(QList<SGuideAlbum>())) {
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
        albums.append(data);
    }
    // An album of a type the reply does not list is placed nowhere.
    QList<BTGuideGroup> groups;
    *count = 0;
    for (const BTMachineTypeInfo &type : std::as_const(types)) {
        BTGuideGroup group;
        for (const BTGuideAlbumData &album : std::as_const(albums)) {
            if (album.eGuideType != type.uID)
                continue;
            BTGuideAlbumData placed = album;
            placed.strTypeText = type.strTypeText;
            group.append(placed);
        }
        if (group.isEmpty())
            continue;
        *count += group.size();
        groups.append(group);
    }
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
        auto list = std::make_shared<BTGuideListInfo>();
        list->setResult(std::move(groups));
        list->countInNet = count;
        cache.setGuideList(std::move(list));
    }
    sendData(cache.guideList());
}
