#pragma once

#include <QImage>
#include <QLabel>
#include <QVariant>

// The module's picture view: the picture fills the view. Its normal picture is let go whenever a
// picture is set while it is not highlighted.
class BTImageView : public QLabel {
    Q_OBJECT
public:
    explicit BTImageView(QWidget *parent = nullptr);

    virtual void setImage(const QImage &image);
    QImage image() const { return mImage; }

    bool b_isHighlight() const { return mIsHighlight; }
    QImage normalImage() const { return mNormalImage; }
    void setNormalImage(const QImage &image) { mNormalImage = image; }
    QVariant TAG() const { return mTag; }
    void setTAG(const QVariant &tag) { mTag = tag; }

    // A picture of the view's size, white at half opacity; the view's picture masked with it.
    QImage imageWithColor() const;
    QImage imageWithMask() const;

private:
    QImage mImage;
    QImage mNormalImage;
    QVariant mTag;
    bool mIsHighlight = false;
};
