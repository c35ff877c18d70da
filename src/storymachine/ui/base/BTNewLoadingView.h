#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QVariantAnimation;

// The picture that turns once a second while the loading view is up.
class BTLoadingTurnView : public QWidget {
    Q_OBJECT
public:
    explicit BTLoadingTurnView(QWidget *parent = nullptr);
    double angle() const { return mAngle; }
    void setAngle(double radians);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap mPicture;
    double mAngle = 0;
};

// A screen-sized view saying "正在加载中..." under a turning picture, the block kept in the
// vertical middle whatever the frame. The turning starts again whenever the application is seen
// again.
class BTNewLoadingView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBlockHeight = 200;
    static constexpr int kTurnMsecs = 1000;

    explicit BTNewLoadingView(QWidget *parent = nullptr);

    // (Re)starts the turning; a running one is replaced.
    void startLoadingAnimation();
    void updateWhenAppWillEnterForeground() { startLoadingAnimation(); }

    QLabel *label() const { return mLabel; }
    QWidget *aboveView() const { return mAboveView; }
    BTLoadingTurnView *greenView() const { return mGreenView; }
    // The running turn (the view's "loadingAnimation"), or nullptr.
    QVariantAnimation *loadingAnimation() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *mAboveView = nullptr;
    BTLoadingTurnView *mGreenView = nullptr;
    QLabel *mLabel = nullptr;
};
