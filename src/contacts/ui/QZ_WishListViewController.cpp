/*
 * Lists the wishes stored for the current watch, one row each, and opens a wish when its row is
 * tapped: a text in an alert, a voice by playing it. A voice with a WAV file in the voice folder
 * plays at once; otherwise it is downloaded, converted from AMR and then played.
 * mSelectPlayVoiceRow_ is the row waiting for its download and mPlayingRow the row being heard,
 * both -1 when there is none. Opening a wish marks it read, and a push or the end of playback
 * rebuilds the rows.
 */
#include "QZ_WishListViewController.h"

#include "QZ_AppColors.h"
#include "QZ_AudioPlayer.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketWishes.h"
#include "QZ_Timer.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchPortrait.h"
#include "QZ_VoiceMessages.h"
#include "QZ_WishTextTableCell.h"
#include "QZ_WishVoiceDownload.h"
#include "QZ_WishVoiceTableViewCell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtEndian>
#include <algorithm>

namespace {
constexpr qint64 kShortestPlayMsecs = 500;
constexpr qint64 kLongestPlayMsecs = 5 * 60 * 1000;

// Gives the value as text when it is a string or converts to a number. A missing key, a map or a
// list gives an empty string, which the callers treat as absent.
QString wishTextOf(const QVariantMap &record, const char *key)
{
    const QVariant value = record.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString || value.canConvert<double>() ? value.toString() : QString();
}

// How long a WAV file of the voice folder plays, from its header (16-bit PCM at its byte rate).
qint64 playMsecsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kShortestPlayMsecs;
    // 32 bytes reach just far enough: "RIFF" at 0, "WAVE" at 8 and the four bytes of the byte rate
    // at 28. A shorter or different file counts as the shortest play time.
    const QByteArray header = file.read(32);
    if (header.size() < 32 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return kShortestPlayMsecs;
    const quint32 byteRate = qFromLittleEndian<quint32>(header.constData() + 28);
    // A zero rate would divide by zero below.
    if (byteRate == 0)
        return kShortestPlayMsecs;
    // At 16000 bytes a second, a file of 48048 bytes gives 48000 * 1000 / 16000 = 3000 ms. One of
    // 1048 bytes gives 62 ms, which the clamp raises to 500; very long files stop at 300000 ms.
    // The max keeps a file under 48 bytes from going negative.
    const qint64 msecs = std::max<qint64>(0, file.size() - 48) * 1000 / byteRate;
    return std::clamp(msecs, kShortestPlayMsecs, kLongestPlayMsecs);
}
} // namespace

QZ_WishListViewController::QZ_WishListViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_WishListViewController"));
}

QZ_WishListViewController::~QZ_WishListViewController()
{
    // The player is shared, so it is stopped only when this screen has a row playing.
    cancelDownload();
    if (mPlayingRow >= 0)
        QZ_AudioPlayer::instance().stop();
}

QString QZ_WishListViewController::imei() const
{
    return mDevice.value(QZ_SocketKeys::kImei).toString();
}

QString QZ_WishListViewController::voiceFolder() const
{
    return QZ_GlobalData::shareQZData()->getLuvetraVoicePath();
}

bool QZ_WishListViewController::isDownloading() const
{
    return !mHttpHandler.isNull();
}

QVariantList QZ_WishListViewController::wishes() const
{
    return mWishDic.value(QStringLiteral("list")).toList();
}

void QZ_WishListViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("TA的心愿"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_WishListViewController { background: white; }"));
    // Taken once on loading: the rows, the read marks and the push registration below all stay
    // with this watch.
    mDevice = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mWishesTableView_ = new QScrollArea(this);
    mWishesTableView_->setObjectName(QStringLiteral("mWishesTableView"));
    mWishesTableView_->setFrameShape(QFrame::NoFrame);
    mWishesTableView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mWishesTableView_->setStyleSheet(QStringLiteral("QScrollArea, #rows { background: transparent; }"));
    mRows = new QWidget;
    mRows->setObjectName(QStringLiteral("rows"));
    mWishesTableView_->setWidget(mRows);
    layout->addWidget(mWishesTableView_);
    mPlayEnd = new QZ_Timer(this);
    mPlayEnd->setSingleShot(true);
    connect(mPlayEnd, &QZ_Timer::timeout, this, [this] { playVoiceFinish(); });
    calculateTableCellHeight();
    // The push is only a signal here; its content is not read, and the list is fetched again from
    // QZ_GlobalData.
    hearReply(QZ_SocketWishes::kWishesPushWord, [this](const QZ_ReplyEvent &) { calculateTableCellHeight(); }, imei());
}

// ---- the list ------------------------------------------------------------------------------------

void QZ_WishListViewController::calculateTableCellHeight()
{
    mWishDic = imei().isEmpty() ? QVariantMap() : QZ_GlobalData::shareQZData()->getOneDeviceWishes(imei());
    // reloadTable takes its row count from this array while makeCell indexes wishes(), so both
    // must be renewed together before the rows are built. Without an imei both are empty and no
    // row is made.
    mCellHeigthArray_.clear();
    for (qsizetype i = 0; i < wishes().size(); ++i)
        mCellHeigthArray_ << QZ_WishTableCell::kRowHeight;
    reloadTable();
}

void QZ_WishListViewController::reloadTable()
{
    // A row may be redrawn from its own signal: the old rows go later.
    for (QWidget *row : mRows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Only direct children are rows; the widgets inside a row go with it.
        row->hide();
        row->deleteLater();
    }
    mCells.clear();
    const int width = QZ_KeyWindow::screenSize().width();
    int y = 0;
    for (int row = 0; row < mCellHeigthArray_.size(); ++row) {
        QZ_WishTableCell *cell = makeCell(row, width);
        cell->move(0, y);
        connect(cell, &QZ_WishTableCell::tapped, this, [this, row] { didSelectRow(row); });
        cell->show();
        mCells << cell;
        y += mCellHeigthArray_.at(row);
    }
    mRows->resize(width, y);
    // The playing row keeps its animation across a reload.
    if (auto *playing = qobject_cast<QZ_WishVoiceTableViewCell *>(mCells.value(mPlayingRow)))
        playing->playVoiceStreamUrl();
}

QZ_WishTableCell *QZ_WishListViewController::makeCell(int row, int width)
{
    const QVariantMap entry = wishes().at(row).toMap();
    const QString name = wishTextOf(mDevice, "wearName");
    const QString title = QZ_Localizable::text("%1 许愿说").arg(wishTextOf(entry, "datetime"));
    QZ_WishTableCell *cell = nullptr;
    if (entry.value(QStringLiteral("wishesType")).toInt() == kTextWish) {
        auto *text = new QZ_WishTextTableCell(width, mRows);
        text->fillContentWithNameWithTitleWithDetail(name, title, wishTextOf(entry, "wishesTxt"));
        cell = text;
    } else {
        auto *voice = new QZ_WishVoiceTableViewCell(width, mRows);
        voice->fillContentWithNameWithTitle(name, title);
        cell = voice;
    }
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QImage picture = QZ_WatchPortrait::photoOrDefault(mDevice);
    if (!picture.isNull())
        cell->mHeadImgview()->setPixmap(QZ_ViewStyle::roundedPicture(picture, QSize(50, 50), 6, cell->devicePixelRatioF()));
    // The colour is fixed when the row is built, so a wish read later changes its mark at the next
    // reload.
    cell->setReadMarkColor(data->isReadThisWishForImei(entry.value(QZ_SocketKeys::kId), imei()) ? QZ_AppColors::kIdle : QZ_AppColors::kHighlightBlue);
    return cell;
}

// ---- a tap ---------------------------------------------------------------------------------------

void QZ_WishListViewController::didSelectRow(int row)
{
    if (row < 0 || row >= wishes().size())
        return;
    // Each valid tap forgets the row that waited for a download, so a download finishing later
    // does not start playing over the new choice.
    mSelectPlayVoiceRow_ = -1;
    if (mPlayingRow >= 0) {
        // Kept aside because stopPlaying resets mPlayingRow. With row 2 playing, a tap on 2 only
        // stops it, while a tap on 4 stops 2 and goes on to open 4.
        const int wasPlaying = mPlayingRow;
        stopPlaying();
        if (wasPlaying == row)
            return;
    }
    const QVariantMap entry = wishes().at(row).toMap();
    if (entry.value(QStringLiteral("wishesType")).toInt() != kVoiceWish) {
        const QString text = wishTextOf(entry, "wishesTxt");
        if (!text.isEmpty())
            QZ_Notifier::instance().showAlert(title(), text, {QZ_Localizable::text("我知道了")});
        reloadTable();
        markRead(entry);
        return;
    }
    if (wantToPlayOneWishVoice(entry, row))
        return;
    // Set before the request, since downloadWishVoice_finished plays nothing unless a row is
    // waiting.
    mSelectPlayVoiceRow_ = row;
    httpRequest_DownloadWishVoice(entry);
}

// Plays the wish from a WAV file already in the voice folder. False means that nothing was
// started, and didSelectRow then turns to the download.
bool QZ_WishListViewController::wantToPlayOneWishVoice(const QVariantMap &entry, int row)
{
    const auto baseName = QZ_WishVoiceDownload::baseNameOf(entry.value(QZ_SocketKeys::kId));
    if (wishTextOf(mWishDic, "imageServerUrl").isEmpty() || wishTextOf(entry, "wishesUrl").isEmpty() || !baseName)
        return false;
    const QString wav = QDir(voiceFolder()).filePath(*baseName + QStringLiteral(".wav"));
    if (!QFileInfo(wav).isFile())
        return false;
    playWav(wav, row, entry);
    return true;
}

// ---- download, conversion, playback --------------------------------------------------------------

void QZ_WishListViewController::cancelDownload()
{
    if (!mHttpHandler)
        return;
    // Disconnected before it is abandoned, so that a signal from the dropped job cannot reach
    // downloadWishVoice_finished. Clearing the pointer also makes isDownloading false.
    mHttpHandler->disconnect(this);
    mHttpHandler->abandon();
    mHttpHandler->deleteLater();
    mHttpHandler = nullptr;
}

void QZ_WishListViewController::httpRequest_DownloadWishVoice(const QVariantMap &entry)
{
    const QString server = wishTextOf(mWishDic, "imageServerUrl");
    const QString path = wishTextOf(entry, "wishesUrl");
    const auto baseName = QZ_WishVoiceDownload::baseNameOf(entry.value(QZ_SocketKeys::kId));
    if (server.isEmpty() || path.isEmpty() || !baseName)
        return;
    // There is one download at a time: a new request drops the one before it.
    cancelDownload();
    mHttpHandler = new QZ_WishVoiceDownload(QZ_WishVoiceDownload::addressOf(server, path), voiceFolder(), *baseName, this);
    // Connected before the start, so that even a job finishing at once is heard.
    connect(mHttpHandler, &QZ_HttpJob::finished, this, &QZ_WishListViewController::downloadWishVoice_finished);
    mHttpHandler->start();
}

void QZ_WishListViewController::downloadWishVoice_finished(QZ_HttpJob *job)
{
    auto *download = qobject_cast<QZ_WishVoiceDownload *>(job);
    // The pointer is cleared only for the current job. The job itself is deleted later, which
    // keeps download usable for the rest of this method.
    if (job == mHttpHandler)
        mHttpHandler = nullptr;
    job->deleteLater();
    // A failed download shows nothing: the row waits until the next tap forgets it.
    if (!download || !download->status().good() || mSelectPlayVoiceRow_ < 0 || mSelectPlayVoiceRow_ >= wishes().size())
        return;
    const QVariantMap entry = wishes().at(mSelectPlayVoiceRow_).toMap();
    // A push may have renewed the list during the download, and the waiting row may now hold
    // another wish. Comparing the base name made from the wish's id keeps the voice from playing
    // on the wrong row.
    if (QZ_WishVoiceDownload::baseNameOf(entry.value(QZ_SocketKeys::kId)) != download->baseName()
        || !QFileInfo(download->amrPath()).isFile())
        return;
    QZ_VoiceMessages *voice = QZ_VoiceMessages::installed();
    // Without an installed converter the name stays empty, and the check below ends here without
    // playing.
    const QString wavName = voice ? voice->amrToWav(download->baseName() + QStringLiteral(".amr")) : QString();
    const QString wav = QDir(voiceFolder()).filePath(wavName);
    if (wavName.isEmpty() || !QFileInfo(wav).isFile())
        return;
    // Copied first, because the waiting row is cleared before playback takes over.
    const int row = mSelectPlayVoiceRow_;
    mSelectPlayVoiceRow_ = -1;
    playWav(wav, row, entry);
}

void QZ_WishListViewController::playWav(const QString &wavPath, int row, const QVariantMap &entry)
{
    // Must come before mPlayingRow is overwritten, or the row that played until now would keep its
    // animation.
    stopPlaying();
    QZ_AudioPlayer::instance().play(wavPath, false);
    // The end of playback comes from the file's length: a machine without audio output ends the
    // animation all the same.
    mPlayEnd->start(playMsecsOf(wavPath));
    mPlayingRow = row;
    if (auto *cell = qobject_cast<QZ_WishVoiceTableViewCell *>(mCells.value(row)))
        cell->playVoiceStreamUrl();
    markRead(entry);
}

void QZ_WishListViewController::stopPlaying()
{
    // With no row playing, the shared player is left alone.
    if (mPlayingRow < 0)
        return;
    // A timer left running from the earlier voice would cut the next one short.
    mPlayEnd->stop();
    QZ_AudioPlayer::instance().stop();
    if (auto *cell = qobject_cast<QZ_WishVoiceTableViewCell *>(mCells.value(mPlayingRow)))
        cell->stopVoicePlay();
    mPlayingRow = -1;
}

void QZ_WishListViewController::playVoiceFinish()
{
    stopPlaying();
    // The rebuilt rows take their colour from the stored read state, so the wish just heard now
    // shows as read.
    reloadTable();
}

void QZ_WishListViewController::markRead(const QVariantMap &entry)
{
    // Stored once, however often the wish is opened.
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariant id = entry.value(QZ_SocketKeys::kId);
    if (!data->isReadThisWishForImei(id, imei()))
        data->setOneWishReadWithImei(id, imei());
}
