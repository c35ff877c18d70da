#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>

class QPropertyAnimation;
class QWindow;

// A sideways pager: its pages stand side by side, one view wide each, and the guardian turns them
// with the application's one scroll gesture (a finger, or a mouse drag standing in for one), a
// sideways wheel (a touchpad's small steps add up to a notch) or the arrow keys. A drag follows the
// hand and, let go, slides to a whole page: the neighbouring one once the hand took the page a
// quarter of its width that way, else back to the page it left. A drag that starts on a page which
// takes presses itself (a picture button) moves the pager and does not press it; a tap still does.
// Every turn by hand comes to rest on a whole page, announced once it has settled; turning in code
// announces nothing.
//   auto *pager = new QZ_PagedScrollArea(parent);
//   pager->addPage(picture);
//   connect(pager, &QZ_PagedScrollArea::pageSettled, this, [](int page) { ... });
class QZ_PagedScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // One wheel notch turns one page.
    static constexpr int kWheelNotch = 120;
    static constexpr int kSettleMsecs = 250;
    // The share of a page a drag must take it for the next page to come.
    static constexpr double kTurnShare = 0.25;

    explicit QZ_PagedScrollArea(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    // Deletes the pages.
    void clearPages();
    int pageCount() const { return int(mPages.size()); }
    QWidget *page(int index) const { return mPages.value(index); }
    // The page shown, or the one a turn under way comes to.
    int currentPage() const { return mPage; }
    bool isDragging() const;
    // A slide to a page under way (a gesture settling, an automatic turn).
    bool isSliding() const;
    // Slides there in `slideMsecs`, or jumps with 0 (and while hidden).
    void scrollToPage(int page, int slideMsecs = 0);

signals:
    // The hand took the pager (a drag began, a wheel turned, a key was pressed): an automatic turn
    // should wait.
    void touched();
    // A turn by hand came to rest on this page.
    void pageSettled(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QScroller *scroller() const;
    int pageWidth() const;
    int offsetOf(int page) const { return page * pageWidth(); }
    void layoutPages();
    void scrollerStateChanged(QScroller::State state);
    // A turn by hand: slides to the page and announces it once there.
    void turnTo(int page);
    void announceIfSettled();
    void stopSlide();
    bool wheel(QPoint angle);
    void followHand(QEvent *event);

    QWidget *mStrip;
    QList<QWidget *> mPages;
    int mPage = 0;
    // The page the drag in progress started from.
    int mDragFrom = 0;
    bool mDragging = false;
    // A turn by hand is under way: its end is announced.
    bool mTurning = false;
    // The strip is being put in place by code: the scroller's stop is no gesture's end.
    bool mJumping = false;
    // A turn in code slides on the widgets' animation clock.
    QPointer<QPropertyAnimation> mSlide;
    int mWheelTurned = 0;
    // The window's input, read before the gesture takes it: where the hand went down and where it
    // is (global x). The scroller moves the strip on its own clock, behind the hand.
    QPointer<QWindow> mWindow;
    qreal mHandFrom = 0;
    qreal mHandAt = 0;
};
