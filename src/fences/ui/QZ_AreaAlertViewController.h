#pragma once

#include "QZ_BaseViewController.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_AreaAlertDrawView;
class QZ_CustomBasePopView;
class QZ_FenceMap;
class QZ_MapView;
class QZ_SettingSwitch;

// Size: one screen because the map, the drawing veil, the naming and the switch all work on the one fence and
// the one save that carries it with the continuous location; the fence replies decide what the switch shows.
// "电子栅栏": the one fence of the selected watch on the map. The guardian adds or redraws it by
// hand on the drawing veil, names it, and saves it (C_ALERT_AREA / U_ALERT_AREA) together with the
// watch's continuous location, which the fence alarm needs; the switch arms the alarm. The switch
// follows the server: it is stored on only once the fence is saved, and off only when it can be
// sent.
class QZ_AreaAlertViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kBusyMsecs = 60000;
    static constexpr int kBottomBarHeight = 71;
    // The bar's top stands this far above the screen's foot.
    static constexpr int kBottomBarFromFoot = 141;
    static constexpr int kNaviHeight = 64;

    explicit QZ_AreaAlertViewController(QWidget *parent = nullptr);
    ~QZ_AreaAlertViewController() override;

    // The message of the save question, by the switch and the watch's continuous location.
    static QString saveQuestion(bool switchOn, bool continuousLocation);

    void naviBackBtnAction() override;

    // What the screen holds and shows, for the demo and the tests.
    QVariantMap mShowAlertAreaDic() const { return mShown; }
    QVariantMap mOperAlertAreaDic() const { return mOperation; }
    int mOperType() const { return mOperType_; }
    bool isEditing() const { return mEditing; }
    QZ_MapView *mapView() const { return mMapView; }
    QZ_FenceMap *fenceMap() const { return mFenceMap; }
    QZ_AreaAlertDrawView *mDrawView() const { return mDrawView_; }
    QZ_SettingSwitch *mOnOffBtn() const { return mOnOffBtn_; }
    QPushButton *editBtn() const { return mEditBtn; }
    QPushButton *mClearBtn() const { return mClearBtn_; }
    QLabel *mAlertAreaInfo() const { return mAlertAreaInfo_; }

public slots:
    // The name pop-up's answer: 2 with the name, 4 for a cancel.
    void customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(QZ_CustomBasePopView *sender, int btnType,
                                                                 const QString &imei, const QVariant &number);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initMapView();
    void createAreaAlertDrawView();
    void createBottomView();
    void hearFenceReplies();
    void showEditButton(bool hasFence);
    void getAreaAlertArrFromGlobal();
    void showDeviceLoc();
    void showDeviceAreaAlert();
    QString imei() const;

    void editBtnAction();
    void startRedrawing();
    void startAdding();
    void showDrawing(bool drawing);
    void askForName();
    void onRoOFFBtnAction(bool on);
    void clearBtnAction();
    void handleSingleTap(const QPointF &point);
    void showSheetView();
    void touchEndInDrawView(bool complete, const QList<QPointF> &points);
    void askToSave();
    void saveAnswered(bool confirmed);
    void endEditing();
    void sendFence();
    void fenceSaved(const QZ_ReplyEvent &reply, bool created);
    void showBusy();
    void hideBusy();

    QVariantMap mShown;
    QVariantMap mOperation;
    int mOperType_ = 0;
    bool mEditing = false;
    QVariantMap mWatchInfoDic;
    QLabel *mBottomBar = nullptr;
    QLabel *mAlertAreaInfo_ = nullptr;
    QZ_SettingSwitch *mOnOffBtn_ = nullptr;
    QPushButton *mEditBtn = nullptr;
    QZ_MapView *mMapView = nullptr;
    QZ_FenceMap *mFenceMap = nullptr;
    QZ_AreaAlertDrawView *mDrawView_ = nullptr;
    QPushButton *mClearBtn_ = nullptr;
    QPointer<QWidget> mNetHud;
};
