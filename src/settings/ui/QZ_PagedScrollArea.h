#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

class QPropertyAnimation;

// A sideways pager: its pages stand side by side, one view wide each, and the guardian moves
// them with a sideways wheel, a mouse drag or a touch swipe (a touch the pages leave to it arrives
// as a drag). Every gesture comes to rest on a whole page, and the page it rests on is announced
// once; turning to a page in code announces nothing.
class QZ_PagedScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // One wheel notch turns one page.
    static constexpr int kWheelNotch = 120;
    static constexpr int kSettleMsecs = 250;

    explicit QZ_PagedScrollArea(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    int pageCount() const { return int(mPages.size()); }
    int currentPage() const { return mPage; }
    void scrollToPage(int page, bool animated);

signals:
    // A gesture came to rest on this page.
    void pageSettled(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int pageWidth() const;
    void layoutPages();
    void stopSettling();
    void settleOn(int page);

    QWidget *mStrip;
    QList<QWidget *> mPages;
    int mPage = 0;
    bool mDragging = false;
    qreal mDragStartX = 0;
    int mDragStartOffset = 0;
    int mWheelTurned = 0;
    QPointer<QPropertyAnimation> mSettling;
};
