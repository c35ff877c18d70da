#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RX27ContactOps.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27RelationOps.h"

#include <QColor>
#include <optional>
#include <QPointer>
#include <QList>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_RecycledRowList;
class QZ_RX27RelationTableViewCell;
struct QZ_SecondFamilyPush;

// Size: one screen because its header, its list and the administrator's five actions (approve, hand over,
// remove a guardian, remove a contact, add) all act on the one relation list and its edit mode; each action
// is a request and its reply.
// Everyone bound to a second-family device: the header with the device and the guardian's own
// relation (a tap opens the edit screen), then the other guardians and the device's contacts,
// sorted by type and numbered from 2. The administrator edits the list: approves a waiting
// guardian, hands the role to an approved one, removes guardians and contacts, adds and opens
// phone contacts. Each confirmation keeps the person it asked about, so a list reloaded before
// "确定" acts on that person or on nobody. The list is read whenever the screen comes into view.
class QZ_RX27RelationViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kMaxEntriesForAdd = 600;
    static constexpr int kEntryRowHeight = 64;
    static constexpr int kAddRowHeight = 50;
    static constexpr int kHeaderHeight = 90;
    static constexpr qint64 kLeaveAfterTransferMsecs = 1000;

    // How a row shows its entry.
    struct RowLook {
        enum class Buttons { None, LeftAndDelete, DeleteOnly };
        std::optional<QColor> badge;     // none: the row's default
        std::optional<QString> leftTitle; // none: the row's default
        QString status;
        QColor statusColor;
        Buttons buttons = Buttons::None;
        QString placeholder;
        QString typeIcon; // empty: none
    };
    static RowLook rowLookOf(const QZ_RX27RelationEntry &entry);

    // What a confirmation was asked for.
    enum class Action { Approve, Transfer, DeleteMember, DeleteContact };

    explicit QZ_RX27RelationViewController(QWidget *parent = nullptr);

    void setMHandleDevice(const QVariantMap &device) { mHandleDevice_ = device; }
    QVariantMap mHandleDevice() const { return mHandleDevice_; }
    const QList<QZ_RX27RelationEntry> &mRelationArray() const { return mRelationArray_; }
    bool mIsEditing() const { return mIsEditing_; }
    int numberOfRows() const;

    QLabel *mPortraitImgview() const { return mPortraitImgview_; }
    QLabel *mNameLabel() const { return mNameLabel_; }
    QLabel *mImeiLabel() const { return mImeiLabel_; }
    QLabel *mIndexLabel() const { return mIndexLabel_; }
    QLabel *mRelationNameLabel() const { return mRelationNameLabel_; }
    QLabel *mRelationStatusLabel() const { return mRelationStatusLabel_; }
    QPushButton *mDeviceInfoBtn() const { return mDeviceInfoBtn_; }
    QPushButton *mEditBtn() const { return mEditBtn_; }
    QZ_RecycledRowList *mRelationTableview() const { return mRelationTableview_; }
    // The row's cell while the row is in sight.
    QWidget *cellForRow(int row) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildHeader();
    void setUpHeader();
    void reloadTable();
    QWidget *makeCell(int kind, QWidget *parent);
    void fillCell(QWidget *cell, int row);
    int rowOfSender(QObject *button) const;

    void gotoDeviceInfoAction();
    void editAction();
    void doneAction();
    void addAction();
    void didSelectRow(int row);
    void transferAction(int row);
    void unbundAction(int row);
    void confirm(const QString &title, const QString &message, Action action, const QZ_RX27RelationEntry &entry);
    void confirmed(Action action, const QZ_RX27Id &key);

    void httpCallQueryRelation();
    void httpCallApproveRelation(const QZ_RX27RelationEntry &entry);
    void httpCallDeleteRelation(const QZ_RX27RelationEntry &entry);
    void httpCallTransferAdmin(const QZ_RX27RelationEntry &entry);
    void httpCallDeleteContact(const QZ_RX27RelationEntry &entry);
    template <typename Op>
    void send(const typename Op::Info &info, void (QZ_RX27RelationViewController::*finished)(const QZ_RX27Call<Op> &));
    // The guardian's own relation id, from the device record.
    QZ_RX27Device device() const { return QZ_RX27Device::fromRecord(mHandleDevice_); }
    QZ_RX27Id ownRelationId() const;
    bool hasMemberIds(const QZ_RX27RelationEntry &entry) const;
    void queryRelationRequestFinished(const QZ_RX27Call<QZ_RX27QueryRelations> &request);
    void approveBindRequestFinished(const QZ_RX27Call<QZ_RX27ApproveBinding> &request);
    void deleteBindRequestFinished(const QZ_RX27Call<QZ_RX27DeleteRelation> &request);
    void transferAdminRequestFinished(const QZ_RX27Call<QZ_RX27TransferAdmin> &request);
    void deleteContactRequestFinished(const QZ_RX27Call<QZ_RX27DeleteContact> &request);
    void reloadAfterDelete();
    void rx27ApnsAction(const QZ_SecondFamilyPush &push);

    QString imei() const;
    bool isAdmin() const;

    QVariantMap mHandleDevice_;
    QList<QZ_RX27RelationEntry> mRelationArray_;
    bool mIsEditing_ = false;
    QWidget *mHeaderView = nullptr;
    QPushButton *mDeviceInfoBtn_ = nullptr;
    QLabel *mPortraitImgview_ = nullptr;
    QLabel *mNameLabel_ = nullptr;
    QLabel *mImeiLabel_ = nullptr;
    QLabel *mIndexLabel_ = nullptr;
    QLabel *mRelationNameLabel_ = nullptr;
    QLabel *mRelationStatusLabel_ = nullptr;
    QLabel *mArrowView = nullptr;
    QPointer<QPushButton> mEditBtn_;
    QZ_RecycledRowList *mRelationTableview_ = nullptr;
};
