/*
 * Builds one row of a story list and paints its ground and bottom line by hand. The three labels
 * get their places once, in the constructor, and their contents later. The setters only store a
 * story and a state; nothing on the screen changes until drawCell reads both, so drawCell has to
 * come after them.
 */
#include "BTMachineCGCell.h"

#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_Localizable.h"

#include <QLabel>
#include <QPainter>

namespace {
const QString kPlaying = QStringLiteral("guide_play_play.png");
const QString kResting = QStringLiteral("guide_play_pause.png");

QFont fontOfSize(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}
} // namespace

int BTMachineCGCell::rowHeight()
{
    return KPScreen::transToKPPixels(60);
}

BTMachineCGCell::BTMachineCGCell(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(reuseIdentifier);

    // The width comes from the screen, not from the parent, and the labels are not moved on a
    // resize: a row made wider later keeps them where they are.
    const int width = qRound(KPScreen::getPortraitCGRect().width());
    const int height = rowHeight();
    resize(width, height);

    mTitleLabel = new QLabel(this);
    mTitleLabel->setObjectName(QStringLiteral("titleLabel"));
    mTitleLabel->setGeometry(KPScreen::transToKPPixels(10), (height - KPScreen::transToKPPixels(20)) / 2,
                             qRound(KPScreen::transToKPSizeLandscape(200)), KPScreen::transToKPPixels(20));
    mTitleLabel->setFont(fontOfSize(mTitleLabel->font(), KPScreen::transToKPPixels(16)));
    mTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mTitleLabel->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    mPlayImageView = new QLabel(this);
    mPlayImageView->setObjectName(QStringLiteral("playImageView"));
    mPlayImageView->setGeometry(width - KPScreen::transToKPPixels(10) - KPScreen::transToKPPixels(26),
                                (height - KPScreen::transToKPPixels(20)) / 2, KPScreen::transToKPPixels(26),
                                KPScreen::transToKPPixels(20));
    mPlayImageView->setScaledContents(true);
    // Name and picture are set together, so the first drawCell of a resting row finds them equal
    // and loads nothing.
    mPlayImageName = kResting;
    mPlayImageView->setPixmap(BundleUtil::imageFromBundleImageNamed(kResting));

    mInfoLabel = new QLabel(this);
    mInfoLabel->setObjectName(QStringLiteral("infoLabel"));
    // Laid out from the right edge. On a row 320 wide at a scale of 1 the mark starts at 320 - 10
    // - 26 = 284 and the length at 284 - 100 - 10 = 174, which leaves the name at most 174 - 10 -
    // 10 = 154.
    mInfoLabel->setGeometry(mPlayImageView->x() - KPScreen::transToKPPixels(100) - KPScreen::transToKPPixels(10),
                            (height - KPScreen::transToKPPixels(16)) / 2, KPScreen::transToKPPixels(100),
                            KPScreen::transToKPPixels(16));
    mInfoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mInfoLabel->setFont(fontOfSize(mInfoLabel->font(), KPScreen::transToKPPixels(12)));
    mInfoLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kNoteText.name()));

    // The name ends where the length begins.
    mTitleLabel->setFixedWidth(
        qMin(mTitleLabel->width(), mInfoLabel->x() - KPScreen::transToKPPixels(10) - mTitleLabel->x()));
}

void BTMachineCGCell::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // Painted here, not through palettes: the list's style sheet would override those (the rows
    // came out white, without their line).
    QPainter painter(this);
    painter.fillRect(rect(), QZ_AppColors::kStoryGuideGround);
    // Drawn after the ground, which would otherwise cover it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QZ_AppColors::kStoryGuideLine);
}

BTMachineCGCell::~BTMachineCGCell() = default;

QString BTMachineCGCell::timeFormatted(qint64 seconds)
{
    // A negative length shows as 00:00.
    seconds = qMax<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    // Whole minutes less those already in the hours: 3725 seconds give 1 hour, 62 - 60 = 2 minutes
    // and 5 seconds, so "01:02:05".
    const qint64 minutes = seconds / 60 - hours * 60;
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    QString length = two(minutes) + QLatin1Char(':') + two(seconds % 60);
    // A story of an hour or more keeps its hours.
    if (hours > 0)
        length = two(hours) + QLatin1Char(':') + length;
    return QZ_Localizable::text("时长") + length;
}

void BTMachineCGCell::drawCell()
{
    mTitleLabel->setText(mCurMaSStory.strName);
    // A state other than 1 or 2 gets the resting picture, unknown numbers included.
    const QString picture = mAudioState == 1 || mAudioState == 2 ? kPlaying : kResting;
    if (picture != mPlayImageName) {
        mPlayImageName = picture;
        mPlayImageView->setPixmap(BundleUtil::imageFromBundleImageNamed(picture));
    }
    mInfoLabel->setText(timeFormatted(mCurMaSStory.uSeconds));
}
