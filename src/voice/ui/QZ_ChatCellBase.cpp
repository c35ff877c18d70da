/*
 * Turns one chat message into a laid-out row. Setting the message stores it, fetches the watch's
 * record by the message's imei, picks the half to show, then fills the date, the portraits and the
 * geometry in that order. Later steps read the stored message and record, so both must be in place
 * first. Subclasses join in through virtual hooks for the date, the portraits and the message
 * body, and the layout hook runs again on every resize.
 */
#include "QZ_ChatCellBase.h"

#include "QZ_CommonViewMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_SystemConfig.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchCapabilities.h"
#include "QZ_WatchPortrait.h"
#include "QZ_WebImageLoader.h"
#include "QZ_WebImageView.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kFullPattern = QStringLiteral("yyyyMMddHHmmsszzz");
} // namespace

// The portraits are children of their halves, so they show and hide with them, while the date
// belongs to the row itself. The swipe's condition reads mVoice when it is called, so it follows
// whichever message the reused row holds.
QZ_ChatCellBase::QZ_ChatCellBase(QWidget *parent)
    : QZ_TapRow(parent), mLeft(new QWidget(this)), mRight(new QWidget(this)), mLeftPortrait(new QLabel(mLeft)),
      mRightPortrait(new QLabel(mRight)), mDateLabel(new QLabel(this)),
      mSwipe(new QZ_SwipeDeleteRow(this, [this] { return QZ_VoiceManagerment::canDelete(mVoice); }))
{
    mDateLabel->setFont(QZ_ViewStyle::systemFont(12));
    mDateLabel->setStyleSheet(QStringLiteral("color: grey;"));
    mDateLabel->setAlignment(Qt::AlignCenter);
    for (QLabel *portrait : {mLeftPortrait, mRightPortrait})
        portrait->setScaledContents(true);
    connect(mSwipe, &QZ_SwipeDeleteRow::deleteRequested, this, &QZ_ChatCellBase::deleteRequested);
}

void QZ_ChatCellBase::setMLuvetraVoice(const QZ_LuvetraVoiceMode &voice)
{
    mVoice = voice;
    mDevice = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(voice.mImei);
    // A reused row may still have its delete button revealed for the message before.
    mSwipe->conceal();
    mLeft->setVisible(voice.mIsRecieved);
    mRight->setVisible(!voice.mIsRecieved);
    mDateLabel->setText(stringFormateRecordDate(dateSource()));
    showPortraits();
    layoutRow();
}

QString QZ_ChatCellBase::stringFormateRecordDate(const QString &time) const
{
    return formatRecordDate(time, dateLocale());
}

QString QZ_ChatCellBase::formatRecordDate(const QString &time, const QLocale &locale)
{
    // A text longer than the 17-character pattern would have digits no pattern covers.
    if (time.isEmpty() || time.size() > kFullPattern.size())
        return {};
    // The pattern is cut to the text: "20240131" is read with "yyyyMMdd" and gives "2024-01-31
    // 00:00:00".
    const QDateTime parsed = locale.toDateTime(time, kFullPattern.left(time.size()));
    return parsed.isValid() ? locale.toString(parsed, QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString QZ_ChatCellBase::relationPictureName(const QVariantMap &device)
{
    const QVariant picture = device.value(QStringLiteral("relationShipPic"));
    // A stored 0 gives picture 1 and a stored 3 picture 4; text that is no number converts to 0,
    // hence also picture 1.
    const int number = picture.isValid() && !picture.isNull() ? picture.toInt() + 1 : 2;
    switch (QZ_SystemConfig::shareSystemConfig()->checkWatchRelationHeadType(device)) {
    case QZ_WatchCapabilities::kRelationHeadOld: return QStringLiteral("qzadd_relation_%1.png").arg(number);
    case QZ_WatchCapabilities::kRelationHeadMiddle: return QStringLiteral("qzadd_relationnew_%1.png").arg(number);
    default: return QStringLiteral("qzadd_relation_vq71v64_%1.png").arg(number);
    }
}

QString QZ_ChatCellBase::customAvatarUrl(const QVariantMap &device)
{
    const QString avatar = device.value(QStringLiteral("avatarFn")).toString();
    if (avatar.isEmpty())
        return {};
    QString server = device.value(QStringLiteral("imageServer")).toString();
    if (server.isEmpty())
        server = QZ_SystemConfig::shareSystemConfig()->getHttpUploadImagesUrl();
    const QString url = server + avatar;
    return server.isEmpty() || !QZ_WebImageLoader::isLoadable(url) ? QString() : url;
}

void QZ_ChatCellBase::showPortraits()
{
    // Only the visible half's portrait is set; the hidden one may keep an earlier message's
    // picture.
    if (mVoice.mIsRecieved) {
        mLeftPortrait->setPixmap(QPixmap::fromImage(QZ_WatchPortrait::photoOrDefault(mDevice)));
        return;
    }
    const QString relationName = relationPictureName(mDevice);
    QPixmap relation = QZ_ViewStyle::image(relationName);
    if (QZ_SystemConfig::shareSystemConfig()->checkWatchRelationHeadType(mDevice) == QZ_WatchCapabilities::kRelationHeadMiddle)
        relation = QPixmap::fromImage(QZ_CommonViewMethod::scaleNewRelationImage(relation.toImage()));
    // A pixmap doesn't carry its file name, so the label keeps it as a property.
    mRightPortrait->setProperty("imageName", relationName);
    const QString avatar = loadsCustomAvatar() ? customAvatarUrl(mDevice) : QString();
    QZ_WebImageView::setImageWithURL(mRightPortrait, avatar, relation);
}

void QZ_ChatCellBase::layoutRow()
{
    const int w = width();
    mLeft->setGeometry(0, 0, w, height());
    mRight->setGeometry(0, 0, w, height());
    mDateLabel->setGeometry(0, 3, w, 15);
    mLeftPortrait->setGeometry(5, portraitY(), kPortraitSide, kPortraitSide);
    // 40 is the 35-point side plus a 5-point margin, mirroring the left portrait.
    mRightPortrait->setGeometry(w - 40, portraitY(), kPortraitSide, kPortraitSide);
    layoutMessage();
    // Raised last, so that nothing layoutMessage() placed or raised covers the button.
    deleteButton()->raise();
}

void QZ_ChatCellBase::markReadOnDisplay()
{
    if (!mVoice.mIsRecieved || mVoice.mIsPlayed)
        return;
    QZ_VoiceManagerment::shareInstance()->signAreadyRead(mVoice.mVoiceId);
    // Marking the row's own copy stops a second report on the next layout and lets the table see
    // the change and keep it.
    mVoice.mIsPlayed = true;
}

QWidget *QZ_ChatCellBase::visibleHalf() const
{
    return mVoice.mIsRecieved ? mLeft : mRight;
}

QPushButton *QZ_ChatCellBase::deleteButton() const
{
    return mSwipe->deleteButton();
}

void QZ_ChatCellBase::revealDeleteButton()
{
    mSwipe->reveal();
}

void QZ_ChatCellBase::resizeEvent(QResizeEvent *event)
{
    QZ_TapRow::resizeEvent(event);
    layoutRow();
}
