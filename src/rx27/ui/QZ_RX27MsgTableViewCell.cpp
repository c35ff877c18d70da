#include "QZ_RX27MsgTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_PeerText.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

QZ_RX27MsgTableViewCell::QZ_RX27MsgTableViewCell(QWidget *parent)
    : QWidget(parent), mDateLabel_(new QLabel(this)), mContentLabel_(new QLabel(this))
{
    setObjectName(QStringLiteral("QZ_RX27MsgTableViewCell"));
    resize(375, kHeight);
    mDateLabel_->setObjectName(QStringLiteral("mDateLabel"));
    mDateLabel_->setFont(QZ_ViewStyle::systemFont(14));
    mDateLabel_->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 10px; }")
        .arg(QZ_AppColors::kHighlightBlue.name()));
    mContentLabel_->setObjectName(QStringLiteral("mContentLabel"));
    mContentLabel_->setFont(QZ_ViewStyle::systemFont(16));
    mContentLabel_->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
        .arg(QZ_AppColors::kBodyText.name()));
    mContentLabel_->setWordWrap(true);
    mContentLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void QZ_RX27MsgTableViewCell::showMessage(const QZ_RX27Message &message)
{
    mDateLabel_->setText(QStringLiteral("    ") + message.lastUpdatedTime.left(kDateLength));
    mContentLabel_->setText(QZ_PeerText::forRow(message.message));
    layoutContents();
}

void QZ_RX27MsgTableViewCell::resizeEvent(QResizeEvent *)
{
    layoutContents();
}

void QZ_RX27MsgTableViewCell::layoutContents()
{
    // A wider font (the Latin one beside the CJK one) widens the pill rather than cutting the time.
    const int textWidth = mDateLabel_->fontMetrics().horizontalAdvance(mDateLabel_->text());
    mDateLabel_->setGeometry(20, 15, qMax(dateLabelWidth(), textWidth), 20);
    // Two lines of 16-point text, with the font's line spacing, fit; a longer message is cut at the
    // second line's end.
    mContentLabel_->setGeometry(20, 40, qMax(0, width() - 40), 46);
}
