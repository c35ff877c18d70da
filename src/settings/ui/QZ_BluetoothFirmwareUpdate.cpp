/*
 * Takes a firmware update of the selected watch up to the hand-over, as a chain of asynchronous
 * steps. updateBluetooth starts a check, its finish handler either reuses a stored image or starts
 * a download, and both ways meet in turnToUpgradeDetailPage. The image name and digest from the
 * check are kept in members, because the download's handler and the hand-over read them after the
 * check has been deleted. Both finish handlers hide the busy indicator first, so their early
 * returns cannot leave it on.
 */
#include "QZ_BluetoothFirmwareUpdate.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NetHud.h"
#include "QZ_Notifier.h"
#include "QZ_Reachability.h"
#include "QZ_SocketKeys.h"
#include "QZ_WatchBluetoothName.h"
#include "QZ_WatchFirmwareCheck.h"
#include "QZ_WatchFirmwareDownload.h"
#include "QZ_WatchFirmwareImage.h"
#include "QZ_WatchUpgradeManager.h"

#include <QFile>

QZ_BluetoothFirmwareUpdate::QZ_BluetoothFirmwareUpdate(QZ_NetHud &hud, QObject *parent) : QObject(parent), mNetHud(hud) {}

// Abandons a job still in flight. mNetHud must stay untouched here: the settings hub holds the
// indicator as a member, and its members are destroyed before QObject deletes its children, this
// object among them.
QZ_BluetoothFirmwareUpdate::~QZ_BluetoothFirmwareUpdate()
{
    replaceHttpRequest(nullptr);
}

void QZ_BluetoothFirmwareUpdate::replaceHttpRequest(QZ_HttpJob *job)
{
    // httpRequest is a QPointer, so it reads null once a finished job's deleteLater has run. When
    // a check leads straight to a download, the check is still alive here and gets a second
    // deleteLater, which Qt allows.
    if (httpRequest) {
        httpRequest->abandon();
        httpRequest->deleteLater();
    }
    httpRequest = job;
}

void QZ_BluetoothFirmwareUpdate::updateBluetooth()
{
    const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    const QString name = QZ_WatchBluetoothName::md5Tosubstring(device.value(QZ_SocketKeys::kImei).toString());
    const QZ_WatchUpgradeManager *manager = QZ_WatchUpgradeManager::installed();
    // A manager busy with this same watch does not stop the check; only a different device name
    // does.
    if (manager && manager->model() != QZ_WatchUpgradeManager::kStateIdle && manager->deviceName() != name) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("同时只能有一个设备升级，请等待其他设备升级完成！"));
        return;
    }
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
        return;
    }
    mNetHud.show();
    auto *check = new QZ_WatchFirmwareCheck(device, this);
    replaceHttpRequest(check);
    connect(check, &QZ_HttpJob::finished, this, [this, check] { updateBluetooth_requestFinished(check); });
    check->start();
}

void QZ_BluetoothFirmwareUpdate::updateBluetooth_requestFinished(QZ_WatchFirmwareCheck *check)
{
    mNetHud.hide();
    // Deletion waits for the event loop, so the status, address and digest can still be read
    // below.
    check->deleteLater();
    if (!check->status().good()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("检查更新失败"));
        return;
    }
    if (check->imageUrl().isEmpty()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("已经是最新版"));
        return;
    }
    const QString name = QZ_WatchFirmwareImage::fileNameOf(check->imageUrl());
    const QString folder = QZ_WatchFirmwareImage::folder();
    // Only a plain image name may become a file of the image folder.
    if (name.isEmpty() || folder.isEmpty()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("检查更新失败"));
        return;
    }
    watchHexName_ = name;
    mImageDigest = check->digest();
    // Both values go into one arg() call, so a "%2" inside the folder would not be taken for a
    // placeholder. With folder /a and name b.hex the path is /a/b.hex.
    const QString path = QStringLiteral("%1/%2").arg(folder, name);
    if (QFile::exists(path)) {
        // A stored image came from a complete download; it is reused only while it verifies.
        if (QZ_WatchFirmwareImage::verifies(path, name, mImageDigest, true)) {
            turnToUpgradeDetailPage();
            return;
        }
        QFile::remove(path);
    }
    requestDownloadWatchHexDestinationPath(check->imageUrl(), path);
}

void QZ_BluetoothFirmwareUpdate::requestDownloadWatchHexDestinationPath(const QUrl &address, const QString &path)
{
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
        return;
    }
    mNetHud.show();
    auto *download = new QZ_WatchFirmwareDownload(address, QZ_WatchFirmwareImage::temporaryPathFor(address), this);
    replaceHttpRequest(download);
    connect(download, &QZ_HttpJob::finished, this,
            [this, download, path] { downloadWatchHex_requestFinished(download, path); });
    download->start();
}

void QZ_BluetoothFirmwareUpdate::downloadWatchHex_requestFinished(QZ_WatchFirmwareDownload *download,
                                                                     const QString &destination)
{
    mNetHud.hide();
    download->deleteLater();
    const QString temporary = download->temporaryPath();
    const bool whole = download->status().good();
    if (whole && QZ_WatchFirmwareImage::verifies(temporary, watchHexName_, mImageDigest, download->complete())) {
        // QFile::rename does not overwrite, so an image left under this name has to go first. If
        // the rename fails, the code falls through to the clean-up and the failure toast.
        QFile::remove(destination);
        if (QFile::rename(temporary, destination)) {
            turnToUpgradeDetailPage();
            return;
        }
    }
    // A whole image that does not verify, or a range the server cannot serve, is no start to
    // resume from; a cut download is.
    if (whole || download->httpStatus() == 416)
        QFile::remove(temporary);
    QZ_Notifier::instance().showToast(QZ_Localizable::text("下载更新失败"));
}

void QZ_BluetoothFirmwareUpdate::turnToUpgradeDetailPage()
{
    if (watchHexName_.isEmpty())
        return;
    emit screenChosen(QStringLiteral("QZ_WatchUpgradeDetailViewController"));
    if (QZ_WatchUpgradeManager *manager = QZ_WatchUpgradeManager::installed()) {
        const QString imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
        manager->setDeviceName(QZ_WatchBluetoothName::md5Tosubstring(imei));
        manager->setHexName(watchHexName_);
        manager->setWatchImei(imei);
        manager->setImageDigest(mImageDigest);
    }
}
