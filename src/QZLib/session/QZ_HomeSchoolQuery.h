#pragma once

#include <QString>

// The home-school reminders' manager as the session sees it: after every non-empty wearer list it
// asks for the configuration of all wearers (empty wearer id and imei). The home-school feature
// implements it and installs itself with QZ_SocketSession::setHomeSchoolQuery(); until then
// QZ_HomeSchoolQueryPacker sends the query.
class QZ_HomeSchoolQuery {
public:
    virtual ~QZ_HomeSchoolQuery() = default;
    virtual void queryUsrConfig(const QString &wearerId, const QString &imei) = 0;
};
