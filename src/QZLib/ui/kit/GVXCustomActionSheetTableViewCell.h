#pragma once

#include <QWidget>

class QLabel;

// A 35-point row of an action sheet: the title, a check mark and a line along the bottom. A
// checked row's title is dark and bold, the others' grey.
class GVXCustomActionSheetTableViewCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 35;

    explicit GVXCustomActionSheetTableViewCell(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return mTitleLabel; }
    QLabel *checkImageView() const { return mCheckImageView; }
    QWidget *lineImg() const { return mLineImg; }
    // A checked row shows the check mark and stands out in dark, bold text from the grey others.
    void setChecked(bool checked);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initLocalizable();

    QLabel *mTitleLabel;
    QLabel *mCheckImageView;
    QWidget *mLineImg;
};
