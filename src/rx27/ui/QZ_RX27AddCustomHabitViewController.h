#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RX27Id.h"

#include <QPointer>
#include <QVariantMap>

class QLineEdit;
class QPushButton;
class QZ_HttpJob;
class QZ_RX27HabitSubListViewController;

// A new custom habit for an editable category: a name of at most 20 characters, cleaned when
// editing ends. "保存" ends editing first, so the cleaned name is sent; on success the habit list
// that opened the screen shows the habit as its last row and the screen closes.
class QZ_RX27AddCustomHabitViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kNameMaxLen = 20;

    explicit QZ_RX27AddCustomHabitViewController(QWidget *parent = nullptr);

    void setMParentId(const QZ_RX27Id &parentId) { mParentId_ = parentId; }
    void setMParentVC(QZ_RX27HabitSubListViewController *parent) { mParentVC_ = parent; }
    void setMHandleDic(const QVariantMap &device) { mHandleDic_ = device; }

    QLineEdit *mNameField() const { return mNameField_; }
    QPushButton *mSaveBtn() const { return mSaveBtn_; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void addAction();
    void httpCallAddOneHabits();
    void addOneHabitsRequestFinished(QZ_HttpJob *job);

    QZ_RX27Id mParentId_;
    QPointer<QZ_RX27HabitSubListViewController> mParentVC_;
    QVariantMap mHandleDic_;
    QWidget *mCaption = nullptr;
    QLineEdit *mNameField_ = nullptr;
    QWidget *mLine = nullptr;
    QPushButton *mSaveBtn_ = nullptr;
};
