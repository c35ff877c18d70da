#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_CillLevelGeometry.h"

#include <QPointF>
#include <QStringList>

class QLabel;
class QZ_SettingSwitch;

// Collision detection of the selected watch: on or off, and its level (one of four) on a bar
// whose marker snaps to the levels. Saving sends the level, then, once the watch confirms it, the
// switch; each confirmed value is cached for the watch it was sent to.
class QZ_CillObserveViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr qint64 kLeaveDelayMsecs = 1000;
    static constexpr int kBarWidth = 300;
    static constexpr int kBarHeight = 16;

    explicit QZ_CillObserveViewController(QWidget *parent = nullptr);
    ~QZ_CillObserveViewController() override;

    QZ_SettingSwitch *mCillCheckSwitch() const { return mCillCheckSwitch_; }
    QLabel *mProgressBackView() const { return mProgressBackView_; }
    QLabel *mProgressImgview() const { return mProgressImgview_; }
    QLabel *mDescripeLabe() const { return mDescripeLabe_; }
    int mNewValueIndex() const { return mNewValueIndex_; }
    bool isBusy() const { return mNetHud != 0; }
    // The marker's left edge from the bar's left edge.
    double markerOffset() const { return mMarkerOffset; }

    // Touches at points measured from the bar's top left corner.
    void touchesMoved(const QPointF &inBar);
    void touchesEnded(const QPointF &inBar);
    void saveAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Stage { Idle, Level, Switch };

    QString selectedImei() const;
    void hearWatchReplies();
    // The watch's answer to the step in flight: the level's confirmation sends the switch.
    void confirmStep(bool success);
    void initViewElements();
    void placeMarker(double offset);
    void showLevel(int level);
    void showNetHud();
    void hideNetHud();

    QZ_CillLevelGeometry mGeometry{kBarWidth};
    QStringList mLevelArr;
    QZ_SettingSwitch *mCillCheckSwitch_ = nullptr;
    QLabel *mProgressBackView_ = nullptr;
    QLabel *mProgressHlightView = nullptr;
    QLabel *mProgressImgview_ = nullptr;
    QLabel *mDescripeLabe_ = nullptr;
    int mNewValueIndex_ = 1;
    double mMarkerOffset = 0;
    int mNetHud = 0;
    // The save in flight: the watch it is for, its step, and the switch it sends second.
    QString mPendingImei;
    Stage mStage = Stage::Idle;
    int mSentLevel = 1;
    bool mSentSwitch = false;
};
