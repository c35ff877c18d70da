#pragma once

#include <QWidget>

class QAbstractScrollArea;
class QScrollBar;
class QSequentialAnimationGroup;

// A phone's scroll indicator in place of a desktop scroll bar: a thin dark bar along the right
// (or bottom) edge of a scroll area, as long as the share of the content in view and placed where
// the view stands. It shows while the content moves and fades half a second after it stops.
// Installing takes the area's scroll bars out of sight for good (the content gets their room).
//   QZ_ScrollIndicator::install(area);
class QZ_ScrollIndicator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    static constexpr int kThickness = 3;
    static constexpr int kInset = 2;
    static constexpr int kFadeDelayMsecs = 500;
    static constexpr int kFadeMsecs = 300;

    // Once per area; asking again changes nothing.
    static void install(QAbstractScrollArea *area);

    qreal opacity() const { return mOpacity; }
    void setOpacity(qreal opacity);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QZ_ScrollIndicator(QAbstractScrollArea *area, Qt::Orientation orientation);
    QScrollBar *bar() const;
    void place();
    void flash();

    QAbstractScrollArea *mArea;
    Qt::Orientation mOrientation;
    qreal mOpacity = 0;
    QSequentialAnimationGroup *mFade;
};
