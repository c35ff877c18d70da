#pragma once

#include "QZ_BaseViewController.h"

#include <QVariantMap>

class QLabel;
class QPushButton;
class QScrollArea;

// The child insurance of the selected watch: asks the device server for its state on every
// appearance and shows either the insurer's offer (its advertisement, "立即加入": a share, then
// the application form) or the policy ("查看宝贝保障计划": the identity gate, then the details).
// A reply can carry the holder's signature, which becomes the watch's signature file. The
// advertisement spans the page's width (as it spanned the 320-point phone it was drawn for).
class QZ_IssuranceViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;

    explicit QZ_IssuranceViewController(QWidget *parent = nullptr);
    ~QZ_IssuranceViewController() override;

    QVariantMap mIssuranceDic() const { return mIssuranceDic_; }
    QVariantMap mInsuranceCooperDic() const { return mInsuranceCooperDic_; }
    bool isParticipated() const { return mParticipated; }
    bool isBusy() const { return mNetHud != 0; }
    QPushButton *jionBtn() const { return mJionBtn; }
    QWidget *bottomView() const { return mBottomView; }
    QLabel *imgView() const { return mImgView; }
    QScrollArea *mImageScroll() const { return mImageScroll_; }

    void socket_CHECK_INSURANCE_INFO();
    void showinitUI();
    void mJoinBtnAction();
    void share();
    void addPolicyView();
    void lookPolicytView();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString selectedImei() const;
    void hideNetHud();
    void insuranceAnswered(const QZ_ReplyEvent &reply);
    void showAd(const QImage &picture);
    void fitAd();

    QVariantMap mIssuranceDic_;
    QVariantMap mInsuranceCooperDic_;
    bool mParticipated = false;
    QString mAskedImei; // the watch of the request in flight
    int mNetHud = 0;
    QScrollArea *mImageScroll_ = nullptr;
    QLabel *mImgView = nullptr;
    QSize mAdSize; // the advertisement's own size, empty before one arrived
    QPushButton *mJionBtn = nullptr;
    QWidget *mBottomView = nullptr;
};
