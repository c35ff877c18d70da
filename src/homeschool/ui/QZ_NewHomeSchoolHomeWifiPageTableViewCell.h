#pragma once

#include "QZ_TapRow.h"

class QLabel;

// A WiFi network's row of the home WiFi page (90 points): the radio image, the network's name
// and a status line under it. Filled by its owner.
class QZ_NewHomeSchoolHomeWifiPageTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 90;

    explicit QZ_NewHomeSchoolHomeWifiPageTableViewCell(QWidget *parent = nullptr);

    QLabel *radioImageView() const { return mRadio; }
    QLabel *titleLabel() const { return mTitle; }
    QLabel *contentLabel() const { return mContent; }
    QLabel *separateLineImageView() const { return mLine; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QLabel *mRadio;
    QLabel *mTitle;
    QLabel *mContent;
    QLabel *mLine;
};
