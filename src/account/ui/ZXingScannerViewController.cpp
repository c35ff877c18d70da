/*
 * Reads a QR code from live camera frames or from an album picture and starts binding the watch it
 * names. Both sources end in decodeSuccess, which either sends the code to the server or opens the
 * RX27 bind screen with the number already filled in. Two states run side by side: mDecoding
 * decides whether frames are searched for a code, while mScanTimer only moves the scan line.
 * Handling a code halts scanning, so each path that stays on this screen has to lead back to
 * restart(). The server's answer arrives in bindAnswered, which leaves the screen or resumes
 * scanning.
 */
#include "ZXingScannerViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_CameraCapture.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_PhotoSource.h"
#include "QZ_QrCodeReader.h"
#include "QZ_ScanCodeText.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketWearer.h"
#include "QZ_Timer.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int kImeiLength = 15;
} // namespace

ZXingScannerViewController::ZXingScannerViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("ZXingScannerViewController"));
}

// Each of these calls does nothing harmful when repeated, so it does not matter whether the screen
// disappeared first. The preview callback holds a bare `this`, so a running preview has to end
// here.
ZXingScannerViewController::~ZXingScannerViewController()
{
    stop();
    stopCamera();
    hideNetHud();
}

// Centred across the screen and, vertically, in the height left below the navigation bar. The
// border, the scan line and the dimming in paintEvent all derive from this rectangle, so they move
// together.
QRect ZXingScannerViewController::cropRect() const
{
    const QSize screen = QZ_KeyWindow::screenSize();
    return {(screen.width() - kCropSide) / 2, (screen.height() - kNaviHeight - kCropSide) / 2, kCropSide, kCropSide};
}

QWidget *ZXingScannerViewController::scanLine() const
{
    return mScanLineImgview;
}

// Tells whether the line is moving, not whether frames are decoded: restart() without a camera
// sets mDecoding but creates no timer.
bool ZXingScannerViewController::isScanning() const
{
    return mScanTimer != nullptr;
}

// With no second family installed the ordinary bind by code applies.
bool ZXingScannerViewController::isScanAddRX27() const
{
    QZ_SecondFamily *family = QZ_SecondFamily::installed();
    return family && family->mIsScanAddRX27();
}

void ZXingScannerViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // Subscribed for the screen's whole life, not per appearance, so answers also arrive while
    // another screen covers this one.
    hearReply(QZ_SocketWearer::kBindWord, [this](const QZ_ReplyEvent &reply) { bindAnswered(reply); });
    setStyleSheet(QStringLiteral("#ZXingScannerViewController { background: white; }"));
    setTitle(QZ_Localizable::text("扫码添加"));
    createNaviBackBtn();
    initViewElements();
}

// Creates the widgets without placing them; layoutOverlay gives them their geometry at each
// appearance.
void ZXingScannerViewController::initViewElements()
{
    createNaviRightBtnWithSelector(QZ_Localizable::text("手动添加"), [this] { manualAction(); })
        ->setObjectName(QStringLiteral("manualButton"));
    mBorderView = new QWidget(this);
    mBorderView->setObjectName(QStringLiteral("mBorderView"));
    mBorderView->setAttribute(Qt::WA_StyledBackground);
    mBorderView->setStyleSheet(QStringLiteral("#mBorderView { background: transparent; border: 3px solid %1; }")
                                   .arg(QZ_AppColors::kActionBlue.name()));
    mScanLineImgview = new QWidget(this);
    mScanLineImgview->setObjectName(QStringLiteral("mScanLineImgview"));
    mScanLineImgview->setAttribute(Qt::WA_StyledBackground);
    mScanLineImgview->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kActionBlue.name()));
    mScanLineImgview->hide();
    promptLabel = new QLabel(QZ_Localizable::text("将二维码图像置于矩形方框内,离手机摄像头10CM左右,系统会自动识别."), this);
    promptLabel->setObjectName(QStringLiteral("promptLabel"));
    promptLabel->setWordWrap(true);
    promptLabel->setAlignment(Qt::AlignCenter);
    promptLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(QZ_AppColors::kBodyText.name()));
    phontBtn = new QToolButton(this);
    phontBtn->setObjectName(QStringLiteral("phontBtn"));
    phontBtn->setIcon(QZ_ViewStyle::image(QStringLiteral("qzscan_album.png")));
    phontBtn->setText(QZ_Localizable::text("从相册中选择"));
    phontBtn->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    phontBtn->setIconSize(QSize(40, 40));
    phontBtn->setStyleSheet(QStringLiteral("#phontBtn { border: none; border-radius: 4px; color: %1; font-weight: bold;"
                                           " font-size: 12px; }")
                                .arg(QZ_AppColors::kEmphasisOrange.name()));
    connect(phontBtn, &QToolButton::clicked, this, &ZXingScannerViewController::openPhotoAction);
    // Asked once here with its hint; each appearance asks again quietly.
    QZ_CommonViewMethod::judgeHasAuthForCamera(true);
}

void ZXingScannerViewController::layoutOverlay()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const QRect crop = cropRect();
    // The border lies 2 pixels outside the crop on every side, leaving most of its 3-pixel stroke
    // off the scanned area.
    mBorderView->setGeometry(crop.adjusted(-2, -2, 2, 2));
    mLineStartY = crop.y() + 5;
    // kLineMoveHeight serves both as the line's length and, in scanTimerAction, as the distance it
    // travels.
    mScanLineImgview->setGeometry(crop.x() + 5, mLineStartY, kLineMoveHeight, 2);
    promptLabel->setGeometry(20, 20, screen.width() - 40, 60);
    // As wide as its caption needs (the English one is longer than the picture's 100 points).
    phontBtn->ensurePolished();
    // Polishing beforehand makes the style sheet's bold 12-pixel font count in sizeHint. On a
    // 320-point screen a hint of 130 gives a width of 138 and a left edge of 91; the cap there is
    // 280.
    const int albumWidth = std::min(screen.width() - 40, std::max(100, phontBtn->sizeHint().width() + 8));
    phontBtn->setGeometry((screen.width() - albumWidth) / 2, screen.height() - 145, albumWidth, 70);
    mScanLineImgview->raise();
}

void ZXingScannerViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("T"));
}

// The layout has to precede restart(), because the moving line starts from the mLineStartY set
// there. The manual button is armed again here after manualAction disarmed it.
void ZXingScannerViewController::viewDidAppear()
{
    QZ_BaseViewController::viewDidAppear();
    rightButtonEnable = true;
    layoutOverlay();
    mLineMoveIndex = 0;
    if (QZ_CommonViewMethod::judgeHasAuthForCamera(false))
        startCamera();
    if (mCameraOn) {
        restart();
        return;
    }
    // No camera to scan with: the frame, the hint and the photo path stay, without a moving line.
    stop();
}

// Only the line stops at this point; the preview runs on until the screen has gone, in
// viewDidDisappear.
void ZXingScannerViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("T"));
    stop();
}

void ZXingScannerViewController::viewDidDisappear()
{
    QZ_BaseViewController::viewDidDisappear();
    rightButtonEnable = false;
    stopCamera();
}

// mCameraOn becomes true only if a photo source and a camera exist and the preview really started.
// The rest of the screen checks this flag, not mCamera.
void ZXingScannerViewController::startCamera()
{
    QZ_PhotoSource *photos = QZ_PhotoSource::installed();
    mCamera = photos ? photos->liveCamera() : nullptr;
    mCameraOn = mCamera && mCamera->startPreview(this, [this](const QImage &frame) { cameraFrame(frame); });
}

void ZXingScannerViewController::stopCamera()
{
    if (mCamera && mCameraOn)
        mCamera->stopPreview();
    mCameraOn = false;
    mDecoding = false;
    // Dropping the last frame keeps paintEvent from showing an old picture at the next appearance.
    mPreview = QImage();
    update();
}

// Every frame is painted, but only those arriving while mDecoding is set are searched for a code.
void ZXingScannerViewController::cameraFrame(const QImage &frame)
{
    mPreview = frame;
    update();
    if (!mDecoding)
        return;
    const QString text = QZ_QrCodeReader::readCentre(frame, kCropSide);
    if (text.isEmpty())
        return;
    // One code, one answer: frames are not decoded again until a restart.
    mDecoding = false;
    // Queued so that the camera's callback returns before the code is handled, which may open
    // another screen. With `this` as context, the call is dropped if the screen is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this, text] { decodeSuccess(text); }, Qt::QueuedConnection);
}

void ZXingScannerViewController::decodeSuccess(const QString &text)
{
    stop();
    if (isScanAddRX27())
        handleVYXScanResult(text);
    else
        handleScanResult(text);
}

// May be called repeatedly: a running timer is kept, so the line does not jump. Without a camera
// only the decoding flag is set and the line stays hidden.
void ZXingScannerViewController::restart()
{
    mDecoding = true;
    if (!mCameraOn)
        return;
    mScanLineImgview->show();
    if (!mScanTimer) {
        mScanTimer = new QZ_Timer(this);
        connect(mScanTimer, &QZ_Timer::timeout, this, &ZXingScannerViewController::scanTimerAction);
        mScanTimer->start(kTickMsecs);
    }
}

// The screen may have been left during the delay, hence the check; viewDidAppear restarts scanning
// by itself on return.
void ZXingScannerViewController::restartLater()
{
    QZ_Timing::singleShot(kRestartDelayMsecs, this, [this] {
        if (isAppeared())
            restart();
    });
}

// Ends the line's movement but leaves mDecoding alone, which is cleared by a code found in a frame
// or by stopCamera. The null timer is what isScanning and restart() test, and the line may not
// exist yet if the view was never loaded.
void ZXingScannerViewController::stop()
{
    delete mScanTimer;
    mScanTimer = nullptr;
    mLineMoveIndex = 0;
    if (mScanLineImgview)
        mScanLineImgview->hide();
}

void ZXingScannerViewController::scanTimerAction()
{
    const int old = mLineMoveIndex++;
    if (old >= 2 * kLineMoveNum)
        mLineMoveIndex = 0;
    const int y = mLineMoveIndex > kLineMoveNum ? mLineStartY + kLineMoveHeight - 2 * (mLineMoveIndex - kLineMoveNum)
                                                : mLineStartY + 2 * mLineMoveIndex;
    mScanLineImgview->move(mScanLineImgview->x(), y);
}

// Returning before stop() lets camera scanning go on when the album cannot be used. An answer with
// neither image nor refusal text counts as cancelled.
void ZXingScannerViewController::openPhotoAction()
{
    QZ_PhotoSource *photos = QZ_PhotoSource::installed();
    if (!photos || !QZ_CommonViewMethod::judgeHasAuthForAlbum(true))
        return;
    stop();
    photos->pickImage(QZ_PhotoSource::Origin::Album, this, [this](const QZ_PhotoSource::Answer &answer) {
        if (answer.hasImage())
            handleScanImage(answer.image);
        else if (!answer.refusal.isEmpty())
            refuseScan();
        else
            restart(); // cancelled
    });
}

void ZXingScannerViewController::handleScanImage(const QImage &image)
{
    stop();
    // Only larger pictures are scaled, so their longer side becomes kMaxPhotoDecodeSide with the
    // proportions kept; this bounds the decoding work. Smaller ones are read as they are.
    const QImage scaled = qMax(image.width(), image.height()) > kMaxPhotoDecodeSide
                              ? image.scaled(kMaxPhotoDecodeSide, kMaxPhotoDecodeSide, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation)
                              : image;
    const QString text = QZ_QrCodeReader::readWhole(scaled);
    if (text.isEmpty()) {
        refuseScan();
        return;
    }
    QMetaObject::invokeMethod(this, [this, text] { decodeSuccess(text); }, Qt::QueuedConnection);
}

// Common end for unreadable pictures and unusable codes. Decoding resumes at once, without the
// pause of restartLater.
void ZXingScannerViewController::refuseScan()
{
    QZ_Notifier::instance().showToast(QZ_Localizable::text("请将二维码填充于方框中"));
    restart();
}

void ZXingScannerViewController::handleScanResult(const QString &text)
{
    // Any code goes as it is: it travels inside JSON written by the JSON writer.
    const QString code = QZ_ScanCodeText::valueOf(text, QStringLiteral("c="));
    // An empty value means that no usable code was found in the text; it is refused here, before
    // anything is sent.
    if (code.isEmpty() || code.size() > QZ_ScanCodeText::kMaxValueLength) {
        refuseScan();
        return;
    }
    socketCall_AddDeviceByQRcode(code);
}

void ZXingScannerViewController::handleVYXScanResult(const QString &text)
{
    // The value must consist of exactly 15 digits, so 14 digits or a letter among them lead to
    // refuseScan.
    static const QRegularExpression imei(QStringLiteral("^\\d{%1}$").arg(kImeiLength));
    const QString value = QZ_ScanCodeText::valueOf(text, QStringLiteral("i="));
    QZ_BaseViewController *bind =
        imei.match(value).hasMatch()
            ? QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_BindRX27ViewController"),
                                                                {{QStringLiteral("mImeiStr"), value}})
            : nullptr;
    // The new screen is still unowned here, so it is deleted when there is no navigation
    // controller to take it. Deleting null is harmless when the number did not match.
    if (!bind || !navigationController()) {
        delete bind;
        refuseScan();
        return;
    }
    navigationController()->pushViewController(bind);
}

void ZXingScannerViewController::socketCall_AddDeviceByQRcode(const QString &code)
{
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    // decodeSuccess has already stopped the scan, so without this restart the screen would stay
    // idle. The pause keeps a code still in front of the camera from raising the alert again
    // immediately.
    if (!engine->getNetcallAvailable(true)) {
        restartLater();
        return;
    }
    QZ_SocketPackageSender::sendRecord({{QZ_SocketKeys::kId, QZ_SocketWearer::kBindByCodeId},
                                        {QZ_SocketKeys::kCmd, QStringLiteral("C_WEARER")},
                                        {QZ_SocketKeys::kPara, QVariantMap{{QStringLiteral("bindingValidationCode"), code}}}});
    // Lets bindAnswered recognise a refusal that carries no request id as the answer to this
    // request.
    mAwaitingBind = true;
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void ZXingScannerViewController::hideNetHud()
{
    if (mNetHud)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

// The awaited answer can no longer come over the dropped link, so the indicator would otherwise
// stay until its timeout.
void ZXingScannerViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    hideNetHud();
}

// Hears every bind reply, including those to requests from the manual form. Success is therefore
// handled in two parts: locating the watch for any bind, leaving the screen only for the scanned
// one.
void ZXingScannerViewController::bindAnswered(const QZ_ReplyEvent &reply)
{
    hideNetHud();
    const QVariantMap para = reply.para();
    const int id = reply.id().toInt();
    // A refusal without a message comes without the request id: while our bind waits, it is ours.
    const bool byCode = id == QZ_SocketWearer::kBindByCodeId || (id == 0 && mAwaitingBind);
    if (byCode)
        mAwaitingBind = false;
    if (reply.succeeded()) {
        // A manual bind pushed above this screen lands here too: its watch locates itself as well.
        mNewImei = para.value(QStringLiteral("wearer")).toMap().value(QZ_SocketKeys::kImei).toString();
        if (!mNewImei.isEmpty())
            QZ_SocketWatchDo::packageWatchDo_Loc(mNewImei);
        if (id == QZ_SocketWearer::kBindByCodeId) {
            // Published before going back, while this screen still exists to supply mState.
            QZ_SessionNotices::publish(QZ_CompleteProfileOffer{mState, {}});
            naviBackBtnAction();
        }
        return;
    }
    // Refusals of other binds are left to their senders; QZ_WatchProfileRequests, for one, shows
    // the message for the form's id.
    if (!byCode)
        return;
    const QString message = para.value(QZ_SocketKeys::kMsg).toString();
    if (!message.isEmpty()) {
        // The alert can outlive the screen, so its callback checks a guarded pointer instead of
        // using `this`. Scanning waits for the button, which keeps the same code from being sent
        // again behind the message.
        QPointer<ZXingScannerViewController> alive(this);
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("确定")},
                                          [alive](int button) {
                                              if (alive && button == 0)
                                                  alive->restart();
                                          });
        return;
    }
    // Refused without a word: scanning resumes after the pause, and only a new scan sends again.
    QZ_Notifier::instance().showToast(QZ_Localizable::text("请将二维码填充于方框中"));
    restartLater();
}

// The flag lets a quick second tap do nothing instead of pushing a second screen; viewDidAppear
// sets it again. Unlike the scan path, the RX27 screen opens here without a number.
void ZXingScannerViewController::manualAction()
{
    if (!rightButtonEnable || !navigationController())
        return;
    rightButtonEnable = false;
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    QZ_BaseViewController *next =
        isScanAddRX27() ? screens.createNamedScreen(QStringLiteral("QZ_BindRX27ViewController"))
                        : screens.createNamedScreen(QStringLiteral("QZ_AddDeviceViewController"),
                                                    {{QStringLiteral("mShowType"), 0}});
    pushScreen(next);
}

void ZXingScannerViewController::naviBackBtnAction()
{
    // The line is stopped before the base class starts to leave the screen.
    stop();
    QZ_BaseViewController::naviBackBtnAction();
}

void ZXingScannerViewController::paintEvent(QPaintEvent *event)
{
    QZ_BaseViewController::paintEvent(event);
    if (!mCameraOn || mPreview.isNull())
        return;
    // The preview fills the screen, centred; outside the frame it is dimmed.
    QPainter painter(this);
    // Expanding covers the widget and cuts off the excess: a 640x480 frame in a 320x568 widget
    // becomes 757x568 and is drawn from x = -218.
    const QSize fill = mPreview.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRect(QPoint((width() - fill.width()) / 2, (height() - fill.height()) / 2), fill), mPreview);
    // Taking the crop out of the clip region keeps the dark layer off it, so the scanned area
    // shows at full brightness.
    QRegion outside(rect());
    outside -= cropRect();
    painter.setClipRegion(outside);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}
