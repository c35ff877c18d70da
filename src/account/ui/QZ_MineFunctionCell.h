#pragma once

#include <QWidget>

class QLabel;

// A row of the Mine tab's list: the function's image and title on white, the right arrow, a
// separator inset 10 points on both sides, and the pale yellow ground while pressed. A press
// released inside the row is a tap.
class QZ_MineFunctionCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kArrowSide = 18;
    static constexpr int kSeparatorInset = 10;

    QZ_MineFunctionCell(const QString &imageName, const QString &title, int height, QWidget *parent = nullptr);

    QString title() const;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *mImageView;
    QLabel *mTitleLabel;
    QLabel *mArrowView;
    bool mPressed = false;
};
