#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RecycledRowList.h"
#include "QZ_RX27PlanOps.h"

#include <QList>
#include <QVariantMap>

class QPushButton;
class QZ_HttpJob;
class QZ_RX27ContactTableViewCell;

// A second-family device's plans ("计划任务"), asked for each time the screen comes up and listed
// by their time of day; a tapped plan opens the editor, and every row can be deleted. The list does
// not follow second-family pushes.
class QZ_RX27PlanViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit QZ_RX27PlanViewController(QWidget *parent = nullptr);

    void setMHandleDevice(const QVariantMap &device) { mHandleDevice_ = device; }
    QVariantMap mHandleDevice() const { return mHandleDevice_; }
    const QList<QZ_RX27Plan> &mPlanArr() const { return mPlanArr_; }
    QZ_RecycledRowList *mPlanTableView() const { return mPlanTableView_; }
    QZ_RX27ContactTableViewCell *cellForRow(int row) const;
    QPushButton *mAddBtn() const { return mAddBtn_; }

    // The plans in the order listed: by time as text, which is time order for "HH:mm"; a time that
    // is not "HH:mm" goes after those that are, each group keeping the service's order.
    static QList<QZ_RX27Plan> sortedByTime(const QList<QZ_RX27Plan> &plans);
    // The plan's name: its title when it has one, else the localized "任务".
    static QString nameOf(const QZ_RX27Plan &plan);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void httpCallQueryPlan();
    void queryPlanRequestFinished(QZ_HttpJob *job);
    // Rows are drawn by reused cells, each made for one width.
    QZ_RecycledRowList::DataSource rowSource();
    QZ_RX27ContactTableViewCell *makeCell(int width, QWidget *parent);
    void fillCell(QZ_RX27ContactTableViewCell *cell, int row) const;
    void didSelectRow(int row);
    void addPlanAction();
    void deleteAction(int row);
    void httpCallDeletePlan(const QZ_RX27Id &id);
    void deletePlanFinished(QZ_HttpJob *job);

    QVariantMap mHandleDevice_;
    QList<QZ_RX27Plan> mPlanArr_;
    QZ_RecycledRowList *mPlanTableView_ = nullptr;
    QPushButton *mAddBtn_ = nullptr;
};
