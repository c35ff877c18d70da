#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <utility>

class QPushButton;
class QZ_TapRow;

// The swipe of the rows that delete by swiping (chat, notices, friends, places): a swipe to the
// left shows "删除" at the row's right end (when the row may be deleted), which asks for the
// delete; a tap while it shows hides it again. Either is the row's press, so the row taps nothing.
class QZ_SwipeDeleteRow : public QObject {
    Q_OBJECT
public:
    static constexpr int kSwipeDistance = 40;
    static constexpr int kButtonWidth = 70;

    QZ_SwipeDeleteRow(QZ_TapRow *row, std::function<bool()> deletable);

    QPushButton *deleteButton() const { return mButton; }
    void setDeletable(std::function<bool()> deletable) { mDeletable = std::move(deletable); }
    void reveal();
    void conceal();

signals:
    void deleteRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QZ_TapRow *mRow;
    QPushButton *mButton;
    std::function<bool()> mDeletable;
    QPoint mPressAt;
};
