#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class BTConnectViewDelegate {
public:
    virtual ~BTConnectViewDelegate() = default;
    virtual void onConnectTapped() = 0;
    virtual void onBuyTapped() = 0;
};

// A full-width panel for connecting the toy, in four looks: "点击连接", connecting, "连接失败，
// 点击重连" and "连接成功", with the shop link "还没有vaz？去购买？" below.
class BTConnectView : public QWidget {
    Q_OBJECT
public:
    enum class Look { Idle, Connecting, Failed, Connected };

    explicit BTConnectView(const QRect &frame, QWidget *parent = nullptr);

    void setLook(Look look);
    Look look() const { return mLook; }
    // Not owned.
    void setDelegate(BTConnectViewDelegate *delegate) { mDelegate = delegate; }

private:
    Look mLook = Look::Idle;
    QLabel *mToy;
    QLabel *mPhone;
    QPushButton *mAction;
    QPushButton *mBuy;
    BTConnectViewDelegate *mDelegate = nullptr;
};
