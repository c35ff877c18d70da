#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

class BTEmptyViewTouchDelegate {
public:
    virtual ~BTEmptyViewTouchDelegate() = default;
    virtual void touchEmptyView() = 0;
};

// A picture and a text for a list with nothing in it; the block sits at the vertical middle
// (moved by posOffSetY) whatever the frame. Tappable when asked, telling its delegate.
class BTEmptyView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kImageTag = 7001;
    static constexpr int kTextTag = 7002;

    BTEmptyView(const QString &content, bool canTap, QWidget *parent = nullptr);

    // Applies imageName (an application picture; the module's empty picture when there is none
    // by that name) and changeTextColor (dark blue when unset).
    void update();
    void touch();

    BTEmptyViewTouchDelegate *emptyViewTouchDelegate() const { return mDelegate; }
    void setEmptyViewTouchDelegate(BTEmptyViewTouchDelegate *delegate) { mDelegate = delegate; }
    QWidget *emptyBackgroundView() const { return mEmptyBackgroundView; }
    QLabel *emptyImageView() const { return mEmptyImageView; }
    QLabel *emptyTextlabel() const { return mEmptyTextlabel; }
    QString imageName() const { return mImageName; }
    void setImageName(const QString &name) { mImageName = name; }
    QColor changeTextColor() const { return mChangeTextColor; }
    void setChangeTextColor(const QColor &color) { mChangeTextColor = color; }
    double posOffSetY() const { return mPosOffSetY; }
    void setPosOffSetY(double offset);
    bool canTap() const { return mCanTap; }

    // A subview by its tag (7001 the picture, 7002 the text), or nullptr.
    QWidget *viewWithTag(int tag) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void centreBlock();

    BTEmptyViewTouchDelegate *mDelegate = nullptr;
    QWidget *mEmptyBackgroundView = nullptr;
    QLabel *mEmptyImageView = nullptr;
    QLabel *mEmptyTextlabel = nullptr;
    QString mImageName;
    QColor mChangeTextColor;
    double mPosOffSetY = 0;
    bool mCanTap = false;
    bool mPressed = false;
};
