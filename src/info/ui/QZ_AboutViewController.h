#pragma once

#include "QZ_BaseViewController.h"

#include <QStringList>

class QLabel;
class QListWidget;

// The about page (opened by name from the Mine tab): the product name with its version, and the
// rows "用户协议", "联系我们", "意见反馈" (the FAQ host's complaint page) and "分享" (the
// application share, event "SH"); the oversea editions show the first two only.
class QZ_AboutViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    enum Row { UserProtocolRow = 0, ContactRow, FeedbackRow, ShareRow };

    explicit QZ_AboutViewController(QWidget *parent = nullptr);

    QLabel *mVersionLabel() const { return mVersionLabel_; }
    QListWidget *mTableview() const { return mTableview_; }
    QStringList mTitleArr() const { return mTitleArr_; }

    void tableViewDidSelectRow(int row);
    void userProtocolAction();
    void contactAction();
    void feedbackAction();
    void shareAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:

    QLabel *mVersionLabel_ = nullptr;
    QListWidget *mTableview_ = nullptr;
    QStringList mTitleArr_;
};
