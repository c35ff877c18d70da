#pragma once

#include "BTBaseAction.h"
#include "BTDataManager.h"
#include "SGetCustomGuideInfoResp.h"

#include <QtGlobal>

#include <memory>

// The good-habit guide: answered from the cache for seven days after the last request, else asked
// of the server, grouped by guide type and kept in the cache.
class BTGetGuideListAction : public BTBaseAction {
    Q_OBJECT
public:
    // The guide is asked again once its last request is more than seven days old.
    static constexpr qint64 kFreshSeconds = 604800;

    // lastID: the last album the screen shows (0 for the first page); len: how many it shows.
    BTGetGuideListAction(qint64 lastID, qint64 len, QObject *parent = nullptr);

    void start() override;
    void receiveData(const BTServiceResult &result) override;
    std::shared_ptr<BTGuideListInfo> getResultData() const { return nullptr; }

    qint64 lastID() const { return mLastID; }
    qint64 len() const { return mLen; }

    // The reply's albums in groups, one per guide type in type order (types without albums left
    // out); count is the number of albums placed.
    static QList<BTGuideGroup> groupAlbums(const SGetCustomGuideInfoResp &reply, qint64 *count);

private:
    static qint64 nowSeconds();
    bool isStale(qint64 now) const;

    qint64 mLastID;
    qint64 mLen;
};
