#include "QZ_VoiceViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AudioPlayer.h"
#include "QZ_ChatBottomBar.h"
#include "QZ_ChatMessageTable.h"
#include "QZ_ChatPhotoSender.h"
#include "QZ_ChatVoicePlayback.h"
#include "QZ_EmoticonPack.h"
#include "QZ_GlobalData.h"
#include "QZ_HoldToTalk.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"
#include "QZ_RecordingIndicator.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SystemConfig.h"
#include "QZ_TellCpatureView.h"
#include "QZ_VoiceFrameHandler.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceNotices.h"
#include "QZ_WatchCapabilities.h"
#include "RVZPromptView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

QZ_VoiceViewController::QZ_VoiceViewController(QWidget *parent) : QZ_BaseEditViewController(parent) {}

QZ_VoiceViewController::~QZ_VoiceViewController() = default;

QString QZ_VoiceViewController::imei() const
{
    return mDeviceDic_.value(QZ_SocketKeys::kImei).toString();
}

void QZ_VoiceViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    hearWatchReplies();
    setStyleSheet(QStringLiteral("QZ_VoiceViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    createNaviBackBtn();
    setTitle(mDeviceDic_.value(QStringLiteral("wearName")).toString());
    mTable = new QZ_ChatMessageTable(mDeviceDic_, this);
    mPlayback = new QZ_ChatVoicePlayback(mTable);
    connect(mTable, &QZ_ChatMessageTable::rowTapped, this, &QZ_VoiceViewController::tableViewDidSelectRow);
    mTable->show();
    mEmoticonNames = QZ_GlobalData::shareQZData()->getAllEmoticonImgFileName();
    mPhotoSender = new QZ_ChatPhotoSender(imei(), this);
    initBottomView();
    mRecordingIndicator = new QZ_RecordingIndicator(this);
    initSubViewFrame();
    mTable->showVoiceRecord();
    QZ_AppEvent<QZ_ChatChanged>::subscribe(mTable, [table = mTable](const QZ_ChatChanged &change) {
        table->qzVoiceNotification(change);
    });
    if (QZ_SystemConfig::shareSystemConfig()->watchHasChatEmoFunction(mDeviceDic_))
        socketGetAllEmoticon();
}

void QZ_VoiceViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("R"));
    initSubViewFrame();
    mTable->scrollToLastRow();
}

void QZ_VoiceViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    mHoldToTalk->cancelRecordAction();
    QZ_AudioPlayer::instance().stop();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("R"));
}

void QZ_VoiceViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseEditViewController::resizeEvent(event);
    if (!mTable)
        return;
    initSubViewFrame();
}

// ---- rows --------------------------------------------------------------------------------------

void QZ_VoiceViewController::tableViewDidSelectRow(int row)
{
    if (row < 0 || row >= mTable->numberOfRows())
        return;
    const QZ_LuvetraVoiceMode &voice = mTable->messageAt(row);
    const QString type = voice.mSourceType;
    if (type == QLatin1String("EI") || type == QLatin1String("DI") || type == QLatin1String("TX"))
        return;
    if (type == QLatin1String("PO")) {
        openPosition(voice);
        return;
    }
    mPlayback->playVoiceAtRow(row);
}

void QZ_VoiceViewController::openPosition(const QZ_LuvetraVoiceMode &voice)
{
    const QString json = voice.mVoiceWavPath.isEmpty() ? voice.mVoiceAmrPath : voice.mVoiceWavPath;
    const QJsonObject record = QJsonDocument::fromJson(json.toUtf8()).object();
    if (record.isEmpty() || record.value(QStringLiteral("txtType")).toInt(-1) != 0)
        return;
    const QVariantMap args{{QStringLiteral("state"), kViewPositionState},
                           {QStringLiteral("tag"), 0},
                           {QStringLiteral("locationCoordinate"),
                            QVariantMap{{QStringLiteral("lat"), record.value(QStringLiteral("lat")).toVariant().toDouble()},
                                        {QStringLiteral("lon"), record.value(QStringLiteral("lon")).toVariant().toDouble()}}}};
    openPlacePicker(args);
}

void QZ_VoiceViewController::openPlacePicker(const QVariantMap &args)
{
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_ArrivalMarkLocationViewController"), args));
}

// ---- the bottom bar ----------------------------------------------------------------------------

bool QZ_VoiceViewController::hasTextFunctions(const QVariantMap &device)
{
    return QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QString::fromLatin1(kTextProductId), 0,
                                                                             device);
}

bool QZ_VoiceViewController::hasEmoticons(const QVariantMap &device, const QStringList &emoticonNames)
{
    return !emoticonNames.isEmpty() && QZ_SystemConfig::shareSystemConfig()->watchHasChatEmoFunction(device);
}

void QZ_VoiceViewController::initBottomView()
{
    // A rebuilt bar keeps the text being typed.
    const QString typing = mBottomView && mBottomView->textField() ? mBottomView->textField()->text() : QString();
    delete mBottomView;
    const QStringList emoticons = hasEmoticons(mDeviceDic_, mEmoticonNames) ? mEmoticonNames : QStringList();
    mBottomView = new QZ_ChatBottomBar(hasTextFunctions(mDeviceDic_), emoticons, QZ_GlobalData::shareQZData()->getChatEmoPath(),
                                       this);
    if (QLineEdit *field = mBottomView->textField()) {
        field->setText(typing);
        connect(mBottomView, &QZ_ChatBottomBar::textEditingEnded, this, &QZ_VoiceViewController::textFieldEditingEnded);
    }
    if (!mHoldToTalk) {
        mHoldToTalk = new QZ_HoldToTalk(this);
        mHoldToTalk->setImei(imei());
        connect(mHoldToTalk, &QZ_HoldToTalk::recordingChanged, this,
                [this](bool recording) { mRecordingIndicator->showRecordingIndicator(recording); });
        connect(mHoldToTalk, &QZ_HoldToTalk::voiceSent, mTable, &QZ_ChatMessageTable::showInFlight);
    }
    connect(mBottomView, &QZ_ChatBottomBar::recordPressed, this, &QZ_VoiceViewController::startRecordAction);
    connect(mBottomView, &QZ_ChatBottomBar::recordReleasedInside, mHoldToTalk, &QZ_HoldToTalk::endRecording);
    connect(mBottomView, &QZ_ChatBottomBar::recordReleasedOutside, mHoldToTalk, &QZ_HoldToTalk::cancelRecordAction);
    connect(mBottomView, &QZ_ChatBottomBar::emoticonTapped, this, &QZ_VoiceViewController::sendEmojiBtnAction);
    connect(mBottomView, &QZ_ChatBottomBar::cameraTapped, this, &QZ_VoiceViewController::cameraAction);
    connect(mBottomView, &QZ_ChatBottomBar::locationTapped, this, &QZ_VoiceViewController::sendLocAction);
    connect(mBottomView, &QZ_ChatBottomBar::pictureTapped, mPhotoSender, &QZ_ChatPhotoSender::sendPicAction);
    connect(mBottomView, &QZ_ChatBottomBar::heightChanged, this, &QZ_VoiceViewController::initSubViewFrame);
    mBottomView->show();
    initSubViewFrame();
}

void QZ_VoiceViewController::initSubViewFrame()
{
    if (!mBottomView)
        return;
    const int barHeight = mBottomView->shownHeight();
    mTable->setGeometry(0, 0, width(), qMax(0, height() - barHeight));
    mBottomView->setGeometry(0, height() - barHeight, width(), barHeight);
    mBottomView->raise();
    if (mRecordingIndicator)
        mRecordingIndicator->move((width() - QZ_RecordingIndicator::kSide) / 2, (height() - QZ_RecordingIndicator::kSide) / 2);
}

void QZ_VoiceViewController::startRecordAction()
{
    // A touch while the emoticons are open only puts them away.
    if (mBottomView->isEmoticonPanelOpen()) {
        mBottomView->setEmoticonPanelOpen(false);
        return;
    }
    mHoldToTalk->startRecordAction();
}

void QZ_VoiceViewController::textFieldEditingEnded()
{
    QLineEdit *field = mBottomView->textField();
    const QString text = field->text();
    if (text.isEmpty())
        return;
    field->clear();
    QZ_VoiceManagerment::shareInstance()->sendText(imei(), text, QZ_SocketObject::getCurrentDate());
}

// ---- emoticons, snapshots and positions --------------------------------------------------------

void QZ_VoiceViewController::socketGetAllEmoticon()
{
    if (QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        QZ_EmoticonPack::requestPack();
}

void QZ_VoiceViewController::hearWatchReplies()
{
    // The pack is the same for every watch: its reply names none.
    hearReply(QZ_VoiceFrameHandler::kEmoticonPackWord, [this](const QZ_ReplyEvent &reply) {
        if (!reply.succeeded())
            return;
        mEmoticonNames = QZ_GlobalData::shareQZData()->getAllEmoticonImgFileName();
        initBottomView();
    });
}

void QZ_VoiceViewController::sendEmojiBtnAction(int index)
{
    if (index < 0 || index >= mEmoticonNames.size())
        return;
    mBottomView->setEmoticonPanelOpen(false);
    QString name = mEmoticonNames.at(index);
    name.chop(4); // ".png"
    QZ_VoiceManagerment::shareInstance()->sendExpression(imei(), name, QZ_SocketObject::getCurrentDate());
    mTable->showInFlight();
}

void QZ_VoiceViewController::cameraAction()
{
    if (QZ_Preferences::standard().boolValue(QString::fromLatin1(QZ_TellCpatureView::kPromptKey))) {
        socketCallNotifyWatchCapture();
        return;
    }
    auto *hint = new QZ_TellCpatureView(window());
    connect(hint, &QZ_TellCpatureView::tellCpatureViewClose, this, &QZ_VoiceViewController::socketCallNotifyWatchCapture);
    hint->popShow();
}

void QZ_VoiceViewController::socketCallNotifyWatchCapture()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (QZ_SocketWatchDo::packageWatchDo_Capture(imei()))
        RVZPromptView::showInfo(QZ_Localizable::text("请稍候..."), Qt::black, this, true, 0);
}

void QZ_VoiceViewController::sendLocAction()
{
    const QVariantMap args{{QStringLiteral("state"), kPickPositionState},
                           {QStringLiteral("tag"), 0},
                           {QString::fromLatin1(kArgument), QZ_ArrivalMarkLocationDelegate::argument(this)}};
    openPlacePicker(args);
}

void QZ_VoiceViewController::arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address,
                                                                                         double latitude, double longitude,
                                                                                         QWidget *)
{
    if (address.isEmpty() || (latitude == 0 && longitude == 0)) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("请选择正确的位置"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    const QVariantMap position{{QZ_SocketKeys::kAddress, address},
                               {QStringLiteral("lon"), longitude},
                               {QStringLiteral("lat"), latitude}};
    QZ_VoiceManagerment::shareInstance()->sendPosition(imei(), position, QZ_SocketObject::getCurrentDate());
}
