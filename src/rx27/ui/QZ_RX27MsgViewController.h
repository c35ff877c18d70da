#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RX27MessageList.h"
#include "QZ_RX27MessageOps.h"

#include <QVariantMap>

class QLabel;
class QZ_HttpJob;
class QZ_RX27PullUpList;

// A second-family device's messages, newest first, 20 at a time, drawn by a few reused rows: the
// first page when the screen loads, the next when the guardian pulls the list up more than 50
// points past its end while no page is on its way (the list's footer says it is loading). The position moves on after every page the service accepted, an empty one
// too, and stays after a refusal or a failure, so that the next pull asks again. A delete push
// for the device cuts its navigation back to the root.
class QZ_RX27MsgViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kPullPoints = 50;
    // The hint bar under the list: its text with room above and below.
    static constexpr int kHintHeight = 20;

    explicit QZ_RX27MsgViewController(QWidget *parent = nullptr);

    void setMHandleDeviceInfo(const QVariantMap &device) { mHandleDeviceInfo_ = device; }
    QVariantMap mHandleDeviceInfo() const { return mHandleDeviceInfo_; }
    const QZ_RX27MessageList &mMsgArray() const { return mMsgArray_; }
    int mStartIndex() const { return mStartIndex_; }
    int mPageNum() const { return mPageNum_; }
    QZ_RX27PullUpList *mMsgTableview() const { return mMsgTableview_; }
    QLabel *hintLabel() const { return mHintLabel; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void httpCallGetMsg();
    void getMsgRequestFinished(QZ_HttpJob *job);
    void scrollViewDidEndDragging(int contentOffsetY);
    bool isRequestRunning() const;

    QVariantMap mHandleDeviceInfo_;
    QZ_RX27MessageList mMsgArray_;
    int mStartIndex_ = 0;
    int mPageNum_ = int(QZ_RX27QueryMessages::kPageSize);
    QZ_RX27PullUpList *mMsgTableview_ = nullptr;
    QLabel *mHintLabel = nullptr;
};
