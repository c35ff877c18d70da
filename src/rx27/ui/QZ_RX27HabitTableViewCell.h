#pragma once

#include "QZ_TapRow.h"

class QLabel;

// A habit category's row, 90 points high: its title in white on a blue rounded card. A tap on
// the row reports tapped().
class QZ_RX27HabitTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kHeight = 90;

    explicit QZ_RX27HabitTableViewCell(const QString &title, QWidget *parent = nullptr);
    QLabel *mTitleLabel() const { return mTitleLabel_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *mTitleLabel_;
};
