#pragma once

#include "QZ_ChatCellBase.h"
#include "QZ_GifView.h"

#include <QPointer>

class QZ_ChatBubbleView;
class QZ_Timer;

// A voice message: a bubble whose width follows the duration (at most 15 s counted), its
// duration label, the unread dot of a received one, the sending animation and failure mark of a
// sent one, and the play animation the chat screen starts while it plays the message.
class QZ_VoiceTableViewCell : public QZ_ChatCellBase {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 61;
    static constexpr int kMaxCountedSeconds = 15;

    explicit QZ_VoiceTableViewCell(QWidget *parent = nullptr);

    // Bubble width and label count of a duration in seconds.
    static int bubbleWidthFor(float seconds);
    static int labelCountFor(float seconds);

    // Runs the play animation for the message's duration (1 s for none); ignored while it runs.
    void playVoiceAction();
    void stopGifAnimation();
    bool isPlayingAnimation() const;

    QZ_ChatBubbleView *bubble() const;
    QLabel *durationLabel() const;
    QLabel *unreadDot() const { return mUnreadDot; }
    QLabel *statusImage() const { return mStatusImage; }
    // The sending animation of the row now, or nullptr.
    QZ_GifView *sendingAnimation() const { return mSending; }
    QZ_GifView *playAnimation() const { return mPlaying; }

protected:
    void layoutMessage() override;

private:
    struct Half {
        QZ_ChatBubbleView *bubble;
        QLabel *speaker;
        QLabel *duration;
    };
    const Half &visible() const;
    void showSendingAnimationAt(const QPointF &centre);

    Half mLeftHalf;
    Half mRightHalf;
    QLabel *mUnreadDot;
    QLabel *mStatusImage;
    QPointer<QZ_GifView> mSending;
    QPointer<QZ_GifView> mPlaying;
    QZ_Timer *mGifTimer;
};
