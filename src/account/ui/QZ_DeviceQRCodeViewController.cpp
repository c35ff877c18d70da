/*
 * Asks the device server for a watch's binding code and draws the answer as a QR code that can be
 * refreshed and shared. A request starts in viewDidLoad(), in refreshAction() or on a return to
 * the screen, and goes out through socketCall_getQrcode(). The reply comes back separately through
 * the handler registered in viewDidLoad(), which passes a success to codeAnswered() to update the
 * picture and the labels. mQrImage holds the picture on show, and shareAction() hands out exactly
 * that one.
 */
#include "QZ_DeviceQRCodeViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_LocalizedForms.h"
#include "QZ_LocalizedForms.h"
#include "QZ_Notifier.h"
#include "QZ_QrCodeImage.h"
#include "QZ_ShareService.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketValidationCode.h"
#include "QZ_SystemConfig.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {
constexpr int kEditionFiveMinutes = 20004;
// Used for the validity note until the first answer brings the server's figure.
constexpr int kDefaultMinutes = 60;

QLabel *textLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}
} // namespace

QZ_DeviceQRCodeViewController::QZ_DeviceQRCodeViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_DeviceQRCodeViewController"));
}

// The landing address is looked for anywhere in the code, not just at its start, so it is never
// put in twice. With landing "L/" the code "123" gives "L/123", while "L/123" stays as it is.
// Without a landing address the result is the code alone.
QString QZ_DeviceQRCodeViewController::qrText(const QString &code)
{
    const QString landing = QZ_DeploymentConfig::shared().familyQrLanding();
    return !landing.isEmpty() && code.contains(landing) ? code : landing + code;
}

// Cuts by position: four characters for the year, then two each from 4, 6, 8, 10 and 12. Anything
// after the 14th character is dropped, and the characters are not checked to be digits. Callers
// take the empty result as no time to show.
QString QZ_DeviceQRCodeViewController::creationTimeText(const QString &createdTime)
{
    if (createdTime.size() < 14)
        return {};
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(createdTime.left(4), createdTime.mid(4, 2), createdTime.mid(6, 2), createdTime.mid(8, 2),
             createdTime.mid(10, 2), createdTime.mid(12, 2));
}

QString QZ_DeviceQRCodeViewController::promptText(int minutes)
{
    return QZ_LocalizedForms::counted("注意:为了安全起见,二维码请勿泄漏非家庭成员!二维码单次%n分钟内有效.", minutes);
}

// Edition 20004 ignores the argument altogether. Elsewhere the value is converted to a number,
// which is why initViewElements() can pass kDefaultMinutes through the same path.
int QZ_DeviceQRCodeViewController::validMinutes(const QVariant &survival)
{
    return QZ_SystemConfig::shareSystemConfig()->getVersionType() == kEditionFiveMinutes ? 5 : survival.toInt();
}

void QZ_DeviceQRCodeViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // Registered before the first request goes out, so its answer finds a handler. A reply that
    // did not succeed changes nothing here.
    hearReply(QZ_SocketValidationCode::kBindingCodeWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.succeeded())
            codeAnswered(reply.para());
    });
    createNaviBackBtn();
    // Has to come before the request, since an answer writes to the labels created here.
    initViewElements();
    const QString imei = mDeviceInfo_.value(QZ_SocketKeys::kImei).toString();
    if (!imei.isEmpty())
        socketCall_getQrcode(imei);
    // The share button exists only outside the overseas type and when there is at least one
    // platform to share to.
    if (!QZ_SystemConfig::shareSystemConfig()->isOverseaType()
        && !QZ_CommonViewMethod::getSecrectSharePlatformArray().isEmpty())
        createNaviRightImageBtnWithSelectedImageWithSelector(QStringLiteral("qz_share.png"), QString(),
                                                             [this] { shareAction(); })
            ->setObjectName(QStringLiteral("mShareBtn"));
}

void QZ_DeviceQRCodeViewController::initViewElements()
{
    if (!mDeviceInfo_.isEmpty()) {
        const QString name = mDeviceInfo_.value(QStringLiteral("wearName")).toString();
        setTitle(name.isEmpty() ? QZ_Localizable::text("生成二维码") : name + QZ_Localizable::text("的二维码"));
    }
    // The selectors match object names, so the name set in the constructor and the one given to
    // mRefreshBtn must stay the same as here, or the styles no longer apply.
    setStyleSheet(QStringLiteral("#QZ_DeviceQRCodeViewController { background: white; }"
                                 "QPushButton#mRefreshBtn { color: white; background: %1; border-radius: 4px;"
                                 " padding: 8px 20px; }")
                      .arg(QZ_SystemConfig::shareSystemConfig()->mCustomTextBlueColor.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    mDescripeLabel = textLabel(this, QStringLiteral("mDescripeLabel"));
    mDescripeLabel->setText(QZ_Localizable::text("新家庭成员打开露维塔扫描下方二维码即可添加手表"));
    column->addWidget(mDescripeLabel);
    mQrcodeImgview = new QLabel(this);
    mQrcodeImgview->setObjectName(QStringLiteral("mQrcodeImgview"));
    mQrcodeImgview->setFixedSize(kQrSide, kQrSide);
    column->addWidget(mQrcodeImgview, 0, Qt::AlignHCenter);
    mTimeLabel = textLabel(this, QStringLiteral("mTimeLabel"));
    column->addWidget(mTimeLabel);
    mPromptLabel = textLabel(this, QStringLiteral("mPromptLabel"));
    // Shows 60 minutes at first, or 5 in edition 20004.
    mPromptLabel->setText(promptText(validMinutes(kDefaultMinutes)));
    column->addWidget(mPromptLabel);
    mRefreshBtn = new QPushButton(QZ_Localizable::text("刷新二维码"), this);
    mRefreshBtn->setObjectName(QStringLiteral("mRefreshBtn"));
    connect(mRefreshBtn, &QPushButton::clicked, this, &QZ_DeviceQRCodeViewController::refreshAction);
    column->addWidget(mRefreshBtn, 0, Qt::AlignHCenter);
    column->addStretch();
}

void QZ_DeviceQRCodeViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("QR"));
    // A code shown before may have expired meanwhile: it goes, and on a return a new one is asked
    // for (the first appearance asked already).
    showQrImage({});
    // exchange() returns the old flag and sets it to true: the first appearance gets false and
    // asks for nothing, each later one gets true and refreshes.
    if (std::exchange(mAppearedBefore, true))
        refreshAction();
}

void QZ_DeviceQRCodeViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("QR"));
}

// Reads the IMEI from the record each time, so a record set later is used. Without an IMEI nothing
// is sent.
void QZ_DeviceQRCodeViewController::refreshAction()
{
    const QString imei = mDeviceInfo_.value(QZ_SocketKeys::kImei).toString();
    if (!imei.isEmpty())
        socketCall_getQrcode(imei);
}

void QZ_DeviceQRCodeViewController::socketCall_getQrcode(const QString &imei)
{
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    // Without a connection nothing is sent, and neither the toast nor the picture changes.
    if (!engine->getNetcallAvailable(true))
        return;
    QZ_Notifier::instance().showToast(QZ_Localizable::text("正在发送指令..."));
    QZ_SocketPackageSender::sendRecord({{QZ_SocketKeys::kId, QZ_SocketValidationCode::kBindingCodeId},
                                        {QZ_SocketKeys::kCmd, QStringLiteral("G_BINDING_VALIDATION_CODE")},
                                        {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kImei, imei}}}});
}

void QZ_DeviceQRCodeViewController::codeAnswered(const QVariantMap &para)
{
    // A success without a code is no code to show: whoever scanned the bare landing address
    // would send it whole as the code. The previous image stays, as after a refusal.
    const QString code = para.value(QStringLiteral("code")).toString();
    if (code.isEmpty()) {
        const QString message = para.value(QZ_SocketKeys::kMsg).toString();
        if (!message.isEmpty())
            QZ_Notifier::showPlainAlert(message);
        return;
    }
    generateQrcode(code);
    const QString created = creationTimeText(para.value(QStringLiteral("createdTime")).toString());
    // A creation time that is too short leaves the label with its previous text.
    if (!created.isEmpty())
        mTimeLabel->setText(QZ_LocalizedForms::labelled(QZ_Localizable::text("二维码生成时间"), created));
    mPromptLabel->setText(promptText(validMinutes(para.value(QStringLiteral("survival")))));
}

void QZ_DeviceQRCodeViewController::generateQrcode(const QString &code)
{
    // The picture is rendered at the label's fixed width, kQrSide. If rendering gives a null
    // image, the previous picture stays.
    const QImage image = QZ_QrCodeImage::render(qrText(code), mQrcodeImgview->width());
    if (!image.isNull())
        showQrImage(image);
}

// Keeps mQrImage and the label in step. A null image clears the label and also makes shareAction()
// do nothing until a new code is drawn.
void QZ_DeviceQRCodeViewController::showQrImage(const QImage &image)
{
    mQrImage = image;
    mQrcodeImgview->setPixmap(QPixmap::fromImage(image));
}

void QZ_DeviceQRCodeViewController::shareAction()
{
    const QString appKey = QZ_SystemConfig::shareSystemConfig()->getUmengAppKey();
    const QStringList platforms = QZ_CommonViewMethod::getSecrectSharePlatformArray();
    // All three are needed: an app key, a platform and a picture. The picture is missing between
    // an appearance of the screen and the next answer.
    if (appKey.isEmpty() || platforms.isEmpty() || mQrImage.isNull())
        return;
    // WeChat and QQ both get the picture as an image message.
    const QVariantMap content{{QStringLiteral("wxMessageType"), QStringLiteral("image")},
                              {QStringLiteral("qqMessageType"), QStringLiteral("image")},
                              {QStringLiteral("image"), mQrImage}};
    QZ_ShareService::shared()->presentSnsIconSheetView(this, appKey, QZ_Localizable::text("分享二维码给家庭成员"), QString(),
                                                       platforms, content);
}
