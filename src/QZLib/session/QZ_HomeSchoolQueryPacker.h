#pragma once

#include "QZ_HomeSchoolQuery.h"

// The home-school query while no home-school manager is installed: the data query goes out as the
// command class packs it, so the configuration is fetched after every wearer list all the same.
class QZ_HomeSchoolQueryPacker : public QZ_HomeSchoolQuery {
public:
    void queryUsrConfig(const QString &wearerId, const QString &imei) override;
};
