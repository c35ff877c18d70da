#pragma once

#include <QStringList>
#include <QWidget>

class BTActionSheetView;

class BTActionSheetViewDelegate {
public:
    virtual ~BTActionSheetViewDelegate() = default;
    virtual void btActionSheetClickedButtonAtIndex(BTActionSheetView *sheet, qint64 index) = 0;
};

// A sheet of rows rising from the bottom over a dimmed screen (overlay tag 1590): a row tells the
// delegate its index and closes the sheet; a tap on the dimmed area only closes it.
class BTActionSheetView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTag = 1590;
    static constexpr int kTransitionMsecs = 250;

    explicit BTActionSheetView(const QStringList &titles, QWidget *parent = nullptr);

    void btShow();
    void btHide();
    void buttonPressed(int index);
    QString btButtonTitleAtIndex(qint64 index) const { return mBtDatas.value(index); }
    // Not owned.
    void setBtDelegate(BTActionSheetViewDelegate *delegate) { mDelegate = delegate; }
    QWidget *animationView() const { return mAnimationView; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void animationDidStop();

    QWidget *mBlackMaskView;
    QWidget *mAnimationView;
    QStringList mBtDatas;
    BTActionSheetViewDelegate *mDelegate = nullptr;
    bool mHiding = false;
};
