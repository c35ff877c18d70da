#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RX27HabitOps.h"

#include <QList>
#include <QVariantMap>

class QZ_HttpJob;
class QZ_RecycledRowList;

// The good-habit categories of a second-family device, asked of the service each time the screen
// comes up; a tapped category opens its habits. A delete push for the device closes the
// whole flow back to the root.
class QZ_RX27HabitListViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    explicit QZ_RX27HabitListViewController(QWidget *parent = nullptr);

    void setMHandleDic(const QVariantMap &device) { mHandleDic_ = device; }
    QVariantMap mHandleDic() const { return mHandleDic_; }
    const QList<QZ_RX27HabitCategory> &mHabitsListArr() const { return mHabitsListArr_; }
    QZ_RecycledRowList *mHabitsTableview() const { return mHabitsTableview_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void httpCallQueryHabitsList();
    void queryHabitsRequestFinished(QZ_HttpJob *job);
    void openCategory(int row);

    QVariantMap mHandleDic_;
    QList<QZ_RX27HabitCategory> mHabitsListArr_;
    QZ_RecycledRowList *mHabitsTableview_ = nullptr;
};
