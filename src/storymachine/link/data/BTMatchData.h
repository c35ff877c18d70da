#pragma once

#include "BTBusinessData.h"

#include <QVariantList>

// A match item the module declares; nothing creates one.
class BTMatchData : public BTBusinessData {
public:
    bool hasHot = false;
    QString audioInfoUrl;
    QString introduce;
    QString waterMark;
    QString detail;
    QString announcement;
    QVariantList accompanies;
    QVariantList titles;
    qint64 activityId = 0;
    qint64 audioLength = 0;
    qint64 alive = 0;
};
