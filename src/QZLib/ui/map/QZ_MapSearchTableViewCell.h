#pragma once

#include <QWidget>

class QLabel;

// A 50-point suggestion row: the blue mark, the title in bold and the detail in up to two lines,
// a line along the bottom.
class QZ_MapSearchTableViewCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr char kReuseIdentifier[] = "QZ_MapSearchTableViewCell";

    explicit QZ_MapSearchTableViewCell(QWidget *parent = nullptr);

    QLabel *unitIcon() const { return mIcon; }
    QLabel *unitTitleLabel() const { return mTitle; }
    QLabel *unitContentLabel() const { return mContent; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *mIcon;
    QLabel *mTitle;
    QLabel *mContent;
    QWidget *mLine;
};
