#pragma once

#include "QZ_BaseViewController.h"

#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_RadarSweepView;

// The page shown while accompany mode runs for one watch: the radar sweep, the wearer's head while
// the watch is connected, "关闭" (stop accompany mode and leave) and "后台运行" (leave, accompany
// mode goes on). It starts nothing itself; it follows the engine's QZ_AccompanyChanged.
class QZ_BlueToothAccompanyViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kHeadSide = 60;

    explicit QZ_BlueToothAccompanyViewController(const QVariantMap &deviceInfo, QWidget *parent = nullptr);
    ~QZ_BlueToothAccompanyViewController() override;

    QVariantMap deviceInfo() const { return mDeviceInfo; }
    QZ_RadarSweepView *scanImageView() const { return mScanImageView; }
    QPushButton *backBtn() const { return mBackBtn; }
    QPushButton *backGroudBtn() const { return mBackGroudBtn; }
    QLabel *childLogoImage() const { return mChildLogoImage; }

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initUI();
    void updateChildStatus();
    void showHeadImage();
    void layoutControls();
    void backAction();
    void backGroudAction();

    QVariantMap mDeviceInfo;
    QZ_RadarSweepView *mScanImageView = nullptr;
    QWidget *mBackBox = nullptr;
    QWidget *mBackGroudBox = nullptr;
    QPushButton *mBackBtn = nullptr;
    QPushButton *mBackGroudBtn = nullptr;
    QLabel *mChildLogoImage = nullptr;
};
