#pragma once

#include "QZ_TapRow.h"

class QLabel;

// A row of the Mine tab's list: the function's image and title on white, the right arrow, a
// separator inset 10 points on both sides, and the pale yellow ground while pressed.
class QZ_MineFunctionCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kArrowSide = 18;
    static constexpr int kSeparatorInset = 10;

    QZ_MineFunctionCell(const QString &imageName, const QString &title, int height, QWidget *parent = nullptr);

    QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void pressChanged(bool pressed) override;

private:
    QLabel *mImageView;
    QLabel *mTitleLabel;
    QLabel *mArrowView;
};
