#pragma once

#include <QWidget>

class QLabel;

// One watch of the wearer slide list: its portrait over its wearer name, 90 points high.
class QZ_SlideListCellView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 90;

    explicit QZ_SlideListCellView(QWidget *parent = nullptr);

    QLabel *mHeadImgview() const { return mHead; }
    QLabel *mNameLabel() const { return mName; }
    // A stored portrait is drawn rounded with a blue border; the default head image square and bare.
    void setPortrait(const QPixmap &portrait, bool stored);
    bool hasStoredPortrait() const { return mStored; }

private:
    QLabel *mHead;
    QLabel *mName;
    bool mStored = false;
};
