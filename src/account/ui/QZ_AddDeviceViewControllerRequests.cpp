// What the watch screen asks of the device server and of the photo layer, and what it does with
// the answers.
#include "QZ_AddDeviceViewController.h"

#include "QZ_CodeButtonCountdown.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_GuardianRelationSection.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_PhotoPicking.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchLevelsView.h"
#include "QZ_WatchProfileRequests.h"

#include <QLineEdit>

// QImage compares size and pixels, not identity, so a head equal to mOriginalImg counts as
// unchanged even if it is a separate copy. genderChanged() sets both images to the same default
// head, which keeps this false and so stops an upload.
bool QZ_AddDeviceViewController::headImageChanged() const
{
    return mHeadImage != mOriginalImg;
}

// Creates mRequests, which the request methods below use without a null check, so this has to run
// before any of them. The screen is the context of each connection, so none of the handlers can
// run after it is destroyed.
void QZ_AddDeviceViewController::hearWatchReplies()
{
    mRequests = new QZ_WatchProfileRequests(this);
    connect(mRequests, &QZ_WatchProfileRequests::watchCodeSent, this, &QZ_AddDeviceViewController::watchCodeSent);
    connect(mRequests, &QZ_WatchProfileRequests::bound, this, &QZ_AddDeviceViewController::bound);
    connect(mRequests, &QZ_WatchProfileRequests::saved, this, &QZ_AddDeviceViewController::saved);
    connect(mRequests, &QZ_WatchProfileRequests::unbound, this, &QZ_AddDeviceViewController::unbound);
    connect(mRequests, &QZ_WatchProfileRequests::relationsRead, this,
            [this](const QVariantMap &info) { mGuardianSection->setBoundRelations(info); });
    // true also redraws the profile parts. The push connected below passes false and redraws only
    // the head part.
    connect(mRequests, &QZ_WatchProfileRequests::watchesChanged, this, [this] { refreshFromCache(true); });
    // A push may carry several watches' reports: the screen reads its own watch from the cache.
    connect(mRequests, &QZ_WatchProfileRequests::latestDataPushed, this, [this] { refreshFromCache(false); });
}

void QZ_AddDeviceViewController::getBindCodeByImei()
{
    if (mImeiField->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入手表的15位IMEI号码"));
        return;
    }
    readyToSendWatchCode();
}

// Only shows the reminder and sends nothing. kWatchCodeTag tells this alert apart from the delete
// question, which uses kDeleteTag.
void QZ_AddDeviceViewController::readyToSendWatchCode()
{
    showTaggedAlert(QZ_Localizable::text("温馨提示"),
                    QZ_Localizable::text("发送验证码之前,请先确保您的手表退回到主界面,才能正常收到验证码!"),
                    QZ_Localizable::text("确定"), {}, kWatchCodeTag);
}

void QZ_AddDeviceViewController::socketCall_SendWatchCode()
{
    mRequests->sendWatchCode(mImeiField->text());
}

// Clears the old relations before asking, so those of an earlier IMEI do not stay on show while
// the answer is under way. The answer comes back through relationsRead into the same section.
void QZ_AddDeviceViewController::socketCall_GetBindedRelationship(const QString &imei)
{
    mGuardianSection->clearBoundRelations();
    mRequests->readBoundRelations(imei);
}

// Sends the bind request only when getInputDic() yields a value and a verification code is typed.
// The success answer arrives in bound().
void QZ_AddDeviceViewController::manualAddAction()
{
    const std::optional<QVariantMap> input = getInputDic();
    if (!input)
        return;
    if (mVerifyCodeField->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入验证码"));
        return;
    }
    // The typed values overwrite those of the same key in the record, and keys that were not typed
    // keep the record's value. For example {a:1, b:2} with input {b:3} gives {a:1, b:3}.
    QVariantMap pending = mDeviceInfo_;
    pending.insert(*input);
    mRequests->bind({{QStringLiteral("wearer"), *input}, {QStringLiteral("validationCode"), mVerifyCodeField->text()}},
                    pending);
}

// Sends the profile and, if the head changed, the photo as two separate requests. Taking the focus
// first ends editing before the input is collected.
void QZ_AddDeviceViewController::naviRightSaveAction()
{
    setFocus();
    const std::optional<QVariantMap> input = getInputDic();
    if (!input)
        return;
    QVariantMap profile = *input;
    // The input is joined with the wearer ID from the record, the same ID the photo is uploaded
    // under.
    profile.insert(QZ_SocketKeys::kWearID, mDeviceInfo_.value(QZ_SocketKeys::kWearID));
    mRequests->save(profile);
    if (headImageChanged())
        socketCall_UploadDeviceHeadImg(mDeviceInfo_.value(QZ_SocketKeys::kWearID));
}

void QZ_AddDeviceViewController::deleteAction()
{
    showTaggedAlert(QString(), QZ_Localizable::text("确认删除手表吗?"), QZ_Localizable::text("取消"),
                    {QZ_Localizable::text("确定")}, kDeleteTag);
}

void QZ_AddDeviceViewController::socketCall_UploadDeviceHeadImg(const QVariant &wearId)
{
    // Remembered only when uploadHead() returns true. A non-null mUploadingHead is what makes
    // saved() hold back its toast.
    if (mRequests->uploadHead(wearId, mHeadImage))
        mUploadingHead = mHeadImage;
}

void QZ_AddDeviceViewController::watchCodeSent(const QVariantMap &para)
{
    QZ_Notifier::instance().showToast(QZ_Localizable::text("向手表发送验证码成功,请输入该验证码!"));
    mVerifyCodeTimer->start();
    // The SIM number from the answer only fills an empty field, so a number the guardian has typed
    // is never overwritten.
    const QString sim = para.value(QStringLiteral("sim1")).toString();
    if (!sim.isEmpty() && mWatchNumField->text().isEmpty())
        mWatchNumField->setText(sim);
}

void QZ_AddDeviceViewController::bound(const QVariantMap &para)
{
    // The record has to be replaced before the upload, because the wearer ID for the photo is read
    // from the answer's "wearer" map.
    mDeviceInfo_ = para.value(QStringLiteral("wearer")).toMap();
    if (headImageChanged())
        socketCall_UploadDeviceHeadImg(mDeviceInfo_.value(QZ_SocketKeys::kWearID));
    QZ_Notifier::instance().showToast(QZ_Localizable::text("添加成功"));
    setFocus();
    // Closes the whole flow, with a QR scanner under this screen.
    if (QZ_NavigationController *navigation = navigationController())
        navigation->dismissViewController();
}

void QZ_AddDeviceViewController::saved()
{
    // Merges the input into the local record, so the screen shows the new values without waiting
    // for the cache. Keys outside the input keep their old values.
    const std::optional<QVariantMap> input = getInputDic();
    if (input)
        mDeviceInfo_.insert(*input);
    // Set before the views are rebuilt. It also lets refreshFromCache() take over cached records
    // again, which it does not do in Add or Edit.
    mShowType_ = View;
    initViewElements();
    // Saved means all of it: a new photo still on its way is reported when the server has it.
    if (!mUploadingHead.isNull())
        mSaveAwaitsHead = true;
    else
        QZ_Notifier::instance().showToast(QZ_Localizable::text("保存成功"));
}

void QZ_AddDeviceViewController::unbound()
{
    QZ_NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // In the SDK edition with watches left, only the first screen of the stack is kept and the
    // flow stays open. Otherwise the whole flow is dismissed.
    if (QZ_SystemConfig::shareSystemConfig()->isSDkVersion() && !QZ_GlobalData::shareQZData()->getTotalDeviceArray().isEmpty()) {
        const QList<QZ_BaseViewController *> screens = navigation->viewControllers();
        navigation->setViewControllers({screens.first()});
    } else {
        navigation->dismissViewController();
    }
}

// In the viewing mode this replaces the record with the cached one and redraws the head part, plus
// the person, watch and guardian parts when withProfile is true.
void QZ_AddDeviceViewController::refreshFromCache(bool withProfile)
{
    // A watch being added has no record yet, and an edit keeps what the guardian has typed and
    // any photo just taken: both only follow battery and signal.
    if (mShowType_ == Add)
        return;
    if (mShowType_ == Edit) {
        mLevelsView->showLevelsOf(mDeviceInfo_, false);
        return;
    }
    // The cache is looked up by the IMEI of the current record. If it has no entry, the current
    // record stays, so the screen is not blanked.
    const QVariantMap cached =
        QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(mDeviceInfo_.value(QZ_SocketKeys::kImei).toString());
    if (!cached.isEmpty())
        mDeviceInfo_ = cached;
    initHeadPartViewContent();
    if (withProfile) {
        initPersonInfoPartContent();
        initWatchInfoPartContent();
        mGuardianSection->show(mShowType_);
    }
}

void QZ_AddDeviceViewController::openCameraAction()
{
    setFocus();
    QZ_PhotoPicking::showSourceSheet(this, [this](int index) { takeOnePicture(index); });
}

void QZ_AddDeviceViewController::takeOnePicture(int index)
{
    QZ_PhotoPicking::takePicture(index, this, [this](const QImage &picture) { photoTaken(picture); });
}

void QZ_AddDeviceViewController::photoTaken(const QImage &image)
{
    // The side is in device pixels, so the photo stays sharp on a dense display: a ratio of 2
    // doubles kHeadSide. The aspect ratio is ignored, so the result is exactly square.
    const int side = qRound(kHeadSide * devicePixelRatioF());
    setHeadImage(QZ_CommonViewMethod::scaleNewRelationImage(image).scaled(side, side, Qt::IgnoreAspectRatio,
                                                                           Qt::SmoothTransformation));
}
