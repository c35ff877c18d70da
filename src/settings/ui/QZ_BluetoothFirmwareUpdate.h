#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QZ_HttpJob;
class QZ_NetHud;
class QZ_WatchFirmwareCheck;
class QZ_WatchFirmwareDownload;

// The settings hub's firmware row: asks whether the selected watch has new Bluetooth firmware,
// downloads the image (or reuses a stored one that verifies), and hands it to the update manager
// as its page opens. One request at a time; the hub's busy indicator runs while it does.
class QZ_BluetoothFirmwareUpdate : public QObject {
    Q_OBJECT
public:
    QZ_BluetoothFirmwareUpdate(QZ_NetHud &hud, QObject *parent);
    ~QZ_BluetoothFirmwareUpdate() override;

    void updateBluetooth();
    void requestDownloadWatchHexDestinationPath(const QUrl &address, const QString &path);
    void turnToUpgradeDetailPage();
    QString watchHexName() const { return watchHexName_; }

signals:
    // The update manager's page, by its screen name.
    void screenChosen(const QString &name);

private:
    void updateBluetooth_requestFinished(QZ_WatchFirmwareCheck *check);
    void downloadWatchHex_requestFinished(QZ_WatchFirmwareDownload *download, const QString &destination);
    void replaceHttpRequest(QZ_HttpJob *job);

    QZ_NetHud &mNetHud;
    QPointer<QZ_HttpJob> httpRequest;
    QString watchHexName_;
    QString mImageDigest;
};
