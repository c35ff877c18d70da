/*
 * Fills a chat row with an emoticon picture, whose file name is kept in the message's
 * mVoiceWavPath. Direction decides the folder and the place. Only a sent message can show a
 * status: the animation while it is queued or sending, or the mark once it has failed.
 */
#include "QZ_EmojiTableViewCell.h"

#include "QZ_ChatPicture.h"
#include "QZ_GifView.h"
#include "QZ_GlobalData.h"
#include "QZ_VoiceTableViewCell.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

namespace {
constexpr int kSide = 47;
const QPointF kMarkCentre(200, 40);
} // namespace

QZ_EmojiTableViewCell::QZ_EmojiTableViewCell(QWidget *parent)
    : QZ_ChatCellBase(parent), mImage(new QLabel(this)), mStatusImage(new QLabel(this))
{
    mImage->setScaledContents(true);
    mImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    mStatusImage->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzvoice_send_fail")));
    mStatusImage->setScaledContents(true);
}

QString QZ_EmojiTableViewCell::dateSource() const
{
    return mLuvetraVoice().mVoiceTime.isEmpty() ? mLuvetraVoice().mSendingTime : mLuvetraVoice().mVoiceTime;
}

void QZ_EmojiTableViewCell::layoutMessage()
{
    const QZ_LuvetraVoiceMode &voice = mLuvetraVoice();
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // A refilled cell may still hold the last message's animation. The QPointer turns null on
    // deletion, so sendingAnimation() does not return a dead view.
    delete mSending;
    // Moving a widget to another parent hides it, hence the explicit show() at the end.
    mImage->setParent(visibleHalf());
    mStatusImage->setParent(visibleHalf());
    mStatusImage->hide();
    if (voice.mIsRecieved) {
        mImage->setGeometry(57, 16, kSide, kSide);
        // A picture that cannot be read comes back null and empties the label, so the previous
        // message's picture does not stay.
        mImage->setPixmap(QPixmap::fromImage(QZ_ChatPicture::read(data->getLuvetraPhotoPath() + voice.mVoiceWavPath)));
    } else {
        // Placed like a voice bubble of the message's duration, the picture 7 points above it.
        const int bubbleWidth = QZ_VoiceTableViewCell::bubbleWidthFor(voice.mVoiceDuration);
        // In a row 375 wide, a bubble width of 60 puts the picture at x = 375 - 50 - 60 = 265.
        mImage->setGeometry(width() - 50 - bubbleWidth, 21 - 7, kSide, kSide);
        mImage->setPixmap(QPixmap::fromImage(QZ_ChatPicture::read(data->getChatEmoPath() + voice.mVoiceWavPath)));
        // Centres the 22 x 22 mark on the animation's point, (200, 40), so its corner is at (189,
        // 29).
        mStatusImage->setGeometry(qRound(kMarkCentre.x()) - 11, qRound(kMarkCentre.y()) - 11, 22, 22);
        mStatusImage->setVisible(voice.mVoiceState == QZ_LuvetraVoiceMode::State::Failed);
        if (voice.mVoiceState == QZ_LuvetraVoiceMode::State::Queued
            || voice.mVoiceState == QZ_LuvetraVoiceMode::State::Sending) {
            mSending = new QZ_GifView(QStringLiteral("qzvoice_sendingVoice"), kMarkCentre, visibleHalf());
            mSending->startAnimating();
        }
    }
    mImage->show();
    markReadOnDisplay();
}
