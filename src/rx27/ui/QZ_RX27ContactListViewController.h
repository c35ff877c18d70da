#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RecycledRowList.h"
#include "QZ_RX27RelationOps.h"

#include <QList>
#include <QVariantMap>

class QPushButton;
class QZ_HttpJob;
class QZ_RX27ContactTableViewCell;

// A second-family device's contacts: the entries of its relation list that carry a phone number,
// in the service's order, asked for each time the screen comes up. The administrator adds and
// deletes phone contacts; anyone opens a phone contact to change it. A delete push for the
// device closes the whole flow back to the root.
class QZ_RX27ContactListViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit QZ_RX27ContactListViewController(QWidget *parent = nullptr);

    void setMHandleDevice(const QVariantMap &device) { mHandleDevice_ = device; }
    QVariantMap mHandleDevice() const { return mHandleDevice_; }
    bool mIsAdmin() const { return mIsAdmin_; }
    const QList<QZ_RX27RelationEntry> &mContactArr() const { return mContactArr_; }
    QZ_RecycledRowList *mContactTableView() const { return mContactTableView_; }
    QZ_RX27ContactTableViewCell *cellForRow(int row) const;
    // "添加", for the administrator only.
    QPushButton *mAddBtn() const { return mAddBtn_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void httpCallQueryRelation();
    void queryRelationRequestFinished(QZ_HttpJob *job);
    // Rows are drawn by reused cells, each made for one width.
    QZ_RecycledRowList::DataSource rowSource();
    QZ_RX27ContactTableViewCell *makeCell(int width, QWidget *parent);
    void fillCell(QZ_RX27ContactTableViewCell *cell, int row) const;
    void didSelectRow(int row);
    void addAction();
    void deleteAction(int row);
    void httpCallDeleteContact(const QZ_RX27Id &id);
    void deleteContactFinished(QZ_HttpJob *job);

    QVariantMap mHandleDevice_;
    bool mIsAdmin_ = false;
    QList<QZ_RX27RelationEntry> mContactArr_;
    QZ_RecycledRowList *mContactTableView_ = nullptr;
    QPushButton *mAddBtn_ = nullptr;
};
