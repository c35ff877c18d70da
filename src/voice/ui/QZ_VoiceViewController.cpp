#include "QZ_VoiceViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AudioPlayer.h"
#include "QZ_ChatBottomBar.h"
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
    mTable->show();
    mEmoticonNames = QZ_GlobalData::shareQZData()->getAllEmoticonImgFileName();
    initBottomView();
    initRecordingIndicator();
    showVoiceRecord();
    QZ_NotificationCenter::defaultCenter()->addObserver(this, QString::fromLatin1(QZ_VoiceNotification::kName),
                                                        [this](const QZ_Notification &) { showVoiceRecord(); });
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

QZ_ChatCellBase *QZ_VoiceViewController::makeCell(const QZ_LuvetraVoiceMode &voice)
{
    const QString &type = voice.mSourceType;
    if (type == QLatin1String("TX"))
        return new QZ_ChatTextTableViewCell(mRows);
    if (type == QLatin1String("DI"))
        return new QZ_VoiceCapturePicCell(mRows);
    if (type == QLatin1String("EI"))
        return new QZ_EmojiTableViewCell(mRows);
    if (type == QLatin1String("PO"))
        return new QZ_VPositionTableViewCell(mRows);
    return new QZ_VoiceTableViewCell(mRows);
}

void QZ_VoiceViewController::showVoiceRecord()
{
    qDeleteAll(mCells);
    mCells.clear();
    mSelectedRow = -1;
    QZ_VoiceManagerment *exchange = QZ_VoiceManagerment::shareInstance();
    exchange->initDeviceImeiWithWearId(mDeviceDic_.value(QStringLiteral("imei")).toString(),
                                       wearIdText(mDeviceDic_.value(QStringLiteral("wearID"))));
    mVoices = exchange->getVoiceInfoArray();
    for (qsizetype row = 0; row < mVoices.size(); ++row) {
        QZ_ChatCellBase *cell = makeCell(mVoices.at(row));
        cell->resize(mTable->width(), qCeil(rowHeightFor(mVoices.at(row))));
        cell->setMLuvetraVoice(mVoices.at(row));
        connect(cell, &QZ_ChatCellBase::selected, this, [this, cell] { tableViewDidSelectRow(int(mCells.indexOf(cell))); });
        connect(cell, &QZ_ChatCellBase::deleteRequested, this,
                [this, cell] { commitDeleteRow(int(mCells.indexOf(cell))); });
        mCells.append(cell);
    }
    layoutRows();
    scrollToLastRow();
}

void QZ_VoiceViewController::layoutRows()
{
    if (!mRows)
        return;
    // The table's own size: its viewport follows only once the screen is shown.
    const int width = mTable->width();
    int y = 0;
    for (qsizetype row = 0; row < mCells.size(); ++row) {
        const int height = qCeil(rowHeightFor(mVoices.at(row)));
        mCells.at(row)->setGeometry(0, y, width, height);
        mCells.at(row)->show();
        y += height;
    }
    mRows->resize(width, y);
}

void QZ_VoiceViewController::scrollToLastRow()
{
    if (mCells.isEmpty())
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
    return row >= 0 && row < mCells.size() ? mCells.at(row) : nullptr;
}

void QZ_VoiceViewController::tableViewDidSelectRow(int row)
{
    if (row < 0 || row >= mVoices.size())
        return;
    const QString type = mVoices.at(row).mSourceType;
    if (type == QLatin1String("EI") || type == QLatin1String("DI") || type == QLatin1String("TX"))
        return;
    if (type == QLatin1String("PO")) {
        openPosition(mVoices.at(row));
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
    QZ_LuvetraVoiceMode &voice = mVoices[row];
    QZ_VoiceManagerment *exchange = QZ_VoiceManagerment::shareInstance();
    // No WAV yet (never converted, or converted to nothing): convert now.
    if (voice.mVoiceWavPath.isEmpty())
        voice.mVoiceWavPath = exchange->amrToWav(voice.mVoiceAmrPath);
    const QVector<qint16> samples = QZ_VoiceConverter::wavSamples(voice.mVoiceWavPath);
    QZ_AudioPlayer &player = QZ_AudioPlayer::instance();
    if (player.isPlaying()) {
        player.stop();
        if (auto *playing = qobject_cast<QZ_VoiceTableViewCell *>(cellAt(mSelectedRow)))
            playing->stopGifAnimation();
    }
    if (samples.isEmpty()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("该语音无法播放"));
        return;
    }
    player.playSamples(QZ_GlobalData::shareQZData()->getLuvetraVoicePath() + voice.mVoiceWavPath, samples,
                       QZ_WavFormat::kSampleRate);
    auto *cell = qobject_cast<QZ_VoiceTableViewCell *>(cellAt(row));
    if (!voice.mIsRecieved || voice.mIsPlayed) {
        if (cell)
            cell->playVoiceAction();
    } else {
        voice.mIsPlayed = true;
        if (cell)
            cell->setMLuvetraVoice(voice);
        QZ_FMDBEngine::shareQZFMDBEngine()->updateLuvetraVoice(voice);
        exchange->signAreadyRead(voice.mVoiceId);
        QZ_Timing::singleShot(kAnimationDelayMsecs, this, [this, row] { delayPlayVoice(row); });
    }
    mSelectedRow = row;
}

void QZ_VoiceViewController::delayPlayVoice(int row)
{
    if (auto *cell = qobject_cast<QZ_VoiceTableViewCell *>(cellAt(row)))
        cell->playVoiceAction();
}

void QZ_VoiceViewController::commitDeleteRow(int row)
{
    if (row < 0 || row >= mVoices.size() || !QZ_VoiceManagerment::canDelete(mVoices.at(row)))
        return;
    QZ_VoiceManagerment::shareInstance()->deleteMessage(mVoices.at(row));
    if (mSelectedRow == row)
        mSelectedRow = -1;
    else if (mSelectedRow > row)
        --mSelectedRow;
    mVoices.removeAt(row);
    delete mCells.takeAt(row);
    layoutRows();
}
