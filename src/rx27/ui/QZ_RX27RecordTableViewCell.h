#pragma once

#include "QZ_RX27MsgTableViewCell.h"
#include "QZ_RX27UsageOps.h"

// A usage record's row: the message row with a shorter pill holding the use's start and end
// ("  HH:mm:ss-HH:mm:ss  ", local time), the function used in grey beside it, and what was done
// below on up to two lines.
class QZ_RX27RecordTableViewCell : public QZ_RX27MsgTableViewCell {
    Q_OBJECT
public:
    explicit QZ_RX27RecordTableViewCell(QWidget *parent = nullptr);

    QLabel *mTitleLabel() const { return mTitleLabel_; }

    void showRecord(const QZ_RX27UsageRecord &record);

protected:
    void layoutContents() override;
    int dateLabelWidth() const override { return 140; }

private:
    QLabel *mTitleLabel_;
};
