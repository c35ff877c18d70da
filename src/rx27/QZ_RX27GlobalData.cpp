#include "QZ_RX27GlobalData.h"

#include "QZLib.h"
#include "QZ_GlobalData.h"
#include "QZ_HxGlobal.h"
#include "QZ_NotificationCenter.h"
#include "QZ_RX27Request.h"
#include "QZ_RX27ShortcutView.h"

#include <memory>

namespace {
const QString kImei = QStringLiteral("imei");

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
    instance().reset();
    QZ_HxGlobal::destoryInstance();
}

void QZ_RX27GlobalData::rx27DidFinishLaunching(QWidget *root)
{
    QZ_HxGlobal::shared()->initWithApplicationDidFinishLaunching();
    setAppRootController(root);
}

void QZ_RX27GlobalData::rx27DidEnterBackground()
{
    QZ_HxGlobal::shared()->applicationDidEnterBackground();
}

void QZ_RX27GlobalData::rx27WillEnterForeground()
{
    QZ_HxGlobal::shared()->applicationWillEnterForeground();
}

void QZ_RX27GlobalData::logoutForRX27()
{
    mRX27Array_.clear();
}

void QZ_RX27GlobalData::emobLogout()
{
    QZ_HxGlobal::shared()->logout();
}

void QZ_RX27GlobalData::reLoginEmob()
{
    emobLogout();
    const QString uid = QZ_GlobalData::shareQZData()->mLoginUidStr;
    if (!mRX27Array_.isEmpty() && !uid.isEmpty())
        QZ_HxGlobal::shared()->emobLoginWithUsernamePassword(uid, uid);
}

void QZ_RX27GlobalData::setAppRootController(QWidget *controller)
{
    QZ_HxGlobal::shared()->mRootVC = controller;
}

QVariantList QZ_RX27GlobalData::getRX27Array()
{
    return QZ_GlobalData::shareQZData()->mLoginSuccess ? mRX27Array_ : QVariantList();
}

void QZ_RX27GlobalData::prepareForChatWithChatType(const QVariantMap &, int) {}

QWidget *QZ_RX27GlobalData::createShortcutView(const QRect &frame, GridTap onTap)
{
    auto *grid = new QZ_RX27ShortcutView(frame);
    grid->setMDelegate(std::move(onTap));
    return grid;
}

void QZ_RX27GlobalData::loadRX27Array()
{
    auto *request = new QZ_RX27Request(QZ_RX27Operation::ListBinds,
                                       {{QStringLiteral("memberId"), QZLib::shareQZ()->getLoginUidStr()}},
                                       QZ_RX27Request::Feedback::Silent, this);
    connect(request, &QZ_HttpJob::finished, this, [this, request] {
        request->deleteLater();
        getBindsRequestFinished(request);
    });
    request->start();
}

void QZ_RX27GlobalData::getBindsRequestFinished(QZ_RX27Request *request)
{
    // A failure keeps the list as it was.
    if (!request->status().good())
        return;
    mRX27Array_.clear();
    for (const QVariant &element : request->list()) {
        // Records only: anything else in the list is no device.
        if (element.typeId() == QMetaType::QVariantMap)
            mRX27Array_.append(withWearName(element.toMap()));
    }
    postDeviceUpdate(QStringLiteral("add"));
    if (mRX27Array_.isEmpty())
        return;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString current = data->mCurDeviceInfo().value(kImei).toString();
    const int fresh = current.isEmpty() ? -1 : indexOfImei(current);
    if (fresh >= 0)
        data->setMCurDeviceInfo(mRX27Array_.at(fresh).toMap());
    if (!data->mLoginUidStr.isEmpty())
        QZ_HxGlobal::shared()->emobLoginWithUsernamePassword(data->mLoginUidStr, data->mLoginUidStr);
}

QVariantMap QZ_RX27GlobalData::getDeviceInfoByImei(const QString &imei) const
{
    const int index = indexOfImei(imei);
    return index >= 0 ? mRX27Array_.at(index).toMap() : QVariantMap();
}

void QZ_RX27GlobalData::addOneNewRX27(const QVariantMap &device)
{
    const QVariantMap record = withWearName(device);
    const int index = indexOfImei(record.value(kImei).toString());
    if (index >= 0)
        mRX27Array_[index] = record;
    else
        mRX27Array_.append(record);
    postDeviceUpdate(QStringLiteral("add"));
}

void QZ_RX27GlobalData::deleteOneRX27(const QString &imei)
{
    const int index = indexOfImei(imei);
    if (index < 0)
        return;
    mRX27Array_.removeAt(index);
    postDeviceUpdate(QStringLiteral("delete"));
}

void QZ_RX27GlobalData::updateRX27Info(const QVariantMap &device)
{
    const int index = indexOfImei(device.value(kImei).toString());
    if (index < 0)
        return;
    mRX27Array_[index] = device;
    postDeviceUpdate(QStringLiteral("update"));
}

void QZ_RX27GlobalData::transferAdminForImei(const QString &imei)
{
    const int index = indexOfImei(imei);
    if (index < 0)
        return;
    QVariantMap device = mRX27Array_.at(index).toMap();
    device.insert(QStringLiteral("isAdmin"), false);
    mRX27Array_[index] = device;
    postDeviceUpdate(QStringLiteral("update"));
}

int QZ_RX27GlobalData::indexOfImei(const QString &imei) const
{
    for (int i = 0; i < mRX27Array_.size(); ++i) {
        if (mRX27Array_.at(i).toMap().value(kImei).toString() == imei)
            return i;
    }
    return -1;
}

void QZ_RX27GlobalData::postDeviceUpdate(const QString &key)
{
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("deviceUpdate"),
                                                             {{QStringLiteral("key"), key}});
}

QVariantMap QZ_RX27GlobalData::withWearName(QVariantMap device)
{
    if (device.contains(QStringLiteral("nickName")))
        device.insert(QStringLiteral("wearName"), device.value(QStringLiteral("nickName")));
    return device;
}
