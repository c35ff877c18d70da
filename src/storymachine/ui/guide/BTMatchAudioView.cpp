/*
 * Draws a small audio button with three looks: the play picture, a turning indicator and moving
 * waves. The owner switches between them with the run and stop methods, while a tap only informs
 * the delegate and flips mIsPlaying. Look and flag don't follow each other, so the owner has to
 * keep them in step. The length text likewise changes only when updateView() is called after
 * setAudioLength().
 */
#include "BTMatchAudioView.h"

#include "BTFrameAnimView.h"
#include "BTNetImageView.h"
#include "BundleUtil.h"
#include "QZ_BaseViewController.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
const QString kPlayPicture = QStringLiteral("match_audio_btn_play.png");
const char *const kTagProperty = "btTag";

} // namespace

BTMatchAudioView::BTMatchAudioView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    auto *background = new QLabel(this);
    // Sits four pixels higher than the view, while the label and the button keep the view's own
    // coordinates.
    background->setGeometry(0, -4, frame.width(), frame.height());
    background->setScaledContents(true);
    background->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("match_audio_btn_bg.png")));

    mAudioLengthLabel = new QLabel(this);
    mAudioLengthLabel->setGeometry(20, 0, 40, 30);
    mAudioLengthLabel->setAlignment(Qt::AlignCenter);
    QFont font = mAudioLengthLabel->font();
    font.setPixelSize(14);
    mAudioLengthLabel->setFont(font);

    mAudioPlayBtn = new QLabel(this);
    mAudioPlayBtn->setGeometry(57, 7, 16, 17);
    mAudioPlayBtn->setScaledContents(true);
    mAudioPlayBtn->setPixmap(BundleUtil::imageFromBundleImageNamed(kPlayPicture));

    auto *indicator = new BTActivityIndicatorView(this);
    // The same rectangle as the play picture, so that one takes the other's place without a shift.
    indicator->setGeometry(57, 7, 16, 17);
    indicator->hide();
    mActivity = indicator;
    updateView();
}

void BTMatchAudioView::updateView()
{
    mAudioLengthLabel->setText(QString::number(mAudioLength) + QLatin1Char('"'));
}

void BTMatchAudioView::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the release that follows is the tap
}

void BTMatchAudioView::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the view cancels the tap: the delegate hears nothing and the flag stays.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (mDelegate) {
        if (mIsPlaying)
            mDelegate->audioPlayBtnPause();
        else
            mDelegate->audioPlayBtnPlay();
    }
    // Flipped after the delegate's call, which therefore still sees the old state in isPlaying().
    // It flips without a delegate as well.
    mIsPlaying = !mIsPlaying;
}

void BTMatchAudioView::runWatingAnimation()
{
    mAudioPlayBtn->hide();
    mActivity->show();
    mActivity->startAnimating();
}

BTFrameAnimView *BTMatchAudioView::waveAnimation() const
{
    // The tag marks the waves among the button's direct children, so no pointer has to be kept;
    // nullptr means that none are running.
    for (BTFrameAnimView *view : mAudioPlayBtn->findChildren<BTFrameAnimView *>(Qt::FindDirectChildrenOnly))
        if (view->property(kTagProperty).toInt() == kWaveTag)
            return view;
    return nullptr;
}

void BTMatchAudioView::runPlayingAnimation()
{
    mActivity->stopAnimating();
    mActivity->hide();
    mAudioPlayBtn->show();
    mAudioPlayBtn->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("match_audio_wave_bg.png")));
    // A repeated call keeps the running waves instead of laying a second set over them.
    if (waveAnimation())
        return;
    auto *waves = new BTFrameAnimView(mAudioPlayBtn->rect(),
                                      {QStringLiteral("match_audio_wave1.png"), QStringLiteral("match_audio_wave2.png"),
                                       QStringLiteral("match_audio_wave3.png")},
                                      1.0, true, mAudioPlayBtn);
    waves->setProperty(kTagProperty, kWaveTag);
    waves->show();
    waves->btStartAnim();
}

void BTMatchAudioView::stopPlayingAnimation()
{
    mActivity->stopAnimating();
    mActivity->hide();
    // Deleted at once, so that waveAnimation() finds nothing right afterwards. Without waves this
    // deletes nullptr, which does nothing.
    delete waveAnimation();
    mAudioPlayBtn->show();
    mAudioPlayBtn->setPixmap(BundleUtil::imageFromBundleImageNamed(kPlayPicture));
}
