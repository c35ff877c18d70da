#pragma once

#include <QAbstractButton>
#include <QImage>

class QZ_PopInAnimation;

// A round function button of the callout: its image, its function id as tag, popping in from a
// quarter of its size.
class QZ_CustomCallOutBtn : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 55;

    QZ_CustomCallOutBtn(int tag, const QImage &image, QWidget *parent = nullptr);
    int tag() const { return mTag; }
    QImage image() const { return mImage; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int mTag;
    QImage mImage;
    QZ_PopInAnimation *mPop;
};
