#pragma once

#include "BTBaseAction.h"

#include <QtGlobal>

// The stories of one guide album: answered from the cache when the screen starts afresh and the
// album's stories are held, else a page asked of the server and added to the album's entry.
class BTGetCGStoryListAction : public BTBaseAction {
    Q_OBJECT
public:
    // guideID: the album; lastID: the last story the screen shows (0 for the first page); len: how
    // many it shows.
    BTGetCGStoryListAction(qint64 guideID, qint64 lastID, qint64 len, QObject *parent = nullptr);

    void start() override;
    void receiveData(const BTServiceResult &result) override;

    qint64 guideID() const { return mGuideID; }
    qint64 lastID() const { return mLastID; }
    qint64 len() const { return mLen; }

private:
    qint64 mGuideID;
    qint64 mLastID;
    qint64 mLen;
};
