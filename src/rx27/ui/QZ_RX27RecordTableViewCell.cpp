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
    layoutContents();
}

void QZ_RX27RecordTableViewCell::layoutContents()
{
    QZ_RX27MsgTableViewCell::layoutContents();
    const QRect pill = mDateLabel()->geometry();
    const int titleLeft = pill.right() + 1 + 10;
    mTitleLabel_->setGeometry(titleLeft, pill.y(), qMax(0, width() - titleLeft), pill.height());
}
