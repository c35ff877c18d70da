#include "QZ_RX27GlobalData.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_HxGlobal.h"
#include "QZ_RX27Device.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"

#include <QPointer>
#include <algorithm>
#include <memory>

namespace {

QZ_RX27GlobalData::Views &views()
{
    static QZ_RX27GlobalData::Views given;
    return given;
}

std::unique_ptr<QZ_RX27GlobalData> &instance()
{
    static std::unique_ptr<QZ_RX27GlobalData> shared;
    return shared;
}
} // namespace

QZ_RX27GlobalData *QZ_RX27GlobalData::shareRX27Data()
{
    // Created and used on the main thread only.
    if (!instance())
        instance().reset(new QZ_RX27GlobalData);
    return instance().get();
}

void QZ_RX27GlobalData::destoryData()
{
    if (QZ_SecondFamily::installed() == instance().get())
        QZ_SecondFamily::install(nullptr);
    if (QZ_HxCallFamily::installed() == instance().get())
        QZ_HxCallFamily::install(nullptr);
    instance().reset();
    QZ_HxGlobal::destoryInstance();
}

void QZ_RX27GlobalData::setViews(Views given)
{
    views() = std::move(given);
}

QZ_RX27GlobalData::QZ_RX27GlobalData()
{
    initForEmob();
}

void QZ_RX27GlobalData::initForEmob()
{
    mVideoChatType_ = 1;
    mCurRequestChatDevice_.clear();
    // Camera access is asked for at the first chat, not at start-up.
}

void QZ_RX27GlobalData::rx27DidFinishLaunching(QWidget *root)
{
    QZ_HxGlobal::shareInstance()->initWithApplicationDidFinishLaunching();
    setAppRootController(root);
}

void QZ_RX27GlobalData::rx27DidEnterBackground()
{
    QZ_HxGlobal::shareInstance()->applicationDidEnterBackground();
}

void QZ_RX27GlobalData::rx27WillEnterForeground()
{
    QZ_HxGlobal::shareInstance()->applicationWillEnterForeground();
}

void QZ_RX27GlobalData::logoutForRX27()
{
    mRX27Array_.clear();
}

void QZ_RX27GlobalData::emobLogout()
{
    mCurRequestChatDevice_.clear();
    QZ_HxGlobal::shareInstance()->logout();
}

void QZ_RX27GlobalData::reLoginEmob()
{
    emobLogout();
    const QString uid = QZ_GlobalData::shareQZData()->mLoginUidStr;
    if (!mRX27Array_.isEmpty() && !uid.isEmpty()) {
        const QZ_HxGlobal::Credential credential = QZ_HxGlobal::credentialFor(uid);
        QZ_HxGlobal::shareInstance()->emobLoginWithUsernamePassword(credential.userName, credential.password);
    }
}

void QZ_RX27GlobalData::setAppRootController(QWidget *controller)
{
    QZ_HxGlobal::shareInstance()->mRootVC = controller;
}

QVariantList QZ_RX27GlobalData::getRX27Array()
{
    return QZ_GlobalData::shareQZData()->mLoginSuccess ? mRX27Array_ : QVariantList();
}

void QZ_RX27GlobalData::prepareForChatWithChatType(const QVariantMap &device, int chatType)
{
    if (!mCameraAsked) {
        mCameraAsked = true;
        QZ_CommonViewMethod::judgeHasAuthForCamera(true);
    }
    mCurRequestChatDevice_ = device;
    if (chatType == 2) {
        const QZ_RX27Device watched = QZ_RX27Device::fromRecord(device);
        if (!watched.chatPassword.isEmpty())
            httpCallRequestChatWithPasswordWithChatType(device, watched.chatPassword, 2);
        else
            showPasswordPopup(watched.isAdmin);
    } else {
        httpCallRequestChatWithPasswordWithChatType(device, QString(), chatType);
    }
    mVideoChatType_ = chatType;
}

void QZ_RX27GlobalData::wantToModifyChatPassword(const QVariantMap &device)
{
    mCurRequestChatDevice_ = device;
    showPasswordPopup(true);
}

void QZ_RX27GlobalData::showPasswordPopup(bool isAdmin)
{
    if (!views().askMonitorPassword)
        return;
    // The shared state may be dropped (a logout) while the pop-up is open.
    QPointer<QZ_RX27GlobalData> self(this);
    views().askMonitorPassword(isAdmin, [self](bool confirmed, const QString &text) {
        if (self)
            self->QZ_RX27ChatPasswordPopview_Close(confirmed, text);
    });
}

void QZ_RX27GlobalData::QZ_RX27ChatPasswordPopview_Close(bool confirmed, const QString &text)
{
    if (!confirmed || text.isEmpty() || !hasRequestChatDevice())
        return;
    // A password entered by another guardian is not kept: the pop-up asks again next time.
    if (QZ_RX27Device::fromRecord(mCurRequestChatDevice_).isAdmin)
        httpCallSetChatMonitorPasswordWithPassword(mCurRequestChatDevice_, text);
    else
        httpCallRequestChatWithPasswordWithChatType(mCurRequestChatDevice_, text, 2);
}

void QZ_RX27GlobalData::showBusyUntilFinished(QZ_RX27Request *request)
{
    QZ_Notifier &notifier = QZ_Notifier::instance();
    notifier.hideBusy(mHttpHud);
    mHttpHud = notifier.showBusy(QString(), QZ_HttpJob::kDefaultTimeoutMsecs);
    connect(request, &QZ_HttpJob::finished, this, [this, request] {
        request->deleteLater();
        QZ_Notifier::instance().hideBusy(mHttpHud);
    });
}

void QZ_RX27GlobalData::httpCallRequestChatWithPasswordWithChatType(const QVariantMap &device, const QString &password,
                                                                    int chatType)
{
    // The chatted device's own relation type: the current device may be another one by now.
    const QZ_RX27Device chatted = QZ_RX27Device::fromRecord(device);
    QZ_RX27RequestChat::Info info;
    info.relationshipId = chatted.relationshipId;
    info.relationshipType = chatted.relationshipType;
    info.imei = chatted.imei;
    info.chatType = chatType;
    info.appChatId = chatted.relationshipChatId;
    info.tellerChatId = chatted.chatId;
    info.chatPassword = chatType == 2 ? password : QString();
    auto *request = new QZ_RX27Call<QZ_RX27RequestChat>(info, QZ_RX27Request::Feedback::Screen, this);
    showBusyUntilFinished(request);
    connect(request, &QZ_HttpJob::finished, this, [this, request] { requestChatRequestFinished(request); });
    request->start();
}

void QZ_RX27GlobalData::requestChatRequestFinished(const QZ_RX27Request *request)
{
    // Refusals are shown by the request itself; the pending device then stays for another try.
    if (!request->status().good())
        return;
    const QString chatId = QZ_RX27Device::fromRecord(mCurRequestChatDevice_).chatId;
    if (hasRequestChatDevice() && !chatId.isEmpty())
        QZ_HxGlobal::shareInstance()->wantToVideoCall(chatId, QZ_GlobalData::shareQZData()->mLoginUidStr);
    mCurRequestChatDevice_.clear();
}

void QZ_RX27GlobalData::httpCallSetChatMonitorPasswordWithPassword(const QVariantMap &device, const QString &password)
{
    const QZ_RX27Device administered = QZ_RX27Device::fromRecord(device);
    mNewMonitorPassword = password;
    auto *request = new QZ_RX27Call<QZ_RX27SetMonitorPassword>({administered.relationshipId, administered.imei, password},
                                                               QZ_RX27Request::Feedback::Screen, this);
    showBusyUntilFinished(request);
    connect(request, &QZ_HttpJob::finished, this, [this, request] { setMonitorPasswordRequestFinished(request); });
    request->start();
}

void QZ_RX27GlobalData::setMonitorPasswordRequestFinished(const QZ_RX27Request *request)
{
    if (!request->status().good())
        return;
    // The list's own record gets the password: the pending copy may be older than the list.
    QVariantMap device = getDeviceInfoByImei(QZ_RX27Device::fromRecord(mCurRequestChatDevice_).imei);
    if (device.isEmpty())
        device = mCurRequestChatDevice_;
    updateRX27Info(QZ_RX27Device::withChatPassword(device, mNewMonitorPassword));
    mCurRequestChatDevice_.clear();
    mNewMonitorPassword.clear();
    const QString msg = request->message();
    QZ_Notifier::showPlainAlert(msg.isEmpty() ? QZ_Localizable::text("监控密码设置成功") : msg);
}

void QZ_RX27GlobalData::httpRequestUploadVideoResultWithChatId(int resultType, const QString &chatId)
{
    if (chatId.isEmpty())
        return;
    std::optional<QZ_RX27Device> called;
    for (const QVariant &element : std::as_const(mRX27Array_)) {
        const QZ_RX27Device device = QZ_RX27Device::fromRecord(element.toMap());
        if (device.chatId == chatId) {
            called = device;
            break;
        }
    }
    if (!called)
        return;
    QZ_RX27ReportCallResult::Info info;
    info.nickName = called->nickName;
    info.relationshipId = called->relationshipId;
    info.relationshipType = called->relationshipType;
    info.imei = called->imei;
    info.type = mVideoChatType_;
    info.resultType = resultType;
    // Nobody waits for the report: its outcome is not shown.
    auto *request = new QZ_RX27Call<QZ_RX27ReportCallResult>(info, QZ_RX27Request::Feedback::Silent, this);
    showBusyUntilFinished(request);
    request->start();
}

bool QZ_RX27GlobalData::isBoundDevice(const QString &chatId)
{
    const QVariantList devices = getRX27Array();
    return std::any_of(devices.cbegin(), devices.cend(),
                       [&](const QVariant &device) { return QZ_RX27Device::fromRecord(device.toMap()).chatId == chatId; });
}

QWidget *QZ_RX27GlobalData::createShortcutView(const QRect &frame, GridTap onTap)
{
    return views().shortcutView ? views().shortcutView(frame, std::move(onTap)) : nullptr;
}

void QZ_RX27GlobalData::loadRX27Array()
{
    auto *request = new QZ_RX27Call<QZ_RX27ListBinds>({QZLib::shareQZ()->getLoginUidStr()}, QZ_RX27Request::Feedback::Silent, this);
    connect(request, &QZ_HttpJob::finished, this, [this, request] {
        request->deleteLater();
        getBindsRequestFinished(request);
    });
    request->start();
}

void QZ_RX27GlobalData::getBindsRequestFinished(const QZ_RX27Call<QZ_RX27ListBinds> *request)
{
    // A failure keeps the list as it was.
    if (!request->status().good())
        return;
    mRX27Array_.clear();
    for (const QVariantMap &device : request->result().list)
        mRX27Array_.append(QZ_RX27Device::withWearName(device));
    postDeviceUpdate(QZ_DeviceChanged::What::Added);
    if (mRX27Array_.isEmpty())
        return;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString current = data->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
    const int fresh = current.isEmpty() ? -1 : indexOfImei(current);
    if (fresh >= 0)
        data->setMCurDeviceInfo(mRX27Array_.at(fresh).toMap());
    if (!data->mLoginUidStr.isEmpty()) {
        const QZ_HxGlobal::Credential credential = QZ_HxGlobal::credentialFor(data->mLoginUidStr);
        QZ_HxGlobal::shareInstance()->emobLoginWithUsernamePassword(credential.userName, credential.password);
    }
}

QVariantMap QZ_RX27GlobalData::getDeviceInfoByImei(const QString &imei) const
{
    const int index = indexOfImei(imei);
    return index >= 0 ? mRX27Array_.at(index).toMap() : QVariantMap();
}

void QZ_RX27GlobalData::addOneNewRX27(const QVariantMap &device)
{
    const QVariantMap record = QZ_RX27Device::withWearName(device);
    const int index = indexOfImei(QZ_RX27Device::fromRecord(record).imei);
    if (index >= 0)
        mRX27Array_[index] = record;
    else
        mRX27Array_.append(record);
    postDeviceUpdate(QZ_DeviceChanged::What::Added);
}

void QZ_RX27GlobalData::deleteOneRX27(const QString &imei)
{
    const int index = indexOfImei(imei);
    if (index < 0)
        return;
    mRX27Array_.removeAt(index);
    postDeviceUpdate(QZ_DeviceChanged::What::Deleted);
}

void QZ_RX27GlobalData::updateRX27Info(const QVariantMap &device)
{
    const int index = indexOfImei(QZ_RX27Device::fromRecord(device).imei);
    if (index < 0)
        return;
    mRX27Array_[index] = device;
    postDeviceUpdate(QZ_DeviceChanged::What::Modified);
}

void QZ_RX27GlobalData::transferAdminForImei(const QString &imei)
{
    const int index = indexOfImei(imei);
    if (index < 0)
        return;
    mRX27Array_[index] = QZ_RX27Device::withAdmin(mRX27Array_.at(index).toMap(), false);
    postDeviceUpdate(QZ_DeviceChanged::What::Modified);
}

int QZ_RX27GlobalData::indexOfImei(const QString &imei) const
{
    for (int i = 0; i < mRX27Array_.size(); ++i) {
        if (QZ_RX27Device::fromRecord(mRX27Array_.at(i).toMap()).imei == imei)
            return i;
    }
    return -1;
}

void QZ_RX27GlobalData::postDeviceUpdate(QZ_DeviceChanged::What what)
{
    QZ_DeviceNotices::publish({what, {}, {}});
}
