#pragma once

#include <QWidget>

class QLabel;

// A nearby place's row (40 points): the location icon and the place's name.
class QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;

    explicit QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell(QWidget *parent = nullptr);

    QLabel *iconImageView() const { return mIcon; }
    QLabel *titleLabel() const { return mTitle; }
    QLabel *separateLineImageView() const { return mLine; }

signals:
    void tapped();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutSubviews();

    QLabel *mIcon;
    QLabel *mTitle;
    QLabel *mLine;
};
