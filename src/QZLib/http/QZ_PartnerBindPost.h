#pragma once

#include "QZ_HttpJob.h"

#include <QJsonObject>

// One post of a newly bound watch to the partner's binding service: a JSON body, answered by a
// JSON object whose "errno" 0 is success; any other answer is a service error.
class QZ_PartnerBindPost : public QZ_HttpJob {
    Q_OBJECT
public:
    QZ_PartnerBindPost(const QUrl &url, const QJsonObject &body, QObject *parent = nullptr);

protected:
    Status prepareResult(const QByteArray &body) override;
};
