#include "QZ_RX27RecordTableViewCell.h"

#include "QZ_RX27WholeNumber.h"
#include "QZ_ViewStyle.h"

#include <QDateTime>
#include <QLabel>

QZ_RX27RecordTableViewCell::QZ_RX27RecordTableViewCell(QWidget *parent)
    : QZ_RX27MsgTableViewCell(parent), mTitleLabel_(new QLabel(this))
{
    setObjectName(QStringLiteral("QZ_RX27RecordTableViewCell"));
    mTitleLabel_->setObjectName(QStringLiteral("mTitleLabel"));
    mTitleLabel_->setFont(QZ_ViewStyle::systemFont(14));
    mTitleLabel_->setStyleSheet(QStringLiteral("QLabel { color: rgb(102, 102, 102); }"));
}

qint64 QZ_RX27RecordTableViewCell::epochSecondsOf(const QVariant &value)
{
    // Beyond the dates a clock shows: no time to show.
    constexpr qint64 kLimit = qint64(1) << 40;
    const std::optional<qint64> seconds = QZ_RX27WholeNumber::of(value);
    return seconds && *seconds > -kLimit && *seconds < kLimit ? *seconds : 0;
}

void QZ_RX27RecordTableViewCell::showRecord(const QVariantMap &record)
{
    const auto clockOf = [&record](const char *key) {
        return QDateTime::fromSecsSinceEpoch(epochSecondsOf(record.value(QLatin1String(key))))
            .toLocalTime()
            .toString(QStringLiteral("HH:mm:ss"));
    };
    mDateLabel()->setText(QStringLiteral("  %1-%2  ").arg(clockOf("startTime"), clockOf("endTime")));
    mTitleLabel_->setText(record.value(QStringLiteral("functionName")).toString());
    mContentLabel()->setText(record.value(QStringLiteral("title")).toString());
}

void QZ_RX27RecordTableViewCell::resizeEvent(QResizeEvent *event)
{
    QZ_RX27MsgTableViewCell::resizeEvent(event);
    const QRect pill = mDateLabel()->geometry();
    mTitleLabel_->setGeometry(pill.x() + 150, pill.y(), qMax(0, width() - pill.x() - 150), pill.height());
}
