#pragma once

#include "QZ_HttpJob.h"

#include <QVariantMap>

// Asks the TMS service whether newer Bluetooth firmware exists for a watch: a GET of
// "<TMS>/bluetoothUpdate" with the watch's model, software version number and firmware version,
// each URL-encoded. The reply is a JSON object {"error": number, 0 on success, "data":
// {"btFileUrl", and optionally "btFileSha256"}}; a missing or empty address means up to date.
class QZ_WatchFirmwareCheck : public QZ_HttpJob {
    Q_OBJECT
public:
    explicit QZ_WatchFirmwareCheck(const QVariantMap &device, QObject *parent = nullptr);

    static QUrl checkUrl(const QVariantMap &device);

    int error() const { return mError; }
    QUrl imageUrl() const { return mImageUrl; }
    QString digest() const { return mDigest; } // empty when the reply gives none

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    int mError = 0;
    QUrl mImageUrl;
    QString mDigest;
};
