#pragma once

#include "QZ_HttpJob.h"

#include <QVariant>

// Asks the news service for the date of its newest article ("lastArticleDate"). The reply must be
// a JSON object; its "data"."lastDate" is the result (null when the service names none).
class QZ_NewsDateCheck : public QZ_HttpJob {
    Q_OBJECT
public:
    explicit QZ_NewsDateCheck(QObject *parent = nullptr);

    // The news service's base address ("…/news/api/"); empty when the deployment names no host.
    static QString serviceBaseUrl();

    // A number is kept as a 64-bit integer, so that the stored text reads back as the same number.
    QVariant lastDate() const { return mLastDate; }

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    QVariant mLastDate;
};
