#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_SocketWearer.h"

#include <QImage>
#include <QVariantMap>

class QLabel;
class QPushButton;

// A watch's family QR code: a fresh binding code from the device server, drawn as the QR code of
// the landing address followed by the code, with when it was made and how long it is valid. A new
// family member scans it to bind the same watch; the guardian can ask for a new code and share the
// picture to WeChat or QQ.
//   auto *screen = new QZ_DeviceQRCodeViewController;
//   screen->setMDeviceInfo(record);   // before it is shown
class QZ_DeviceQRCodeViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kQrSide = 220;

    explicit QZ_DeviceQRCodeViewController(QWidget *parent = nullptr);

    QVariantMap mDeviceInfo() const { return mDeviceInfo_; }
    void setMDeviceInfo(const QVariantMap &record) { mDeviceInfo_ = record; }

    void refreshAction();
    void shareAction();

    // The text the QR code carries for a binding code: the landing address followed by the code,
    // or the code alone when it already holds the landing address.
    static QString qrText(const QString &code);
    // "yyyy-MM-dd HH:mm:ss" of the first 14 characters of a "yyyyMMddHHmmss" time; empty when
    // shorter.
    static QString creationTimeText(const QString &createdTime);
    // The validity note for a number of minutes.
    static QString promptText(int minutes);
    QImage qrImage() const { return mQrImage; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void initViewElements();
    void socketCall_getQrcode(const QString &imei);
    void codeAnswered(const QVariantMap &para);
    void generateQrcode(const QString &code);
    void showQrImage(const QImage &image);
    // Minutes the code is valid: 5 in edition 20004, else the server's figure.
    static int validMinutes(const QVariant &survival);

    QVariantMap mDeviceInfo_;
    QImage mQrImage;
    bool mAppearedBefore = false;
    QLabel *mQrcodeImgview = nullptr;
    QLabel *mDescripeLabel = nullptr;
    QLabel *mTimeLabel = nullptr;
    QLabel *mPromptLabel = nullptr;
    QPushButton *mRefreshBtn = nullptr;
};
