/*
 * Runs one play request from a chat row: finds or makes the WAV, stops whatever is playing, starts
 * the samples and then brings row, database and exchange up to date. Messages are remembered by
 * key instead of row number, since rows can move between the start of a playback and its delayed
 * animation or its stop.
 */
#include "QZ_ChatVoicePlayback.h"

#include "QZ_AudioPlayer.h"
#include "QZ_ChatMessageTable.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_Timing.h"
#include "QZ_VoiceConverter.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceTableViewCell.h"
#include "QZ_WavFormat.h"

QZ_ChatVoicePlayback::QZ_ChatVoicePlayback(QZ_ChatMessageTable *table) : QObject(table), mTable(table) {}

void QZ_ChatVoicePlayback::playVoiceAtRow(int row)
{
    QZ_LuvetraVoiceMode voice = mTable->messageAt(row);
    QZ_VoiceManagerment *exchange = QZ_VoiceManagerment::shareInstance();
    // No WAV yet (never converted, or converted to nothing): convert now.
    const bool converted = voice.mVoiceWavPath.isEmpty();
    if (converted)
        voice.mVoiceWavPath = exchange->amrToWav(voice.mVoiceAmrPath);
    const QVector<qint16> samples = QZ_VoiceConverter::wavSamples(voice.mVoiceWavPath);
    QZ_AudioPlayer &player = QZ_AudioPlayer::instance();
    // Stopping comes before the check for empty samples, so tapping a message that cannot be
    // played still silences the previous one.
    if (player.isPlaying()) {
        player.stop();
        if (auto *playing = qobject_cast<QZ_VoiceTableViewCell *>(mTable->cellOf(mPlayingKey)))
            playing->stopGifAnimation();
    }
    if (samples.isEmpty()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("该语音无法播放"));
        return;
    }
    player.playSamples(QZ_GlobalData::shareQZData()->getLuvetraVoicePath() + voice.mVoiceWavPath, samples,
                       QZ_WavFormat::kSampleRate);
    const QZ_ChatRowList::Key key = QZ_ChatRowList::keyOf(voice);
    auto *cell = qobject_cast<QZ_VoiceTableViewCell *>(mTable->cellAt(row));
    // A sent message, or a received one played before, needs no change of its played mark and
    // animates at once.
    if (!voice.mIsRecieved || voice.mIsPlayed) {
        if (converted) {
            // Kept with its WAV name, so that its row stays as it is when the list is compared.
            QZ_FMDBEngine::shareQZFMDBEngine()->updateLuvetraVoice(voice);
            mTable->updateMessage(row, voice);
        }
        if (cell)
            cell->playVoiceAction();
    } else {
        // First play of a received message. The record stored here also carries a WAV name made
        // above, so this branch needs no separate save for it.
        voice.mIsPlayed = true;
        mTable->updateMessage(row, voice);
        QZ_FMDBEngine::shareQZFMDBEngine()->updateLuvetraVoice(voice);
        exchange->signAreadyRead(voice.mVoiceId);
        QZ_Timing::singleShot(kAnimationDelayMsecs, this, [this, key] { delayPlayVoice(key); });
    }
    mPlayingKey = key;
}

void QZ_ChatVoicePlayback::delayPlayVoice(const QPair<bool, QString> &key)
{
    // Does nothing when the message has no voice cell at that moment.
    if (auto *cell = qobject_cast<QZ_VoiceTableViewCell *>(mTable->cellOf(key)))
        cell->playVoiceAction();
}
