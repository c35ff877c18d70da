#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>

class QPropertyAnimation;

// A sideways pager: its pages stand side by side, one view wide each, and the guardian moves
// them with a sideways wheel (a touchpad's small steps add up to a notch), a mouse drag or a touch
// swipe (a finger's touches arrive as mouse events). A drag that starts on a page which takes
// presses itself (a picture button) moves the pager and does not press it; a tap still does.
// Every gesture comes to rest on a whole page, announced once; turning in code announces nothing.
//   auto *pager = new QZ_PagedScrollArea(parent);
//   pager->addPage(picture);
//   connect(pager, &QZ_PagedScrollArea::pageSettled, this, [](int page) { ... });
class QZ_PagedScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // One wheel notch turns one page.
    static constexpr int kWheelNotch = 120;
    static constexpr int kSettleMsecs = 250;

    explicit QZ_PagedScrollArea(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    void clearPages();
    int pageCount() const { return int(mPages.size()); }
    int currentPage() const { return mPage; }
    bool isDragging() const { return mDragging; }
    // A slide to a page under way (a gesture settling, an automatic turn).
    bool isSliding() const { return !mSettling.isNull(); }
    // Slides there in `slideMsecs`, or jumps with 0 (and while hidden).
    void scrollToPage(int page, int slideMsecs = 0);

signals:
    // The hand took the pager (a drag began, a wheel turned): an automatic turn should wait.
    void touched();
    // A gesture came to rest on this page.
    void pageSettled(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int pageWidth() const;
    void layoutPages();
    void stopSettling();
    void settleOn(int page);
    bool press(QPoint global);
    bool move(QObject *watched, QPoint global);
    bool release(QObject *watched, QPoint global);
    bool wheel(QPoint angle);

    QWidget *mStrip;
    QList<QWidget *> mPages;
    int mPage = 0;
    bool mPressed = false;
    bool mDragging = false;
    QPoint mPressAt;
    int mPressOffset = 0;
    int mWheelTurned = 0;
    QPointer<QPropertyAnimation> mSettling;
};
