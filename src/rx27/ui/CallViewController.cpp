/*
 * Shows one call from ringing to its end and passes the user's choices to QZ_HxGlobal. viewDidLoad
 * builds the widgets once, layoutViews places them by hand at every resize, and showAccepted turns
 * the ringing screen into a running call with a clock. The show and set methods bring in sound,
 * network and picture news, and most return early when their widget does not exist. Ending goes
 * round in a circle: a button calls endCall, QZ_HxGlobal hangs up, and it then calls close() on
 * this screen. close() stops timers and ring at once but leaves the removal to the event loop.
 */
#include "CallViewController.h"

#include "QZ_AudioPlayer.h"
#include "QZ_HxGlobal.h"
#include "QZ_LayoutIntent.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Preferences.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27GlobalData.h"
#include "QZ_SoundLevelMeter.h"
#include "QZ_Timer.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_WebImageView.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

// Debug lines in this category stay silent until a logging rule turns them on.
Q_LOGGING_CATEGORY(lcCall, "qz.rx27.call", QtWarningMsg)

namespace {
const QString kRed = QStringLiteral("rgb(191, 48, 49)");
const QString kWhiteText = QStringLiteral("color: white; background: transparent;");

// One picture of the call, whole and centred in its rectangle.
class FrameView : public QWidget {
public:
    // Mouse events pass through the picture, so a tap on it reaches the screen and toggles the
    // panels.
    explicit FrameView(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setFrame(const QImage &frame)
    {
        mFrame = frame;
        // Asks for a repaint and returns. Several frames arriving before the next paint are
        // merged, and the latest one is drawn.
        update();
    }
    void clear()
    {
        mFrame = {};
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (mFrame.isNull()) {
            // Until the first picture arrives the area is a faint dark veil, through which the
            // background shows.
            painter.fillRect(rect(), QColor(0, 0, 0, 60));
            return;
        }
        // The whole picture, as large as the view allows: a screen narrower than the picture's
        // shape would otherwise cut off its sides.
        painter.fillRect(rect(), Qt::black);
        // Keeps the picture's proportions. A 288 by 352 picture in an 80 by 160 view becomes 80 by
        // 97, which leaves about 31 black pixels above and below.
        const QSize scaled = mFrame.size().scaled(size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), scaled);
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, mFrame);
    }

private:
    QImage mFrame;
};

QLabel *whiteLabel(QWidget *parent, int points, Qt::Alignment alignment, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(QZ_ViewStyle::systemFont(points));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setStyleSheet(kWhiteText);
    // The name is the device's, as the service sends it.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *redButton(QWidget *parent, const char *text, const char *name)
{
    auto *button = new QPushButton(QZ_Localizable::text(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(QZ_ViewStyle::systemFont(15));
    // Without keyboard focus, a stray space or return key cannot press the button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 6px; }").arg(kRed));
    return button;
}

QPushButton *switchButton(QWidget *parent, const QString &image, const QString &selectedImage, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // Being checkable, the button remembers its state itself, and the icon pair below follows it:
    // Off shows the first image, On the selected one.
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    QIcon icon;
    icon.addPixmap(QZ_ViewStyle::image(image), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QZ_ViewStyle::image(selectedImage), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    button->setIconSize(QSize(40, 40));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

QString twoDigits(qint64 value)
{
    // Two is the least width, filled with zeros: 5 becomes 05, while 120 stays 120.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

CallViewController::CallViewController(const QZ_ImCall &call, bool isCaller, const QString &status, QWidget *parent)
    : QZ_HxCallScreen(parent), mCall(call), mIsCaller(isCaller), mStatusText(status)
{
    setObjectName(QStringLiteral("CallViewController"));
    // The timers are made here rather than in viewDidLoad, so close() and endCall can stop them
    // even if the view was not loaded.
    mTimeTimer = new QZ_Timer(this);
    connect(mTimeTimer, &QZ_Timer::timeout, this, &CallViewController::timeTimerAction);
    mInfoTimer = new QZ_Timer(this);
}

CallViewController::~CallViewController()
{
    // The player is shared and outlives this screen, so a ring still playing has to be stopped
    // here.
    stopRing();
}

QString CallViewController::callTimeText(qint64 seconds)
{
    // Hours appear once they are needed: 45 gives 00:45, 75 gives 01:15 and 3725 gives 01:02:05.
    if (seconds < 60)
        return QStringLiteral("00:") + twoDigits(seconds);
    if (seconds < 3600)
        return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
    return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds % 3600 / 60) + QLatin1Char(':')
           + twoDigits(seconds % 60);
}

// Looks for the device whose chat id is the other side's name. The first match wins, and no match
// leaves the caller with the plain name and the default picture.
std::optional<QZ_RX27Device> CallViewController::calledDevice() const
{
    for (const QVariant &device : QZ_RX27GlobalData::shareRX27Data()->getRX27Array()) {
        QZ_RX27Device called = QZ_RX27Device::fromRecord(device.toMap());
        if (called.chatId == mCall.remoteName)
            return called;
    }
    return std::nullopt;
}

void CallViewController::viewDidLoad()
{
    QZ_HxCallScreen::viewDidLoad();
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#CallViewController { background: white; }"));
    // Made first, so it lies beneath the widgets that follow.
    mBackground = new QLabel(this);
    mBackground->setObjectName(QStringLiteral("callBackground"));
    mBackground->setScaledContents(true);
    mBackground->setPixmap(QZ_ViewStyle::image(QStringLiteral("callBg.png")));
    mBackground->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Type 1 is treated as a video call. For other types both picture views and the camera button
    // stay null, and the methods that use them test for that.
    const bool video = mCall.type == 1;
    if (video) {
        mRemoteView = new FrameView(this);
        mRemoteView->setObjectName(QStringLiteral("remoteVideoView"));
    }

    mTopPanel = new QWidget(this);
    mTopPanel->setObjectName(QStringLiteral("topPanel"));
    mTopPanel->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
    mStatusLabel = whiteLabel(mTopPanel, 15, Qt::AlignHCenter, "statusLabel");
    mStatusLabel->setText(mStatusText);
    mTimeLabel = whiteLabel(mTopPanel, 12, Qt::AlignHCenter, "timeLabel");
    mHeaderImage = new QLabel(mTopPanel);
    mHeaderImage->setObjectName(QStringLiteral("headerImage"));
    mHeaderImage->setScaledContents(true);
    const QPixmap defaultHead = QZ_ViewStyle::image(QStringLiteral("qzmain_rx27_n.png"));
    mHeaderImage->setPixmap(defaultHead);
    mNameLabel = whiteLabel(mTopPanel, 14, Qt::AlignLeft, "nameLabel");
    // The chat id stands in as the name until a known device supplies its nickname.
    mNameLabel->setText(mCall.remoteName);
    if (const std::optional<QZ_RX27Device> called = calledDevice()) {
        mNameLabel->setText(called->nickName);
        // The portrait the guardian gave the device, as its edit screen shows it.
        if (const QString url = called->portraitUrl(); !url.isEmpty())
            QZ_WebImageView::setImageWithURL(mHeaderImage, url, defaultHead);
    }
    mNetworkLabel = whiteLabel(mTopPanel, 14, Qt::AlignHCenter, "networkLabel");
    mNetworkLabel->hide();
    mInfoLabel = whiteLabel(mTopPanel, 11, Qt::AlignLeft, "callInfoLabel");
    mInfoLabel->hide();
    if (video) {
        mCameraButton = new QPushButton(QZ_Localizable::text("切换摄像头"), mTopPanel);
        mCameraButton->setObjectName(QStringLiteral("cameraButton"));
        mCameraButton->setCheckable(true);
        mCameraButton->setFocusPolicy(Qt::NoFocus);
        mCameraButton->setFont(QZ_ViewStyle::systemFont(11));
        mCameraButton->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; background: rgba(128, 128, 128, 200); border: none; border-radius: 4px; padding: 0 4px; }"));
        connect(mCameraButton, &QPushButton::clicked, this, &CallViewController::switchCameraAction);
        mLocalView = new FrameView(this);
        mLocalView->setObjectName(QStringLiteral("localVideoView"));
        mLocalView->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
        // Shown with the first picture the phone sends: monitoring sends none.
        mLocalView->hide();
    }

    mActionPanel = new QWidget(this);
    mActionPanel->setObjectName(QStringLiteral("actionPanel"));
    mActionPanel->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
    mMuteButton = switchButton(mActionPanel, QStringLiteral("call_silence"), QStringLiteral("call_silence_h"), "muteButton");
    mMuteLabel = whiteLabel(mActionPanel, 13, Qt::AlignHCenter, "muteLabel");
    mMuteLabel->setText(QZ_Localizable::text("静音"));
    mSpeakerButton = switchButton(mActionPanel, QStringLiteral("call_out"), QStringLiteral("call_out_h"), "speakerButton");
    mSpeakerLabel = whiteLabel(mActionPanel, 13, Qt::AlignHCenter, "speakerLabel");
    mSpeakerLabel->setText(QZ_Localizable::text("免提"));
    mSoundLabel = whiteLabel(mActionPanel, 13, Qt::AlignHCenter, "soundLabel");
    mSoundLabel->hide();
    // Each switch has its side's level beside it: the phone's voice by the mute, the device's by
    // the speaker. Shown once the call carries sound.
    mMicrophoneMeter = new QZ_SoundLevelMeter(mActionPanel);
    mMicrophoneMeter->setObjectName(QStringLiteral("microphoneMeter"));
    mMicrophoneMeter->hide();
    mRemoteMeter = new QZ_SoundLevelMeter(mActionPanel);
    mRemoteMeter->setObjectName(QStringLiteral("remoteMeter"));
    mRemoteMeter->hide();
    mRejectButton = redButton(mActionPanel, "拒接", "rejectButton");
    mAnswerButton = redButton(mActionPanel, "接听", "answerButton");
    mCancelButton = redButton(mActionPanel, "挂断", "cancelButton");
    connect(mMuteButton, &QPushButton::clicked, this, &CallViewController::silenceAction);
    connect(mSpeakerButton, &QPushButton::clicked, this, &CallViewController::speakerOutAction);
    connect(mRejectButton, &QPushButton::clicked, this, &CallViewController::rejectAction);
    connect(mAnswerButton, &QPushButton::clicked, this, &CallViewController::answerAction);
    connect(mCancelButton, &QPushButton::clicked, this, &CallViewController::hangupAction);
    // A caller can do no more than hang up, while an incoming call offers reject and answer.
    // showAccepted later leaves both sides with the hang-up button.
    mRejectButton->setHidden(mIsCaller);
    mAnswerButton->setHidden(mIsCaller);
    mCancelButton->setHidden(!mIsCaller);

    // The pictures lie under both panels.
    if (mLocalView)
        mLocalView->raise();
    // Raised after the phone's own picture, so the buttons stay above it and can be clicked.
    mTopPanel->raise();
    mActionPanel->raise();
    // Resize events before loading were ignored, so the first layout is done here.
    layoutViews();
}

void CallViewController::resizeEvent(QResizeEvent *event)
{
    QZ_HxCallScreen::resizeEvent(event);
    // The widgets come from viewDidLoad; before that there is nothing to place.
    if (isViewLoaded())
        layoutViews();
}

void CallViewController::layoutViews()
{
    if (!mTopPanel)
        return;
    const int w = width();
    const int h = height();
    mBackground->setGeometry(rect());
    // The multiplication comes first because 288 / 352 alone is 0 in whole numbers. At 1000 by 704
    // the width is 704 * 288 / 352 = 576; at 360 by 640 the result 523 is limited to 360.
    if (mRemoteView) {
        // As wide as the picture's 288:352 at the full height, cut by the screen's edge.
        mRemoteView->setGeometry(0, 0, qMin(w, h * 288 / 352), h);
    }
    mTopPanel->setGeometry(0, 0, w, kTopPanelHeight);
    mStatusLabel->setGeometry(0, 20, w, 20);
    // The call time stands between the camera switch and the phone's own picture.
    mTimeLabel->setGeometry(w / 2 - 60, 40, 120, 15);
    mHeaderImage->setGeometry(10, 75, 50, 50);
    mNameLabel->setGeometry(10, 127, w / 2, 18);
    mNetworkLabel->setGeometry(0, 147, w, 20);
    mInfoLabel->setGeometry(70, 75, w / 2 - 70, 50);
    // The camera button and the phone's own picture are made together, so one test covers both.
    if (mCameraButton) {
        // The width follows the translated text plus 12 for the padding, with 60 as the least, so
        // a longer language is not cut off.
        const int textWidth = QFontMetrics(mCameraButton->font()).horizontalAdvance(mCameraButton->text()) + 12;
        mCameraButton->setGeometry(10, 45, qMax(60, textWidth), 30);
        // 80 points wide, as tall as the screen's shape makes it.
        mLocalView->setGeometry(w - 90, 40, 80, w > 0 ? 80 * h / w : 80);
    }
    mActionPanel->setGeometry(0, h - kActionPanelHeight, w, kActionPanelHeight);
    // Two equal columns, with each control centred in its own. For a width of 360 a column is 180,
    // so the mute button starts at 70 and the speaker button at 250.
    const int column = w / 2;
    mMuteButton->setGeometry(column / 2 - 20, 30, 40, 40);
    mMuteLabel->setGeometry(0, 74, column, 18);
    mSpeakerButton->setGeometry(column + column / 2 - 20, 30, 40, 40);
    mSpeakerLabel->setGeometry(column, 74, column, 18);
    // The button ends at column / 2 + 20, so the meter stands 6 to its right and is as tall as the
    // button. The second meter does the same in its column.
    mMicrophoneMeter->setGeometry(column / 2 + 26, 30, 8, 40);
    mRemoteMeter->setGeometry(column + column / 2 + 26, 30, 8, 40);
    mSoundLabel->setGeometry(0, 6, w, 18);
    // Counted down from the switch labels: their top at 74, their height of 18 and a gap of 30 put
    // the buttons at 122.
    const int buttonsY = 74 + 18 + 30;
    mRejectButton->setGeometry(column / 2 - 50, buttonsY, 100, 40);
    mAnswerButton->setGeometry(column + column / 2 - 50, buttonsY, 100, 40);
    mCancelButton->setGeometry(w / 2 - 100, buttonsY, 200, 40);
}

void CallViewController::mouseReleaseEvent(QMouseEvent *event)
{
    // Accepted here, so the release does not travel on to a parent widget.
    event->accept();
    viewTapAction();
}

void CallViewController::viewTapAction()
{
    if (!mTopPanel)
        return;
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while a
    // parent is not shown, and the toggle could then go the wrong way.
    mTopPanel->setHidden(!mTopPanel->isHidden());
    mActionPanel->setHidden(!mActionPanel->isHidden());
}

void CallViewController::beginRing(bool incoming)
{
    // An earlier ring of this screen is ended first, so a change of ring does not leave the old
    // one playing.
    stopRing();
    mRinging = true;
    QZ_AudioPlayer::instance().play(incoming ? QStringLiteral(":/sounds/callRing.wav") : QStringLiteral(":/sounds/callRingIn.wav"),
                                    true);
}

void CallViewController::stopRing()
{
    // Acts only on a ring this screen started, so closing a silent screen does not cut off someone
    // else's sound in the shared player.
    if (!mRinging)
        return;
    mRinging = false;
    QZ_AudioPlayer::instance().stop();
}

void CallViewController::setStatusText(const QString &text)
{
    // Kept even when the label does not exist yet: viewDidLoad puts the stored text into it.
    mStatusText = text;
    if (mStatusLabel)
        mStatusLabel->setText(text);
}

void CallViewController::showAccepted(const QString &status)
{
    // The ring stops here for a placed call. For a received one answerAction has already stopped
    // it, and this does nothing.
    stopRing();
    setStatusText(status);
    if (mTimeLabel)
        mTimeLabel->setHidden(false);
    startTimer();
    startShowInfo();
    if (!mActionPanel)
        return;
    // From here on there is one way out for both sides, the hang-up button.
    mCancelButton->setHidden(false);
    mRejectButton->setHidden(true);
    mAnswerButton->setHidden(true);
}

void CallViewController::startTimer()
{
    // Counts from the moment of acceptance, not from the first ring. The label gets its first text
    // a second later, as 00:01.
    mCallTime = 0;
    mTimeTimer->setSingleShot(false);
    mTimeTimer->start(1000);
}

void CallViewController::timeTimerAction()
{
    // The time is the number of ticks, one a second, not a difference between clock readings.
    ++mCallTime;
    if (mTimeLabel)
        mTimeLabel->setText(callTimeText(mCallTime));
}

void CallViewController::showSound(const QZ_ImCallSound &sound)
{
    if (!mSoundLabel)
        return;
    // Sound turned off by the installation counts as having neither device, whatever the machine
    // has.
    const bool microphone = sound.microphone && !sound.turnedOff;
    const bool speaker = sound.speaker && !sound.turnedOff;
    // The order of the tests decides the text. turnedOff comes first because it makes both flags
    // false and would otherwise read as missing hardware. Both missing comes before either one
    // alone. With a speaker but no microphone, the third text is chosen; with both present there
    // is no notice.
    const char *notice = sound.turnedOff            ? "此安装已关闭通话声音"
                         : !microphone && !speaker ? "本机没有麦克风和扬声器,通话没有声音"
                         : !microphone             ? "本机没有麦克风,对方听不到您的声音"
                         : !speaker                ? "本机没有扬声器,您听不到对方的声音"
                                                   : nullptr;
    // A media failure already on show keeps its place, and this notice does not overwrite it. The
    // meters below are still brought up to date.
    if (!mMediaFailed) {
        mSoundLabel->setText(notice ? QZ_Localizable::text(notice) : QString());
        mSoundLabel->setVisible(notice);
    }
    // Without a microphone the phone sends silence: its meter shows none. The device's sound still
    // arrives without a speaker, so its meter shows it, though nobody hears it here.
    mMicrophoneMeter->setSilent(!microphone);
    mMicrophoneMeter->show();
    mRemoteMeter->show();
}

void CallViewController::showMediaFailure()
{
    if (!mSoundLabel)
        return;
    // Remembered so that a later showSound leaves the failure text standing.
    mMediaFailed = true;
    mSoundLabel->setText(QZ_Localizable::text("本机的通话声音或画面出了故障"));
    mSoundLabel->show();
}

void CallViewController::showSoundLevels(float sent, float received)
{
    // Levels need the meters and a call. One test covers both meters, since viewDidLoad makes them
    // together.
    if (!mMicrophoneMeter || !hasCall())
        return;
    mMicrophoneMeter->setLevel(sent);
    mRemoteMeter->setLevel(received);
}

void CallViewController::setNetwork(int state)
{
    if (!mNetworkLabel)
        return;
    switch (state) {
    case QZ_ImCloud::NetworkNormal:
        // Good news removes the notice, so a warning about an unstable network does not stay after
        // it has passed.
        mNetworkLabel->clear();
        mNetworkLabel->hide();
        break;
    case QZ_ImCloud::NetworkUnstable:
        mNetworkLabel->setText(QZ_Localizable::text("当前网络不稳定"));
        mNetworkLabel->show();
        break;
    case QZ_ImCloud::NetworkNoData:
        mNetworkLabel->setText(QZ_Localizable::text("没有通话数据"));
        mNetworkLabel->show();
        break;
    // An unknown state leaves the last notice as it is.
    default:
        break;
    }
}

void CallViewController::startShowInfo()
{
    // A statistics panel for the developers: the application never switches it on.
    if (mCall.type != 1 || !QZ_Preferences::standard().boolValue(QStringLiteral("showCallInfo")))
        return;
    mInfoLabel->show();
    connect(mInfoTimer, &QZ_Timer::timeout, this, [this] {
        // The count is the total of pictures shown so far, not a rate per second.
        mInfoLabel->setText(QStringLiteral("frames %1\n%2").arg(mRemoteFrames).arg(callTimeText(mCallTime)));
    }, Qt::UniqueConnection);
    mInfoTimer->setSingleShot(false);
    mInfoTimer->start(kInfoRefreshMsecs);
}

void CallViewController::showRemoteFrame(const QImage &frame)
{
    // The member may be null, as it is for a call without video. The cast holds because
    // viewDidLoad puts a FrameView there.
    if (auto *view = static_cast<FrameView *>(mRemoteView); view && hasCall()) {
        view->setFrame(frame);
        // Counts the pictures handed to the view; one that arrives without a call is left out.
        ++mRemoteFrames;
    }
}

void CallViewController::showLocalFrame(const QImage &frame)
{
    if (auto *view = static_cast<FrameView *>(mLocalView); view && hasCall()) {
        view->setFrame(frame);
        // The first picture brings up the view that viewDidLoad hid; for later ones this changes
        // nothing.
        view->show();
    }
}

void CallViewController::silenceAction()
{
    // The button has changed its state before clicked is sent, so isChecked is already the new
    // setting.
    QZ_HxGlobal::shareInstance()->setMuted(mMuteButton->isChecked());
}

void CallViewController::speakerOutAction()
{
    // One output route on a desktop: the loudspeaker is where the sound already goes.
    qCDebug(lcCall) << "speaker" << (mSpeakerButton->isChecked() ? "on" : "off");
}

void CallViewController::switchCameraAction()
{
    // Checked asks for the back camera, unchecked for the other one.
    QZ_HxGlobal::shareInstance()->switchCamera(mCameraButton->isChecked());
}

void CallViewController::answerAction()
{
    // The ring stops at the tap rather than when the cloud confirms. The buttons and the clock
    // wait for showAccepted, and QZ_HxGlobal deals with a failed answer.
    stopRing();
    mAnswered = true;
    qCDebug(lcCall) << "audio session: play and record";
    QZ_HxGlobal::shareInstance()->answerCall();
}

void CallViewController::hangupAction()
{
    endCall(QZ_ImCloud::EndHangup);
}

void CallViewController::rejectAction()
{
    // Differs from a hang-up in the reason the cloud is given.
    endCall(QZ_ImCloud::EndDeclined);
}

void CallViewController::endCall(int reason)
{
    mTimeTimer->stop();
    stopRing();
    if (mAnswered)
        qCDebug(lcCall) << "audio session: back to the remembered category";
    // This comes back to close() on this same screen before it returns, if QZ_HxGlobal still holds
    // it. Deletion is put off there, so the object still exists when the click handler ends.
    QZ_HxGlobal::shareInstance()->hangupCallWithReason(reason);
}

void CallViewController::close()
{
    // The first request counts. A repeated one must not queue a second removal.
    if (mClosing)
        return;
    mClosing = true;
    // The picture goes at once, although the screen itself stays until the event loop takes it
    // down.
    if (mRemoteView)
        mRemoteView->hide();
    // With the call emptied, its id and name can no longer be read from this screen.
    mCall = {};
    mTimeTimer->stop();
    mInfoTimer->stop();
    stopRing();
    // The screen may be deleted before the queued step runs, for instance along with its parent;
    // the pointer is then null and the step does nothing.
    QPointer<CallViewController> self(this);
    // Runs after the current event is finished, so a button whose click led here is not removed in
    // the middle of its own handler.
    QZ_Timing::singleShot(0, this, [self] {
        if (!self)
            return;
        qCDebug(lcCall) << "audio session: deactivated";
        // A presented screen leaves through its navigation controller, which brought it up. One
        // that was not presented has nobody to dismiss it and deletes itself.
        if (QZ_NavigationController *flow = self->navigationController(); flow && flow->isPresented())
            flow->dismissViewController();
        else
            self->deleteLater();
    });
}
