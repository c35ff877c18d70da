#pragma once

#include "QZ_HxCallScreen.h"

#include <QPointer>
#include <optional>

class QLabel;
class QPushButton;
class QZ_SoundLevelMeter;
class QZ_Timer;
struct QZ_RX27Device;

// Size: one view of a dozen controls laid out by hand for both audio and video calls; its behaviour is a few
// button actions, the ring and the call timer, all about the one call.
// The full-screen view of one call with a second-family device: who is called (the portrait the
// guardian gave the device, where there is one), the status, the call time and the network notice
// above; mute and speaker switches, each with the level of its side's sound, and the reject,
// answer and hang-up buttons below; for video calls the camera switch and the two pictures. The IM link
// creates, presents, updates and closes it; it never closes itself.
class CallViewController : public QZ_HxCallScreen {
    Q_OBJECT
public:
    static constexpr int kTopPanelHeight = 170;
    static constexpr int kActionPanelHeight = 260;
    static constexpr qint64 kInfoRefreshMsecs = 2000;

    CallViewController(const QZ_ImCall &call, bool isCaller, const QString &status, QWidget *parent = nullptr);
    ~CallViewController() override;

    // The call-time text: "00:ss" under a minute, "mm:ss" under an hour, "hh:mm:ss" from then on.
    static QString callTimeText(qint64 seconds);

    void beginRing(bool incoming) override;
    void stopRing();
    void setStatusText(const QString &text) override;
    void showAccepted(const QString &status) override;
    void startTimer();
    // 0 hides the notice, 1 "当前网络不稳定", 2 "没有通话数据"; other states change nothing.
    void setNetwork(int state) override;
    // Says what the call cannot carry: the phone's voice without a microphone, the other end's
    // without a speaker, both where the installation turned call sound off; nothing with both.
    // The sound's meters show from then on, the phone's silent without a microphone.
    void showSound(const QZ_ImCallSound &sound) override;
    // The notice says the media broke down, whatever the sound's notice said.
    void showMediaFailure() override;
    void showSoundLevels(float sent, float received) override;
    void startShowInfo();
    // Ends the screen: the call is forgotten at once and the screen dismissed on the next turn.
    void close() override;

    void showRemoteFrame(const QImage &frame) override;
    void showLocalFrame(const QImage &frame) override;

    QLabel *statusLabel() const { return mStatusLabel; }
    QLabel *timeLabel() const { return mTimeLabel; }
    QLabel *nameLabel() const { return mNameLabel; }
    QLabel *networkLabel() const { return mNetworkLabel; }
    QLabel *soundLabel() const { return mSoundLabel; }
    QLabel *headerImage() const { return mHeaderImage; }
    QZ_SoundLevelMeter *microphoneMeter() const { return mMicrophoneMeter; }
    QZ_SoundLevelMeter *remoteMeter() const { return mRemoteMeter; }
    QPushButton *rejectButton() const { return mRejectButton; }
    QPushButton *answerButton() const { return mAnswerButton; }
    QPushButton *cancelButton() const { return mCancelButton; }
    QWidget *topPanel() const { return mTopPanel; }
    QWidget *actionPanel() const { return mActionPanel; }
    QWidget *remoteVideoView() const { return mRemoteView; }
    QWidget *localVideoView() const { return mLocalView; }
    bool isCaller() const { return mIsCaller; }
    bool isRinging() const { return mRinging; }
    qint64 callTime() const { return mCallTime; }
    bool hasCall() const { return !mCall.callId.isEmpty(); }
    // Remote frames shown since the call began.
    int remoteFramesShown() const { return mRemoteFrames; }

    void answerAction();
    void rejectAction();
    void hangupAction();
    void silenceAction();
    void speakerOutAction();
    void switchCameraAction();
    void viewTapAction();
    void timeTimerAction();

protected:
    void viewDidLoad() override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
    void endCall(int reason);
    // The device of the list the call is with (its "chatId" is the remote user name).
    std::optional<QZ_RX27Device> calledDevice() const;

    QZ_ImCall mCall;
    bool mIsCaller;
    QString mStatusText;
    qint64 mCallTime = 0;
    bool mAnswered = false;
    bool mClosing = false;
    bool mRinging = false;
    bool mMediaFailed = false;
    int mRemoteFrames = 0;

    QLabel *mBackground = nullptr;
    QWidget *mTopPanel = nullptr;
    QWidget *mActionPanel = nullptr;
    QLabel *mStatusLabel = nullptr;
    QLabel *mTimeLabel = nullptr;
    QLabel *mHeaderImage = nullptr;
    QLabel *mNameLabel = nullptr;
    QLabel *mNetworkLabel = nullptr;
    QLabel *mInfoLabel = nullptr;
    QPushButton *mMuteButton = nullptr;
    QLabel *mMuteLabel = nullptr;
    QPushButton *mSpeakerButton = nullptr;
    QLabel *mSpeakerLabel = nullptr;
    QLabel *mSoundLabel = nullptr;
    QZ_SoundLevelMeter *mMicrophoneMeter = nullptr;
    QZ_SoundLevelMeter *mRemoteMeter = nullptr;
    QPushButton *mCameraButton = nullptr;
    QPushButton *mRejectButton = nullptr;
    QPushButton *mAnswerButton = nullptr;
    QPushButton *mCancelButton = nullptr;
    QWidget *mRemoteView = nullptr;
    QWidget *mLocalView = nullptr;
    QZ_Timer *mTimeTimer = nullptr;
    QZ_Timer *mInfoTimer = nullptr;
};
