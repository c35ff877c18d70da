#include "QZ_VPositionTableViewCell.h"

#include "QZ_ChatBubbleView.h"
#include "QZ_LayoutIntent.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

QZ_VPositionTableViewCell::QZ_VPositionTableViewCell(QWidget *parent)
    : QZ_ChatCellBase(parent), mBubble(new QZ_ChatBubbleView(this)), mAddress(new QLabel(this)), mMark(new QLabel(this))
{
    mAddress->setFont(QZ_ViewStyle::systemFont(12));
    mAddress->setWordWrap(true);
    mAddress->setAttribute(Qt::WA_TransparentForMouseEvents);
    mMark->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzloc_locmark.png")));
    // The mark sits over the address's right end by design.
    mMark->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
    mMark->setScaledContents(true);
    mMark->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QZ_VPositionTableViewCell::layoutMessage()
{
    const QZ_LuvetraVoiceMode &voice = mLuvetraVoice();
    for (QWidget *view : {static_cast<QWidget *>(mBubble), static_cast<QWidget *>(mAddress), static_cast<QWidget *>(mMark)})
        view->setParent(visibleHalf());
    const QString address =
        QJsonDocument::fromJson(voice.mVoiceWavPath.toUtf8()).object().value(QZ_SocketKeys::kAddress).toString();
    // At most three lines, cut at the end.
    const QFontMetrics metrics(mAddress->font());
    mAddress->setText(metrics.elidedText(address, Qt::ElideRight, 175 * 3 - metrics.averageCharWidth() * 2));
    if (voice.mIsRecieved) {
        mBubble->setGeometry(43, 25, 220, 47);
        mBubble->setImageName(QStringLiteral("qzvoice_normalback_left"));
        mAddress->setGeometry(58, 29, 175, 40);
        mMark->setGeometry(58 + 175 - 5, 29 + (40 - 30) / 2, 30, 30);
    } else {
        const int bubbleX = width() - 263;
        mBubble->setGeometry(bubbleX, 25, 220, 47);
        mBubble->setImageName(QStringLiteral("qzvoice_normalback_right.png"));
        mAddress->setGeometry(bubbleX + 30, 25, 175, 47);
        mMark->setGeometry(bubbleX, 25 + (47 - 30) / 2, 30, 30);
    }
    for (QWidget *view : {static_cast<QWidget *>(mBubble), static_cast<QWidget *>(mAddress), static_cast<QWidget *>(mMark)})
        view->show();
    markReadOnDisplay();
}
