/*
 * Declares an action whose start() runs a service on each call and whose receiveData() passes the
 * converted story on to the delegate.
 */
#pragma once

#include "BTBaseAction.h"

#include <QtGlobal>

// One story with fresh play addresses; never cached.
class BTGetSingleMachineStoryAction : public BTBaseAction {
    Q_OBJECT
public:
    explicit BTGetSingleMachineStoryAction(qint64 storyID, QObject *parent = nullptr);

    void start() override;
    void receiveData(const BTServiceResult &result) override;

    qint64 storyID() const { return mStoryID; }

private:
    qint64 mStoryID;
};
