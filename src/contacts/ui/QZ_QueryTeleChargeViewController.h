#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_NetHud.h"

#include <QVariantMap>

class QLabel;
class QPushButton;

// The SIM balance and data of the current watch: the last result of each kind with the newest
// time it was current, and a query of one kind at a time (Q_TARIFFS) whose result arrives later
// as P_TARIFFS. While it is on top it shows the fee push itself, so the push raises no alert.
class QZ_QueryTeleChargeViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kBalanceType = 0;
    static constexpr int kFlowType = 1;

    explicit QZ_QueryTeleChargeViewController(QWidget *parent = nullptr);
    ~QZ_QueryTeleChargeViewController() override;

    QLabel *mHeaderLb() const { return mHeaderLb_; }
    QLabel *mBalanceLb() const { return mBalanceLb_; }
    QLabel *mFlowLb() const { return mFlowLb_; }
    QLabel *mNotiLb() const { return mNotiLb_; }
    QPushButton *mBalanceBtn() const { return mBalanceBtn_; }
    QPushButton *mFlowBtn() const { return mFlowBtn_; }
    bool isPending(int type) const { return type == kBalanceType ? mBalancePending : mFlowPending; }
    QString mCurTime() const { return mCurTime_; }

    // The notice line takes a time of 14 digits or more only when it is later than the one shown.
    void initSubViewNotiLbWith(const QString &time);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString imei() const;
    void initSubView();
    QLabel *addPanel(int top, const QString &icon);
    void placeBar();
    void initSubViewContent();
    void initSubViewContentOf(int type);
    void setPending(int type, bool pending);
    void queryAction(int type);
    void socketQuery(int type);
    void hearReplies();
    bool isOnTop() const;

    QVariantMap mWatchInfoDic;
    QString mCurTime_ = QStringLiteral("0");
    bool mBalancePending = false;
    bool mFlowPending = false;
    QZ_NetHud mNetHud;
    QLabel *mHeaderLb_ = nullptr;
    QLabel *mBalanceLb_ = nullptr;
    QLabel *mFlowLb_ = nullptr;
    QLabel *mNotiLb_ = nullptr;
    QWidget *mBar = nullptr;
    QPushButton *mBalanceBtn_ = nullptr;
    QPushButton *mFlowBtn_ = nullptr;
};
