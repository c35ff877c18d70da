#pragma once

#include "QZ_BaseEditViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QZ_TextInputFilter;

// One extended family number: its name, its number and one of nine heads (0-5 a fixed relation
// held by at most one entry and naming it, 6-8 custom with a typed name). The editor checks the
// entry against the rest of the list and hands it back to its delegate; it sends nothing.
class QZ_EditNewFnsViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kHeadSide = 90;
    static constexpr int kPhoneMaxLen = 20;

    explicit QZ_EditNewFnsViewController(QWidget *parent = nullptr);

    // The entry's position in the list; -1 or beyond the list: a new entry.
    void setMUpdateIndex(int index) { mUpdateIndex_ = index; }
    int mUpdateIndex() const { return mUpdateIndex_; }
    void setMTotalFnsArr(const QVariantList &list) { mTotalFnsArr_ = list; }
    QVariantList mTotalFnsArr() const { return mTotalFnsArr_; }
    // Held weakly; it takes the result when it is a QZ_EditNewFnsDelegate.
    void setMDelegate(QObject *delegate) { mDelegate_ = delegate; }
    QObject *mDelegate() const { return mDelegate_; }
    void setMHandleDevice(const QVariantMap &device) { mHandleDevice_ = device; }
    QVariantMap mHandleDevice() const { return mHandleDevice_; }

    int mSelectHeadIndex() const { return mSelectHeadIndex_; }
    QList<QPushButton *> mHeadBtnArr() const { return mHeadBtnArr_; }
    QWidget *mHeadBorderView() const { return mHeadBorderView_; }
    QLineEdit *mNameField() const { return mNameField_; }
    QLineEdit *mPhoneField() const { return mPhoneField_; }
    // Whether the head shows the mark of a relation another entry holds.
    bool showsForbidMark(int head) const;

    void saveAction();
    void selectOneHead(int head);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void initViewElements();
    void createHeadBtn();
    void initContentWithData();
    void moveBorderWithSelectIndex(int head);
    void setHeadEnabled(int head, bool enabled);
    void lockNameUnlessCustom();
    QString relationName(int head) const;
    int nameMaxLen() const;

    int mUpdateIndex_ = -1;
    QVariantList mTotalFnsArr_;
    QPointer<QObject> mDelegate_;
    QVariantMap mHandleDevice_;
    int mSelectHeadIndex_ = 0;
    QList<QPushButton *> mHeadBtnArr_;
    QList<QLabel *> mForbidMarks;
    QWidget *mHeadBorderView_ = nullptr;
    QScrollArea *mScrollView = nullptr;
    QWidget *mTotalView = nullptr;
    QWidget *mTopView = nullptr;
    QWidget *mBottomView = nullptr;
    QWidget *mBottomSepline = nullptr;
    QLineEdit *mNameField_ = nullptr;
    QZ_TextInputFilter *mNameFilter = nullptr; // owned by the field
    QLineEdit *mPhoneField_ = nullptr;
};
