#include "QZ_CustomerServiceMessageCell.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

namespace {
constexpr int kFontPoints = 15;
constexpr int kRowMargin = 8;   // above and below the bubble
constexpr int kBubbleSideMargin = 12; // between the bubble and the list's edge
constexpr int kPadding = 10;    // between the bubble's edge and its text
// A bubble leaves a quarter of the row free on the other sender's side.
int maxTextWidth(int listWidth)
{
    return qMax(40, listWidth * 3 / 4 - kBubbleSideMargin - 2 * kPadding);
}

QRect textRect(const QString &text, int listWidth)
{
    // Wrapped as the label wraps it; a word wider than the bubble is cut at its edge.
    const int width = maxTextWidth(listWidth);
    QRect rect = QFontMetrics(QZ_ViewStyle::systemFont(kFontPoints))
                     .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
    rect.setWidth(qMin(rect.width(), width));
    return rect;
}
} // namespace

QZ_CustomerServiceMessageCell::QZ_CustomerServiceMessageCell(Sender sender, QWidget *parent)
    : QWidget(parent), mSender(sender), mBubble(new QLabel(this))
{
    mBubble->setObjectName(QStringLiteral("messageText"));
    // The service's lines come from a peer: never read as markup.
    mBubble->setTextFormat(Qt::PlainText);
    mBubble->setWordWrap(true);
    mBubble->setFont(QZ_ViewStyle::systemFont(kFontPoints));
    mBubble->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    const QString colours = sender == User ? QStringLiteral("background: %1; color: white;").arg(QZ_ViewStyle::accentColor().name())
                                           : QStringLiteral("background: #eeeeee; color: %1;")
                                               .arg(QZ_AppColors::kStrongText.name());
    mBubble->setStyleSheet(QStringLiteral("QLabel { %1 border-radius: 8px; }").arg(colours));
}

void QZ_CustomerServiceMessageCell::showText(const QString &text)
{
    mBubble->setText(text);
    placeBubble();
}

QString QZ_CustomerServiceMessageCell::text() const
{
    return mBubble->text();
}

int QZ_CustomerServiceMessageCell::heightFor(const QString &text, int listWidth)
{
    return textRect(text, listWidth).height() + 2 * kPadding + 2 * kRowMargin;
}

void QZ_CustomerServiceMessageCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBubble();
}

void QZ_CustomerServiceMessageCell::placeBubble()
{
    const QRect text = textRect(mBubble->text(), width());
    // One extra point keeps the measured lines from wrapping again inside the label.
    const int bubbleWidth = text.width() + 2 * kPadding + 1;
    const int x = mSender == User ? width() - kBubbleSideMargin - bubbleWidth : kBubbleSideMargin;
    mBubble->setGeometry(x, kRowMargin, bubbleWidth, text.height() + 2 * kPadding);
}
