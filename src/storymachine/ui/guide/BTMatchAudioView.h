#pragma once

#include <QWidget>

class BTActivityIndicatorView;
class BTFrameAnimView;
class QLabel;

class matchAdudioViewDelegate {
public:
    virtual ~matchAdudioViewDelegate() = default;
    virtual void audioPlayBtnPlay() = 0;
    virtual void audioPlayBtnPause() = 0;
};

// A small play button with the audio's length in seconds: a tap asks the delegate to play or to
// pause, a turning indicator while the audio loads, sound waves while it plays. No screen shows
// one; it belongs to the module's views.
class BTMatchAudioView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWaveTag = 100;

    explicit BTMatchAudioView(const QRect &frame, QWidget *parent = nullptr);

    bool isPlaying() const { return mIsPlaying; }
    void setIsPlaying(bool playing) { mIsPlaying = playing; }
    qint64 audioLength() const { return mAudioLength; }
    void setAudioLength(qint64 seconds) { mAudioLength = seconds; }
    // Not owned.
    void setDelegate(matchAdudioViewDelegate *delegate) { mDelegate = delegate; }

    // Shows the length as whole seconds with a double quote ("12\"").
    void updateView();
    void runWatingAnimation();
    void runPlayingAnimation();
    void stopPlayingAnimation();

    QLabel *audioLengthLabel() const { return mAudioLengthLabel; }
    QLabel *audioPlayBtn() const { return mAudioPlayBtn; }
    BTActivityIndicatorView *activity() const { return mActivity; }
    BTFrameAnimView *waveAnimation() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *mAudioLengthLabel = nullptr;
    QLabel *mAudioPlayBtn = nullptr;
    BTActivityIndicatorView *mActivity = nullptr;
    bool mIsPlaying = false;
    matchAdudioViewDelegate *mDelegate = nullptr;
    qint64 mAudioLength = 0;
};
