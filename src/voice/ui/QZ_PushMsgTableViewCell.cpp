#include "QZ_PushMsgTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_PeerText.h"
#include "QZ_SocketKeys.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_ViewStyle.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

QZ_PushMsgTableViewCell::QZ_PushMsgTableViewCell(QWidget *parent)
    : QZ_TapRow(parent), mTitle(new QLabel(this)), mDate(new QLabel(this)), mContent(new QLabel(this)),
      mArrow(new QLabel(this)), mSwipe(new QZ_SwipeDeleteRow(this, {}))
{
    mTitle->setFont(QZ_ViewStyle::systemFont(14));
    mDate->setFont(QZ_ViewStyle::systemFont(12));
    mDate->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kSecondaryText.name()));
    mDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mContent->setFont(QZ_ViewStyle::systemFont(12));
    mContent->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kCellText.name()));
    mContent->setWordWrap(true);
    mContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mArrow->setPixmap(QZ_ViewStyle::image(QStringLiteral("qz_arrow_right.png")));
    mArrow->setScaledContents(true);
    for (QLabel *label : {mTitle, mDate, mContent, mArrow})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString QZ_PushMsgTableViewCell::dateText(const QVariant &operationTime)
{
    bool number = false;
    const qint64 msecs = operationTime.toString().toLongLong(&number);
    if (!number)
        return {};
    // Whole seconds: a time late in a second never shows the next one.
    const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void QZ_PushMsgTableViewCell::setMessage(const QVariantMap &record)
{
    mSwipe->conceal();
    mTitle->setText(QZ_PeerText::forRow(record.value(QStringLiteral("functionName")).toString()));
    const QString content = record.value(QZ_SocketKeys::kContent).toString();
    mContent->setText(QZ_PeerText::forRow(content.isEmpty() ? record.value(QStringLiteral("title")).toString() : content));
    mDate->setText(dateText(record.value(QStringLiteral("operationTime"))));
    mRead = record.value(QStringLiteral("isReaded")).toBool();
    placeTexts();
    update();
}

void QZ_PushMsgTableViewCell::resizeEvent(QResizeEvent *event)
{
    QZ_TapRow::resizeEvent(event);
    placeTexts();
    mArrow->setGeometry(width() - 25, (kRowHeight - 18) / 2, 18, 18);
}

void QZ_PushMsgTableViewCell::placeTexts()
{
    constexpr int kLineHeight = 20;
    constexpr int kMargin = 4;
    const int w = width();
    const int contentWidth = qMax(0, w - 20 - 35);
    const int contentRoom = kRowHeight - 2 * kMargin - kLineHeight;
    const QFontMetrics metrics(mContent->font());
    const int contentHeight =
        qMin(contentRoom, metrics.boundingRect(QRect(0, 0, contentWidth, contentRoom), Qt::TextWordWrap, mContent->text()).height());
    const int top = (kRowHeight - kLineHeight - contentHeight) / 2;
    // The title ends a few points before the date.
    mDate->setGeometry(w - 175, top, 145, kLineHeight);
    mTitle->setGeometry(20, top, mDate->x() - 8 - 20, kLineHeight);
    mContent->setGeometry(20, top + kLineHeight, contentWidth, contentHeight);
    // The read dot stands beside the content's first line.
    mDot = QRectF(8, top + kLineHeight + metrics.height() / 2.0 - 3, 6, 6);
}

void QZ_PushMsgTableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mRead ? QZ_AppColors::kIdle : QZ_AppColors::kHighlightBlue);
    painter.drawEllipse(mDot);
    painter.fillRect(QRect(0, 69, width(), 1), QZ_AppColors::kLine);
}
