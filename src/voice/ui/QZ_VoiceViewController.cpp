#include "QZ_VoiceViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AudioPlayer.h"
#include "QZ_ChatBottomBar.h"
#include "QZ_ChatRowList.h"
#include "QZ_ChatTextTableViewCell.h"
#include "QZ_EmojiTableViewCell.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_HoldToTalk.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_VPositionTableViewCell.h"
#include "QZ_VoiceCapturePicCell.h"
#include "QZ_VoiceConverter.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceNotification.h"
#include "QZ_VoiceTableViewCell.h"
#include "QZ_WavFormat.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>

namespace {
QString wearIdText(const QVariant &wearId)
{
    if (wearId.typeId() == QMetaType::QString)
        return wearId.toString();
    bool number = false;
    const qlonglong value = wearId.toLongLong(&number);
    return number ? QString::number(value) : QString();
}
} // namespace

QZ_VoiceViewController::QZ_VoiceViewController(QWidget *parent) : QZ_BaseEditViewController(parent) {}

QZ_VoiceViewController::~QZ_VoiceViewController() = default;

void QZ_VoiceViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    hearWatchReplies();
    setStyleSheet(QStringLiteral("QZ_VoiceViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    createNaviBackBtn();
    setTitle(mDeviceDic_.value(QStringLiteral("wearName")).toString());
    mTable = new QScrollArea(this);
    mTable->setFrameShape(QFrame::NoFrame);
    mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar *bar = mTable->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (mStickToLastRow)
            bar->setValue(maximum);
    });
    connect(bar, &QScrollBar::actionTriggered, this, [this] { mStickToLastRow = false; });
    mRows = new QWidget;
    mTable->setWidget(mRows);
    mRowList = new QZ_ChatRowList(mRows, &QZ_VoiceViewController::makeCell,
                                  [](const QZ_LuvetraVoiceMode &voice) { return qCeil(rowHeightFor(voice)); });
    connect(mRowList, &QZ_ChatRowList::selected, this,
            [this](QZ_ChatCellBase *cell) { tableViewDidSelectRow(mRowList->rowOf(cell)); });
    connect(mRowList, &QZ_ChatRowList::deleteRequested, this,
            [this](QZ_ChatCellBase *cell) { commitDeleteRow(mRowList->rowOf(cell)); });
    mTable->show();
    mEmoticonNames = QZ_GlobalData::shareQZData()->getAllEmoticonImgFileName();
    initBottomView();
    initRecordingIndicator();
    showVoiceRecord();
    QZ_NotificationCenter::defaultCenter()->addObserver(this, QString::fromLatin1(QZ_VoiceNotification::kName),
                                                        [this](const QZ_Notification &n) { qzVoiceNotification(n.userInfo); });
    if (QZ_SystemConfig::shareSystemConfig()->watchHasChatEmoFunction(mDeviceDic_))
        socketGetAllEmoticon();
}

void QZ_VoiceViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("R"));
    initSubViewFrame();
    scrollToLastRow();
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
    layoutRows();
}

qreal QZ_VoiceViewController::rowHeightFor(const QZ_LuvetraVoiceMode &voice)
{
    const QString &type = voice.mSourceType;
    if (type == QLatin1String("TX"))
        return QZ_ChatTextTableViewCell::calculateChatTextCellHeight(
            QZ_ChatTextTableViewCell::contentOf(voice.mVoiceWavPath));
    if (type == QLatin1String("DI") || type == QLatin1String("EI") || type == QLatin1String("PO"))
        return 80;
    return QZ_VoiceTableViewCell::kRowHeight;
}

QZ_ChatCellBase *QZ_VoiceViewController::makeCell(const QZ_LuvetraVoiceMode &voice, QWidget *parent)
{
    const QString &type = voice.mSourceType;
    if (type == QLatin1String("TX"))
        return new QZ_ChatTextTableViewCell(parent);
    if (type == QLatin1String("DI"))
        return new QZ_VoiceCapturePicCell(parent);
    if (type == QLatin1String("EI"))
        return new QZ_EmojiTableViewCell(parent);
    if (type == QLatin1String("PO"))
        return new QZ_VPositionTableViewCell(parent);
    return new QZ_VoiceTableViewCell(parent);
}

QZ_VoiceManagerment *QZ_VoiceViewController::exchangeOfThisWatch() const
{
    QZ_VoiceManagerment *exchange = QZ_VoiceManagerment::shareInstance();
    exchange->initDeviceImeiWithWearId(mDeviceDic_.value(QStringLiteral("imei")).toString(),
                                       wearIdText(mDeviceDic_.value(QStringLiteral("wearID"))));
    return exchange;
}

void QZ_VoiceViewController::fitRowsToTable()
{
    // The table's own width: its viewport follows only once the screen is shown.
    if (mRows->width() != mTable->width()) {
        mRows->resize(mTable->width(), mRows->height());
        mRowList->relayout();
    }
}

void QZ_VoiceViewController::showVoiceRecord()
{
    fitRowsToTable();
    QZ_VoiceManagerment *exchange = exchangeOfThisWatch();
    const QList<QZ_LuvetraVoiceMode> inFlight = exchange->inFlightOfCurrentWatch();
    const QList<QZ_LuvetraVoiceMode> all = exchange->getVoiceInfoArray();
    mStoredRows = int(all.size() - inFlight.size());
    mRowList->replaceFrom(0, all);
    scrollToLastRow();
}

void QZ_VoiceViewController::showInFlight()
{
    fitRowsToTable();
    mRowList->replaceFrom(mStoredRows, exchangeOfThisWatch()->inFlightOfCurrentWatch());
    scrollToLastRow();
}

void QZ_VoiceViewController::qzVoiceNotification(const QVariantMap &userInfo)
{
    const QString voiceId = userInfo.value(QString::fromLatin1(QZ_VoiceNotification::kVoiceId)).toString();
    if (voiceId.isEmpty()) {
        showVoiceRecord(); // a notice that names nothing: anything may have changed
        return;
    }
    fitRowsToTable();
    QZ_VoiceManagerment *exchange = exchangeOfThisWatch();
    if (userInfo.value(QString::fromLatin1(QZ_VoiceNotification::kImei)).toString() == exchange->currentImei()) {
        if (const std::optional<QZ_LuvetraVoiceMode> stored = exchange->storedMessage(voiceId))
            insertStored(*stored);
    }
    showInFlight();
}

void QZ_VoiceViewController::insertStored(const QZ_LuvetraVoiceMode &voice)
{
    // Its row in flight (if it was shown there) goes with the next look at the messages in flight.
    if (QZ_ChatCellBase *shown = mRowList->cellOf(QZ_ChatRowList::keyOf(voice))) {
        if (mRowList->rowOf(shown) < mStoredRows)
            return; // stored and shown already
        mRowList->remove(mRowList->rowOf(shown));
    }
    // The stored messages go by time, a later one of the same time after the earlier: the row
    // after the last one not later than it, looked for from the end, where new messages go.
    int row = mStoredRows;
    while (row > 0 && mRowList->messageAt(row - 1).mVoiceTime > voice.mVoiceTime)
        --row;
    mRowList->insert(row, voice);
    ++mStoredRows;
}

int QZ_VoiceViewController::numberOfRows() const
{
    return mRowList ? mRowList->count() : 0;
}

QList<QZ_LuvetraVoiceMode> QZ_VoiceViewController::messages() const
{
    QList<QZ_LuvetraVoiceMode> shown;
    for (int row = 0; row < numberOfRows(); ++row)
        shown.append(mRowList->messageAt(row));
    return shown;
}

void QZ_VoiceViewController::layoutRows()
{
    if (!mRows)
        return;
    mRows->resize(mTable->width(), mRows->height());
    mRowList->relayout();
}

void QZ_VoiceViewController::scrollToLastRow()
{
    if (numberOfRows() == 0)
        return;
    mStickToLastRow = true;
    QScrollBar *bar = mTable->verticalScrollBar();
    bar->setRange(0, qMax(0, mRows->height() - mTable->height()));
    bar->setValue(bar->maximum());
}

bool QZ_VoiceViewController::isScrolledToLastRow() const
{
    const QScrollBar *bar = mTable->verticalScrollBar();
    return mRows->height() - bar->value() <= mTable->height();
}

QZ_ChatCellBase *QZ_VoiceViewController::cellAt(int row) const
{
    return mRowList ? mRowList->cellAt(row) : nullptr;
}

void QZ_VoiceViewController::tableViewDidSelectRow(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    const QZ_LuvetraVoiceMode &voice = mRowList->messageAt(row);
    const QString type = voice.mSourceType;
    if (type == QLatin1String("EI") || type == QLatin1String("DI") || type == QLatin1String("TX"))
        return;
    if (type == QLatin1String("PO")) {
        openPosition(voice);
        return;
    }
    playVoiceAtRow(row);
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

void QZ_VoiceViewController::playVoiceAtRow(int row)
{
    QZ_LuvetraVoiceMode voice = mRowList->messageAt(row);
    QZ_VoiceManagerment *exchange = QZ_VoiceManagerment::shareInstance();
    // No WAV yet (never converted, or converted to nothing): convert now.
    const bool converted = voice.mVoiceWavPath.isEmpty();
    if (converted)
        voice.mVoiceWavPath = exchange->amrToWav(voice.mVoiceAmrPath);
    const QVector<qint16> samples = QZ_VoiceConverter::wavSamples(voice.mVoiceWavPath);
    QZ_AudioPlayer &player = QZ_AudioPlayer::instance();
    if (player.isPlaying()) {
        player.stop();
        if (auto *playing = qobject_cast<QZ_VoiceTableViewCell *>(mRowList->cellOf(mPlayingKey)))
            playing->stopGifAnimation();
    }
    if (samples.isEmpty()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("该语音无法播放"));
        return;
    }
    player.playSamples(QZ_GlobalData::shareQZData()->getLuvetraVoicePath() + voice.mVoiceWavPath, samples,
                       QZ_WavFormat::kSampleRate);
    const QZ_ChatRowList::Key key = QZ_ChatRowList::keyOf(voice);
    auto *cell = qobject_cast<QZ_VoiceTableViewCell *>(cellAt(row));
    if (!voice.mIsRecieved || voice.mIsPlayed) {
        if (converted) {
            // Kept with its WAV name, so that its row stays as it is when the list is compared.
            QZ_FMDBEngine::shareQZFMDBEngine()->updateLuvetraVoice(voice);
            mRowList->update(row, voice);
        }
        if (cell)
            cell->playVoiceAction();
    } else {
        voice.mIsPlayed = true;
        mRowList->update(row, voice);
        QZ_FMDBEngine::shareQZFMDBEngine()->updateLuvetraVoice(voice);
        exchange->signAreadyRead(voice.mVoiceId);
        QZ_Timing::singleShot(kAnimationDelayMsecs, this, [this, key] { delayPlayVoice(key); });
    }
    mPlayingKey = key;
}

void QZ_VoiceViewController::delayPlayVoice(const QPair<bool, QString> &key)
{
    if (auto *cell = qobject_cast<QZ_VoiceTableViewCell *>(mRowList->cellOf(key)))
        cell->playVoiceAction();
}

void QZ_VoiceViewController::commitDeleteRow(int row)
{
    if (row < 0 || row >= numberOfRows() || !QZ_VoiceManagerment::canDelete(mRowList->messageAt(row)))
        return;
    QZ_VoiceManagerment::shareInstance()->deleteMessage(mRowList->messageAt(row));
    if (row < mStoredRows)
        --mStoredRows;
    mRowList->remove(row);
}
