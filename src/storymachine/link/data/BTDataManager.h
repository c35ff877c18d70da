#pragma once

#include "BTGuideAlbumData.h"
#include "BTListInfo.h"
#include "BTMaSStory.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

// The guide: one group per guide type, each the albums of that type.
using BTGuideGroup = QList<BTGuideAlbumData>;
using BTGuideListInfo = BTListInfo<BTGuideGroup>;
// The stories of one album, accumulated over the pages fetched.
using BTStoryListInfo = BTListInfo<BTMaSStory>;

// The story module's lists from the story services, in memory for the process, so the guide and
// its story lists reopen without a request. Main thread only.
class BTDataManager {
public:
    static BTDataManager &shareInstance();
    static void destroyInstance();
    // Birthdays do not change what the module shows.
    static void updateBirth(quint64 birth) { shareInstance().updateBirthOf(birth); }
    void updateBirthOf(quint64 birth) { Q_UNUSED(birth) }

    const std::shared_ptr<BTGuideListInfo> &guideList() const { return mGuideList; }
    void setGuideList(std::shared_ptr<BTGuideListInfo> list) { mGuideList = std::move(list); }
    // Keyed by the album id as decimal text.
    QHash<QString, std::shared_ptr<BTStoryListInfo>> &guideStoriesList() { return mGuideStoriesList; }
    void setGuideStoriesList(QHash<QString, std::shared_ptr<BTStoryListInfo>> lists) { mGuideStoriesList = std::move(lists); }
    static QString guideKey(qint64 albumID) { return QString::number(albumID); }

    // No region table is shipped, so the regions are an empty list, made on first read.
    QVariantList &regions();

    quint64 allAgeID() const { return mAllAgeID; }
    void setAllAgeID(quint64 id) { mAllAgeID = id; }
    // The current age always reads as the all-ages id; setting it changes nothing.
    quint64 getCurrentAgeID() const { return mAllAgeID; }
    void setGetCurrentAgeID(quint64 id) { Q_UNUSED(id) }

    // The module's other lists, in their declared order, for screens still to come: read by nothing.
    bool bShowReviewUnlockTip = false;
    QVariantMap bookStoryDic, bookListDic, oneChosenListDic, oneBookHeaderDic;
    BTListInfo<QVariant> homeArrayInfo;
    QVariantMap radioDicInfo;
    std::optional<QVariantList> sotfWareArray;
    QVariantMap chosenDicInfo;
    BTListInfo<QVariant> bigCategoryArrayInfo;
    QVariantMap lastestDicInfo, lastestStoryHeaderInfo;
    QVariantList radioHistoryArray;
    QVariantMap oneChoosenHeaderDic, ranklistsDic, riddleHeaderDic, riddleListDic, businessDic, rankClassDic,
        rankStoryListDic, albumsDicInfo, albumStorysDicInfo, collectDicInfo, collectStorysDicInfo, educationDicInfo,
        radioColumns, recommendDicInfo;
    BTListInfo<QVariant> radioArrayInfo;
    QVariantMap radioAnchorList, radioAlbumList, radioDetailDicInfo, radioCommentDicInfo, radioStoriesList;
    BTListInfo<QVariant> machineBannerArrayInfo, guideArrayInfo;
    QVariantMap radioAnchorInfo, radioAlbumInfo, allHomeCells, allRadioHomeCells;
    QDateTime lastRequestHotWordsDate;
    QVariantList agePlans;
    QVariantMap diffAgeCategorys, categoryRecommandStorys;

private:
    BTDataManager() = default;

    QHash<QString, std::shared_ptr<BTStoryListInfo>> mGuideStoriesList;
    std::optional<QVariantList> mRegions;
    quint64 mAllAgeID = 0;
    std::shared_ptr<BTGuideListInfo> mGuideList;
};
