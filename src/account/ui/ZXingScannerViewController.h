#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_SocketWearer.h"

#include <QImage>
#include <QPointer>

class QLabel;
class QToolButton;
class QZ_CameraCapture;
class QZ_Timer;

// Size: one screen because the camera, the photo decoding, the overlay and the bind request all follow the
// one scan state: a found code holds the scan until the bind is answered or refused.
// Adds a watch by scanning a QR code: the family QR code another guardian shows, from the live
// camera inside the 200 x 200 frame or from a picked photo. The code goes to the device server as
// a bind (C_WEARER 8021); on success the new watch is asked to locate itself, the home tab hears
// the offer to complete its profile (QZ_CompleteProfileOffer) and the flow closes. "手动添加" pushes add mode of the
// watch screen. While the second family adds a device, the scanned IMEI goes to its bind screen.
// Router id 1 opens it at the root of a presented flow.
class ZXingScannerViewController : public QZ_BaseViewController {
    Q_OBJECT
    Q_PROPERTY(int state READ state WRITE setState)
public:
    static constexpr int kCropSide = 200;
    static constexpr int kNaviHeight = 64;
    static constexpr int kDefaultState = 10001;
    static constexpr qint64 kTickMsecs = 20;
    static constexpr int kLineMoveHeight = 190;
    static constexpr int kLineMoveNum = 95;
    static constexpr qint64 kRestartDelayMsecs = 10 * 1000;
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    // Photos are decoded at most this large on their longer side.
    static constexpr int kMaxPhotoDecodeSide = 1024;

    explicit ZXingScannerViewController(QWidget *parent = nullptr);
    ~ZXingScannerViewController() override;

    int state() const { return mState; }
    void setState(int state) { mState = state == 0 ? kDefaultState : state; }

    void manualAction();
    void openPhotoAction();
    void naviBackBtnAction() override;

    // Camera frames are being decoded; cleared by the first code read.
    bool isDecoding() const { return mDecoding; }
    // The scan line moves.
    bool isScanning() const;
    QRect cropRect() const;
    QWidget *scanLine() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void viewDidDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initViewElements();
    void layoutOverlay();
    void startCamera();
    void stopCamera();
    void cameraFrame(const QImage &frame);
    void decodeSuccess(const QString &text);
    void restart();
    void restartLater();
    void stop();
    void scanTimerAction();
    void handleScanImage(const QImage &image);
    void handleScanResult(const QString &text);
    void handleVYXScanResult(const QString &text);
    void socketCall_AddDeviceByQRcode(const QString &code);
    void bindAnswered(const QZ_ReplyEvent &reply);
    void refuseScan();
    void hideNetHud();
    bool isScanAddRX27() const;

    int mState = kDefaultState;
    bool mDecoding = false;
    bool mCameraOn = false;
    bool rightButtonEnable = false;
    bool mAwaitingBind = false; // a bind by code was sent and its reply has not come
    QZ_CameraCapture *mCamera = nullptr;
    QImage mPreview;
    QWidget *mBorderView = nullptr;
    QWidget *mScanLineImgview = nullptr;
    QLabel *promptLabel = nullptr;
    QToolButton *phontBtn = nullptr;
    QZ_Timer *mScanTimer = nullptr;
    int mLineStartY = 0;
    int mLineMoveIndex = 0;
    int mNetHud = 0;
    QString mNewImei;
};
