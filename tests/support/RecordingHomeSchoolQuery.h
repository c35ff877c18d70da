#pragma once

#include "QZ_HomeSchoolQuery.h"

#include <QStringList>

// Home-school manager double: remembers each query as "<wearerId>|<imei>".
class RecordingHomeSchoolQuery : public QZ_HomeSchoolQuery {
public:
    QStringList queries;
    void queryUsrConfig(const QString &wearerId, const QString &imei) override { queries << wearerId + "|" + imei; }
};
