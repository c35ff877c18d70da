#pragma once

#include <QWidget>

class BTMachineGameOverViewDelegate {
public:
    virtual ~BTMachineGameOverViewDelegate() = default;
    virtual void btOkClick() = 0;
};

// The game-over card over a dimmed screen (overlay tag 9650): "知道了" tells the delegate and
// closes; a tap on the dimmed area only closes.
class BTMachineGameOverView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTag = 9650;

    explicit BTMachineGameOverView(QWidget *parent = nullptr);

    void btShow();
    void btHide();
    void btOkPressed();
    // Not owned.
    void setBtDelegate(BTMachineGameOverViewDelegate *delegate) { mDelegate = delegate; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *mCard;
    BTMachineGameOverViewDelegate *mDelegate = nullptr;
};
