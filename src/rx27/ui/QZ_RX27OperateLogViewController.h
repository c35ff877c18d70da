#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RX27UsageOps.h"

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QScrollArea;
class QZ_HttpJob;
class QZ_RX27RecordLineView;

// A second-family device's usage over the seven days ending today, asked once when the screen
// loads: a column per day with its day of the month (a button opening that day's records), its
// weekday (red on Saturday and Sunday) and its minutes, and a circle per day in the chart area
// (0 minutes on the bottom line, 480 on the top one, more just above it) joined by a line. The
// circles and the line wait for the answer. A delete push for the device takes the whole
// navigation back to its root.
class QZ_RX27OperateLogViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kChartTop = 24;
    static constexpr int kChartHeight = 200;
    static constexpr int kCircleSize = 14;
    static constexpr int kDayButtonTag = 100;

    explicit QZ_RX27OperateLogViewController(QWidget *parent = nullptr);

    void setMHandleDevice(const QVariantMap &device) { mHandleDevice_ = device; }
    QVariantMap mHandleDevice() const { return mHandleDevice_; }

    QScrollArea *mBgScrollView() const { return mBgScrollView_; }
    QWidget *mContentView() const { return mContentView_; }
    QWidget *mDrawLineView() const { return mDrawLineView_; }
    const QList<QPushButton *> &mBtnArr() const { return mBtnArr_; }
    const QList<QLabel *> &mWeekArr() const { return mWeekArr_; }
    const QList<QLabel *> &mMinArr() const { return mMinArr_; }
    // The circles lie over the chart area (beside it in the content, so that one above its top
    // line stays visible); their places are given in the chart area's points.
    const QList<QWidget *> &mCircleArr() const { return mCircleArr_; }
    QPointF circleCentreInChart(int column) const;
    const QStringList &mDayStrArr() const { return mDayStrArr_; }
    QZ_RX27RecordLineView *mLineView() const { return mLineView_; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViewElemnts();
    void layoutColumns();
    void httpCallQueryWeekData();
    void queryWeekDataRequestFinished(QZ_HttpJob *job);
    void fillViewWithData(const QList<QZ_RX27DayTotal> &dayTotals);
    void placeCircle(int column, float yInChart);
    void checkOneDayAction(int tag);

    QVariantMap mHandleDevice_;
    QScrollArea *mBgScrollView_ = nullptr;
    QWidget *mContentView_ = nullptr;
    QWidget *mDrawLineView_ = nullptr;
    QLabel *mCaptionLabel = nullptr;
    QList<QPushButton *> mBtnArr_;
    QList<QLabel *> mWeekArr_;
    QList<QLabel *> mMinArr_;
    QList<QWidget *> mCircleArr_;
    QList<float> mCircleY; // in the chart area, once the answer came
    QStringList mDayStrArr_;
    QZ_RX27RecordLineView *mLineView_ = nullptr;
};
