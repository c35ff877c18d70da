#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RX27UsageOps.h"

#include <QList>
#include <QVariantMap>

class QZ_HttpJob;
class QZ_RecycledRowList;

// One day's usage records of a second-family device (the day in "queryDate" of the record handed
// over, today without one), asked once when the screen loads and listed as received. The screen
// observes no pushes: the week screen below it closes it with the rest.
class QZ_RX27DayRecordViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    explicit QZ_RX27DayRecordViewController(QWidget *parent = nullptr);

    void setMDeviceInfo(const QVariantMap &device) { mDeviceInfo_ = device; }
    // The copy of a device record that opens this screen on the day ("yyyy-MM-dd").
    static QVariantMap deviceOnDay(QVariantMap device, const QString &day);
    QVariantMap mDeviceInfo() const { return mDeviceInfo_; }
    const QList<QZ_RX27UsageRecord> &mRecordArr() const { return mRecordArr_; }
    QZ_RecycledRowList *mRecordTableView() const { return mRecordTableView_; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void httpCallGetOnedayRecord();
    void getOnedayRecordRequestFinished(QZ_HttpJob *job);

    QVariantMap mDeviceInfo_;
    QList<QZ_RX27UsageRecord> mRecordArr_;
    QZ_RecycledRowList *mRecordTableView_ = nullptr;
};
