/*
 * Fills a message row with one usage record: showRecord writes the texts into the labels, then
 * layoutContents places them. The base class lays out its own labels first, because the title
 * takes its place from the geometry the pill has just been given.
 */
#include "QZ_RX27RecordTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_PeerText.h"
#include "QZ_ViewStyle.h"

#include <QDateTime>
#include <QLabel>

QZ_RX27RecordTableViewCell::QZ_RX27RecordTableViewCell(QWidget *parent)
    : QZ_RX27MsgTableViewCell(parent), mTitleLabel_(new QLabel(this))
{
    setObjectName(QStringLiteral("QZ_RX27RecordTableViewCell"));
    mTitleLabel_->setObjectName(QStringLiteral("mTitleLabel"));
    mTitleLabel_->setFont(QZ_ViewStyle::systemFont(14));
    mTitleLabel_->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
        .arg(QZ_AppColors::kSecondaryText.name()));
}

void QZ_RX27RecordTableViewCell::showRecord(const QZ_RX27UsageRecord &record)
{
    const auto clockOf = [](qint64 seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    };
    mDateLabel()->setText(QStringLiteral("  %1-%2  ").arg(clockOf(record.startTime), clockOf(record.endTime)));
    mTitleLabel_->setText(QZ_PeerText::forRow(record.functionName));
    mContentLabel()->setText(QZ_PeerText::forRow(record.title));
    layoutContents();
}

void QZ_RX27RecordTableViewCell::layoutContents()
{
    QZ_RX27MsgTableViewCell::layoutContents();
    const QRect pill = mDateLabel()->geometry();
    // QRect::right() is the last pixel inside, so the 1 steps past the edge and the 10 is the gap:
    // a pill at x 10, 140 wide, ends at 149 and the title starts at 160.
    const int titleLeft = pill.right() + 1 + 10;
    mTitleLabel_->setGeometry(titleLeft, pill.y(), qMax(0, width() - titleLeft), pill.height());
}
