#include "QZ_VoiceTableViewCell.h"

#include "QZ_ChatBubbleView.h"
#include "QZ_GifView.h"
#include "QZ_Timer.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <cmath>

namespace {
constexpr int kVoiceBubbleY = 21;
constexpr int kBubbleHeight = 32;
constexpr double kLabelY = 26.5;
constexpr int kLabelWidth = 22;
constexpr int kLabelHeight = 24;
constexpr int kSpeakerSide = 18;

QLabel *imageLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QZ_ViewStyle::image(name));
    label->setScaledContents(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

QZ_VoiceTableViewCell::QZ_VoiceTableViewCell(QWidget *parent)
    : QZ_ChatCellBase(parent), mUnreadDot(imageLabel(QStringLiteral("qzvoice_unread"), leftHalf())),
      mStatusImage(imageLabel(QStringLiteral("qzvoice_send_fail"), rightHalf())), mGifTimer(new QZ_Timer(this))
{
    for (auto [half, parentHalf, speaker] : {std::tuple{&mLeftHalf, leftHalf(), "qzvoice_play_left"},
                                             std::tuple{&mRightHalf, rightHalf(), "qzvoice_play_right"}}) {
        half->bubble = new QZ_ChatBubbleView(parentHalf);
        half->speaker = imageLabel(QString::fromLatin1(speaker), half->bubble);
        half->duration = new QLabel(parentHalf);
        half->duration->setFont(QZ_ViewStyle::systemFont(13));
        half->duration->setStyleSheet(QStringLiteral("color: grey;"));
    }
    mGifTimer->setSingleShot(true);
    connect(mGifTimer, &QZ_Timer::timeout, this, &QZ_VoiceTableViewCell::stopGifAnimation);
}

namespace {
// The whole seconds counted, bounded while still a float: a duration from a peer may be 1e18 or
// NaN, which no int holds.
int countedSeconds(float seconds, int most)
{
    const float whole = std::floor(seconds);
    if (!(whole > 0))
        return 0;
    return whole >= float(most) ? most : int(whole);
}
} // namespace

int QZ_VoiceTableViewCell::bubbleWidthFor(float seconds)
{
    return 10 * countedSeconds(seconds, kMaxCountedSeconds) + 50;
}

int QZ_VoiceTableViewCell::labelCountFor(float seconds)
{
    return seconds <= 0 ? 1 : countedSeconds(seconds, kMaxCountedSeconds);
}

const QZ_VoiceTableViewCell::Half &QZ_VoiceTableViewCell::visible() const
{
    return mLuvetraVoice().mIsRecieved ? mLeftHalf : mRightHalf;
}

QZ_ChatBubbleView *QZ_VoiceTableViewCell::bubble() const
{
    return visible().bubble;
}

QLabel *QZ_VoiceTableViewCell::durationLabel() const
{
    return visible().duration;
}

void QZ_VoiceTableViewCell::layoutMessage()
{
    const QZ_LuvetraVoiceMode &voice = mLuvetraVoice();
    const bool received = voice.mIsRecieved;
    // A row reused for another message keeps nothing of the earlier one's marks or animation.
    stopGifAnimation();
    delete mSending;

    const int w = width();
    const int bubbleWidth = bubbleWidthFor(voice.mVoiceDuration);
    const Half &half = visible();
    // The sent bubble ends 50 points from the right edge.
    const int bubbleX = received ? 50 : w - 50 - bubbleWidth;
    half.bubble->setGeometry(bubbleX, kVoiceBubbleY, bubbleWidth, kBubbleHeight);
    half.bubble->setImageName(received ? QStringLiteral("qzvoice_normalback_left")
                                       : QStringLiteral("qzvoice_normalback_right.png"));
    const int speakerX = received ? 12 : bubbleWidth - 12 - kSpeakerSide;
    half.speaker->setGeometry(speakerX, (kBubbleHeight - kSpeakerSide) / 2, kSpeakerSide, kSpeakerSide);
    half.speaker->show();
    const double labelX = received ? bubbleX + bubbleWidth + 5 : bubbleX - 3 - kLabelWidth;
    half.duration->setGeometry(qRound(labelX), qRound(kLabelY), kLabelWidth, kLabelHeight);
    half.duration->setText(QString::number(labelCountFor(voice.mVoiceDuration)) + QLatin1Char('"'));

    if (received) {
        mUnreadDot->setGeometry(qRound(labelX) + kLabelWidth + 5, qRound(kLabelY), 10, 10);
        mUnreadDot->setVisible(!voice.mIsPlayed);
        if (voice.mVoiceState == QZ_LuvetraVoiceMode::State::Receiving)
            showSendingAnimationAt(QPointF(labelX + 25, 40));
        return;
    }
    mStatusImage->setGeometry(qRound(labelX) - 10 - 22, qRound(kLabelY), 22, 22);
    mStatusImage->setVisible(voice.mVoiceState == QZ_LuvetraVoiceMode::State::Failed);
    if (voice.mVoiceState == QZ_LuvetraVoiceMode::State::Queued
        || voice.mVoiceState == QZ_LuvetraVoiceMode::State::Sending)
        showSendingAnimationAt(QPointF(labelX - 25, 40));
}

void QZ_VoiceTableViewCell::showSendingAnimationAt(const QPointF &centre)
{
    mSending = new QZ_GifView(QStringLiteral("qzvoice_sendingVoice"), centre, visibleHalf());
    mSending->startAnimating();
}

void QZ_VoiceTableViewCell::playVoiceAction()
{
    if (mGifTimer->isActive())
        return;
    const float seconds = mLuvetraVoice().mVoiceDuration;
    mGifTimer->start(seconds > 0 ? qint64(seconds * 1000) : 1000);
    const Half &half = visible();
    half.speaker->hide();
    half.bubble->setImageName(mLuvetraVoice().mIsRecieved ? QStringLiteral("qzvoice_playingback_left")
                                                          : QStringLiteral("qzvoice_playingback_right.png"));
    const QRect speaker = half.speaker->geometry().translated(half.bubble->pos());
    mPlaying = new QZ_GifView(mLuvetraVoice().mIsRecieved ? QStringLiteral("qzvoice_play_leftgif")
                                                          : QStringLiteral("qzvoice_play_rightgif"),
                              QRectF(speaker).center(), visibleHalf());
    mPlaying->startAnimating();
}

void QZ_VoiceTableViewCell::stopGifAnimation()
{
    mGifTimer->stop();
    delete mPlaying;
    const Half &half = visible();
    half.speaker->show();
    half.bubble->setImageName(mLuvetraVoice().mIsRecieved ? QStringLiteral("qzvoice_normalback_left")
                                                          : QStringLiteral("qzvoice_normalback_right.png"));
}

bool QZ_VoiceTableViewCell::isPlayingAnimation() const
{
    return mGifTimer->isActive();
}
