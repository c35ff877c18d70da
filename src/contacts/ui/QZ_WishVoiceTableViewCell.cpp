/*
 * Adds a picture bubble to the shared row and swaps the still icon in it for an animation and
 * back. Only the look changes here: no sound is started or stopped.
 */
#include "QZ_WishVoiceTableViewCell.h"

#include "QZ_GifView.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

namespace {
// The band and its top add up to the row height, 34 + 74 = 108, so a changed kRowHeight needs
// these changed too.
constexpr int kBandTop = 34;
constexpr int kBandHeight = 74;
} // namespace

QZ_WishVoiceTableViewCell::QZ_WishVoiceTableViewCell(int contentWidth, QWidget *parent)
    : QZ_WishTableCell(contentWidth, parent), mBubble(new QLabel(this)), mPlayIcon(nullptr)
{
    const QPixmap background = QZ_ViewStyle::image(QStringLiteral("qzwish_voicebg.png"));
    mBubble->setPixmap(background);
    // Centred in the band: a picture 40 high would sit at (74 - 40) / 2 + 34 = 51.
    mBubble->setGeometry(84, (kBandHeight - background.height()) / 2 + kBandTop, background.width(), background.height());
    // Presses on the bubble and its icon pass through to the row beneath.
    mBubble->setAttribute(Qt::WA_TransparentForMouseEvents);
    mPlayIcon = new QLabel(mBubble);
    const QPixmap play = QZ_ViewStyle::image(QStringLiteral("qzwish_voiceplay.png"));
    mPlayIcon->setPixmap(play);
    mPlayIcon->setGeometry(20, (background.height() - play.height()) / 2, play.width(), play.height());
}

void QZ_WishVoiceTableViewCell::fillContentWithNameWithTitle(const QString &name, const QString &title)
{
    fillNameAndTitle(name, title);
}

void QZ_WishVoiceTableViewCell::playVoiceStreamUrl()
{
    if (!mPlaying) {
        // Made at the first play and reused later; the bubble is its parent and deletes it.
        mPlaying = new QZ_GifView(QStringLiteral("qzwish_voiceplaying@2x"), QPointF(mBubble->rect().center()), mBubble);
        mPlaying->setScaledContents(true);
        mPlaying->setGeometry(mPlayIcon->geometry());
    }
    mPlayIcon->hide();
    mPlaying->show();
    mPlaying->startAnimating();
}

void QZ_WishVoiceTableViewCell::stopVoicePlay()
{
    if (mPlaying) {
        mPlaying->stopAnimating();
        mPlaying->hide();
    }
    mPlayIcon->show();
}

bool QZ_WishVoiceTableViewCell::isPlaying() const
{
    return mPlaying && mPlaying->isAnimating();
}
